/*
 * Checks how TextLayout turns marked-up text, a font and a rect into lines and placed quads. Each
 * test adjusts the fixture's settings and then calls Build, which refills Quads and returns the
 * line count, extent and size, or Measure, which returns the result without quads. Expected widths
 * come from the advances and kerning of the same font, so they follow its metrics instead of fixed
 * numbers. In these tests y grows upward, and a box's X and Y are its lower left corner.
 */
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/diagnostics/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using engine::Font;
using engine::TextLayout;
using engine::TextOverflow;
using engine::TextQuad;
using engine::TextSettings;
using engine::UiAlignment;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the font
        // without checking it.
        ASSERT_TRUE(Font::Default()) << "DejaVu Sans is needed (fonts-dejavu-core)";
        // The settings take a plain pointer and do not own the font, which must outlive every
        // layout made with them.
        Settings.TextFont = Font::Default().get();
        Settings.Size = 40.0f;
        Settings.RectSize = {1000.0f, 400.0f};
        Settings.Pivot = {0.0f, 0.0f};  // the rect spans (0, 0) to its size
    }

    // The width expected of a single line: all advances plus the kerning between neighbours, with
    // none before the first character. For "Hi" that is the advance of H, the kerning of the pair
    // and the advance of i.
    float Advance(std::u32string_view text, float size) const {
        float x = 0.0f;
        for (size_t i = 0; i < text.size(); ++i) {
            if (i > 0) x += Settings.TextFont->Kerning(text[i - 1], text[i], size);
            x += Settings.TextFont->Advance(text[i], size);
        }
        return x;
    }

    // Left edge of the leftmost quad, or 1e9 when there are no quads.
    static float MinX(const std::vector<TextQuad>& quads) {
        float x = 1e9f;
        for (const TextQuad& q : quads) x = std::min(x, q.Box.X);
        return x;
    }

    TextSettings Settings;
    TextLayout Layout;
    std::vector<TextQuad> Quads;
};

TEST_F(TextLayoutTest, OneLineIsAsWideAsItsAdvances) {
    const auto result = Layout.Build("Hello", Settings, Quads);
    EXPECT_EQ(result.LineCount, 1);
    EXPECT_NEAR(result.Extent.x, Advance(U"Hello", 40.0f), 1e-3f);
    EXPECT_EQ(Quads.size(), 5u);
    const Font& font = *Settings.TextFont;
    EXPECT_NEAR(result.Extent.y, font.Ascent(40) - font.Descent(40), 1e-3f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInTheRect) {
    const float width = Advance(U"Hi", 40.0f);
    struct Case {
        UiAlignment Alignment;
        float ExpectedLeft;  // of the line's pen start
    };
    const Case cases[] = {{UiAlignment::TopLeft, 0.0f},
                          {UiAlignment::Center, (1000.0f - width) * 0.5f},
                          {UiAlignment::BottomRight, 1000.0f - width}};
    // The default alignment starts the pen at x = 0, so the leftmost edge is the bearing itself.
    // Taking it off the later results leaves the pen position, which is what alignment decides.
    Layout.Build("Hi", Settings, Quads);
    const float bearing = MinX(Quads);  // the first glyph's left bearing
    for (const Case& c : cases) {
        Settings.Alignment = c.Alignment;
        Layout.Build("Hi", Settings, Quads);
        EXPECT_NEAR(MinX(Quads) - bearing, c.ExpectedLeft, 1e-2f);
    }
    // Vertically: top puts the first baseline one ascent below the top, bottom puts the descent on it.
    const Font& font = *Settings.TextFont;
    float top = -1e9f, bottom = 1e9f;
    Settings.Alignment = UiAlignment::Top;
    Layout.Build("H", Settings, Quads);
    for (const TextQuad& q : Quads) top = std::max(top, q.Box.Y + q.Box.Height);
    // The rect's top is at 400 and H rises 40 * 0.729 = 29.16 above its baseline. The tolerance
    // leaves room for glyph boxes of whole raster pixels.
    EXPECT_NEAR(top, 400.0f - font.Ascent(40) + 40.0f * 0.729f, 2.0f);  // cap height of DejaVu Sans
    Settings.Alignment = UiAlignment::Bottom;
    Layout.Build("H", Settings, Quads);
    for (const TextQuad& q : Quads) bottom = std::min(bottom, q.Box.Y);
    // H stands on the baseline, so its lower edge is the baseline. Descent is negative, which puts
    // that edge above the rect's bottom at 0.
    EXPECT_NEAR(bottom, -font.Descent(40), 1.0f);
}

TEST_F(TextLayoutTest, WrapBreaksAtSpacesAndInsideLongWords) {
    // One unit too narrow for both words, so the line has to break at the space.
    Settings.RectSize.x = Advance(U"alpha beta", 40.0f) - 1.0f;
    auto result = Layout.Measure("alpha beta", Settings);
    EXPECT_EQ(result.LineCount, 2);
    EXPECT_NEAR(result.Extent.x, Advance(U"alpha", 40.0f), 1e-3f);  // the trailing space does not count

    // Room for three letters but not for a fourth, and no space to break at, so the word itself is
    // split.
    Settings.RectSize.x = Advance(U"abc", 40.0f) + 0.5f;
    result = Layout.Measure("abcdefgh", Settings);
    EXPECT_EQ(result.LineCount, 3);  // abc / def / gh

    // Without wrapping the line runs past the rect, and Fits is what reports it.
    Settings.Overflow = TextOverflow::Overflow;
    result = Layout.Measure("abcdefgh", Settings);
    EXPECT_EQ(result.LineCount, 1);
    EXPECT_FALSE(result.Fits);
}

TEST_F(TextLayoutTest, LineBreaksMakeLinesAndATrailingOneAnEmptyLine) {
    // Both "\n" and "<br>" start a new line, so n breaks give n + 1 lines, and an empty text still
    // counts as one.
    EXPECT_EQ(Layout.Measure("a\nb<br>c", Settings).LineCount, 3);
    EXPECT_EQ(Layout.Measure("a\n", Settings).LineCount, 2);
    EXPECT_EQ(Layout.Measure("", Settings).LineCount, 1);
}

TEST_F(TextLayoutTest, TruncateLeavesOutLinesThatDoNotFit) {
    const Font& font = *Settings.TextFont;
    Settings.Overflow = TextOverflow::Truncate;
    // The second line needs one line height plus its own ascent and descent; the extra unit keeps
    // rounding from dropping it.
    Settings.RectSize.y = font.LineHeight(40) + (font.Ascent(40) - font.Descent(40)) + 1.0f;  // two lines
    const auto result = Layout.Build("one\ntwo\nthree", Settings, Quads);
    EXPECT_EQ(result.LineCount, 2);
    EXPECT_TRUE(result.Truncated);
    EXPECT_EQ(Quads.size(), 6u);

    // Wrap does not limit the lines by height: the same rect now gets all three.
    Settings.Overflow = TextOverflow::Wrap;
    EXPECT_EQ(Layout.Measure("one\ntwo\nthree", Settings).LineCount, 3);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    Settings.BestFit = true;
    Settings.MinSize = 30.0f;
    Settings.MaxSize = 50.0f;
    // As wide as the text at size 41, with half a unit to spare. That is too little for 42, and
    // the fit goes by whole sizes, so 41 is the answer.
    Settings.RectSize = {Advance(U"Video not ready yet", 41.0f) + 0.5f, 200.0f};
    Settings.Overflow = TextOverflow::Overflow;
    const auto result = Layout.Measure("Video not ready yet", Settings);
    EXPECT_FLOAT_EQ(result.Size, 41.0f);
    EXPECT_TRUE(result.Fits);

    // Fits at the largest: the largest. Fits at none: the smallest.
    Settings.RectSize = {5000.0f, 200.0f};
    EXPECT_FLOAT_EQ(Layout.Measure("short", Settings).Size, 50.0f);
    // The smallest size is returned even though the text does not fit at it.
    Settings.RectSize = {10.0f, 10.0f};
    EXPECT_FLOAT_EQ(Layout.Measure("far too long", Settings).Size, 30.0f);

    // Wrapped text fits by its height.
    Settings.Overflow = TextOverflow::Wrap;
    Settings.RectSize = {400.0f, 120.0f};
    const auto wrapped = Layout.Measure("several words that wrap onto lines", Settings);
    EXPECT_TRUE(wrapped.Fits);
    EXPECT_LT(wrapped.Size, 50.0f);
    // Best fit is switched off so that Size is used as given. One size more must fail, which
    // proves that the fit was the largest and not just one that fits.
    Settings.BestFit = false;
    Settings.Size = wrapped.Size + 1.0f;
    EXPECT_FALSE(Layout.Measure("several words that wrap onto lines", Settings).Fits);
}

TEST_F(TextLayoutTest, InlineSpritesTakeRoomAndDrawFromTheSheet) {
    // Twice as wide as high: at size 40 the icon is 40 high and therefore 80 wide.
    auto texture = std::make_shared<engine::Texture>(64, 32);
    const std::vector<std::shared_ptr<engine::Sprite>> sheet = {std::make_shared<engine::Sprite>(texture)};
    Settings.Sprites = sheet;
    const auto result = Layout.Build("<sprite=0>5", Settings, Quads);
    ASSERT_EQ(Quads.size(), 2u);
    const TextQuad& icon = Quads[0];
    EXPECT_EQ(icon.Sprite, 0);
    EXPECT_FLOAT_EQ(icon.Box.Height, 40.0f);
    EXPECT_FLOAT_EQ(icon.Box.Width, 80.0f);  // the sprite's aspect
    // A sprite keeps its own colours and takes only the alpha of the text colour, so yellow at 0.5
    // becomes white at 0.5.
    EXPECT_EQ(icon.ColorFor(engine::Color(1, 1, 0, 0.5f)), engine::Color(1, 1, 1, 0.5f));
    EXPECT_NEAR(result.Extent.x, 80.0f + Settings.TextFont->Advance('5', 40.0f), 1e-3f);
    EXPECT_EQ(Quads[1].Sprite, -1);
    EXPECT_GE(Quads[1].Box.X, 80.0f);

    // An index the sheet does not have shows the tag, so the mistake is visible.
    const auto missing = Layout.Build("<sprite=3>", Settings, Quads);
    EXPECT_EQ(Quads.size(), 10u);  // the ten characters of "<sprite=3>"
    EXPECT_GT(missing.Extent.x, 0.0f);
}

TEST_F(TextLayoutTest, SizeColourAndStrikethroughReachTheQuads) {
    Layout.Build("<size=50%>a</size>a", Settings, Quads);
    ASSERT_EQ(Quads.size(), 2u);
    EXPECT_NEAR(Quads[0].Box.Height * 2.0f, Quads[1].Box.Height, 3.0f);  // whole raster pixels

    Layout.Build("<color=#FF000080>r</color>w", Settings, Quads);
    ASSERT_EQ(Quads.size(), 2u);
    // The tag's colour replaces the label's, but the alphas multiply: 80 is 128, so 128 / 255 *
    // 0.5 is about 0.25. Text outside the tag keeps the label's colour unchanged.
    EXPECT_EQ(Quads[0].ColorFor(engine::Color(0, 0, 0, 0.5f)), engine::Color(1, 0, 0, 128.0f / 255.0f * 0.5f));
    EXPECT_EQ(Quads[1].ColorFor(engine::Color(0, 0, 0, 0.5f)), engine::Color(0, 0, 0, 0.5f));

    Layout.Build("<s>was</s> now", Settings, Quads);
    // The space makes no quad. The bar follows the three glyphs it strikes through, hence index 3.
    ASSERT_EQ(Quads.size(), 7u);  // six glyphs and one bar
    const TextQuad& bar = Quads[3];
    EXPECT_NEAR(bar.Box.Width, Advance(U"was", 40.0f), 1e-3f);
    EXPECT_NEAR(bar.Box.X, 0.0f, 1e-3f);
}

TEST_F(TextLayoutTest, WithoutAFontNothingIsLaidOut) {
    Settings.TextFont = nullptr;
    const auto result = Layout.Build("text", Settings, Quads);
    EXPECT_TRUE(Quads.empty());
    // No lines at all, unlike an empty text with a font, which has one.
    EXPECT_EQ(result.LineCount, 0);
}

TEST_F(TextLayoutTest, BadUtf8IsDrawnAsReplacementCharacters) {
    // FF is never valid in UTF-8, and C3 starts a two-byte sequence that the end of the text cuts
    // short. Each becomes one character, so with the "a" there are three quads.
    const auto result = Layout.Build(std::string_view("a\xFF\xC3", 3), Settings, Quads);
    EXPECT_EQ(result.LineCount, 1);
    EXPECT_EQ(Quads.size(), 3u);
}

// A counter laid out once has every digit, sign and separator it may show at its size: its next values are laid
// out without rasterising (nothing allocated, the atlas unchanged).
TEST_F(TextLayoutTest, ACounterShowsItsNextValuesWithoutRasterising) {
    // The default font is shared with the other tests, whose glyphs may already be in its atlas,
    // so this test works on a font it loads itself.
    const std::shared_ptr<Font> font = Font::Load(Font::DefaultFontFile());
    ASSERT_TRUE(font);
    Settings.TextFont = font.get();
    Settings.Size = 37.0f;
    Quads.reserve(32);
    // Twelve letters, more than the nine characters of "1 234 567".
    Layout.Build("abcdefghijkl", Settings, Quads);  // room in the layout itself for the longest value
    Layout.Build("7", Settings, Quads);
    // Read after the warm-up, so a difference at the end can only come from the values laid out in
    // between.
    const uint32_t generation = font->Atlas().Generation();
    const engine::diagnostics::AllocationScope allocations;
    for (const char* value : {"1 234 567", "-5", "+12", "x3", "X10", "3/7", "50%", "12:05", "0.5", "9,99"}) {
        Layout.Build(value, Settings, Quads);
        EXPECT_FALSE(Quads.empty()) << value;
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(font->Atlas().Generation(), generation);
}

TEST_F(TextLayoutTest, WorldTextUsesTheSameLayout) {
    std::vector<TextQuad> world;
    Settings.RasterScale = 64.0f;  // world text: small units, many pixels each
    // Half a unit at 64 pixels per unit is rasterised at 32 pixels.
    Settings.Size = 0.5f;
    Settings.RectSize = {0.0f, 0.0f};
    Settings.Pivot = {0.5f, 0.5f};
    Settings.Alignment = UiAlignment::Center;
    const auto result = engine::BuildTextQuads("+25", Settings, world);
    EXPECT_EQ(world.size(), 3u);
    // Centred on the origin.
    EXPECT_NEAR(MinX(world) - world[0].Box.X, 0.0f, 1e-6f);
    // The text stays on one line although the rect has no width.
    EXPECT_NEAR(result.Extent.x, Advance(U"+25", 0.5f), 1e-5f);
}

}  // namespace
