/*
 * Lays text out in stages: runs become items (MakeItems), items become placed lines (Arrange), and
 * lines become quads (Emit). Measure parses and runs the first two stages; Build adds the third.
 * The stages hand their work on through m_Runs, m_Items and m_Lines, which the next layout
 * overwrites, so Emit has to follow an Arrange made with the same settings. Best fit repeats
 * MakeItems and Arrange at several sizes over runs that were parsed once.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Slack, in layout units, on the width and height limits, so float rounding does not wrap or drop
// text that fills its rect exactly.
constexpr float c_Epsilon = 1e-3f;
// Inline sprites are one em tall, centred a little above the baseline, like capitals and digits.
constexpr float c_SpriteHeight = 1.0f;
constexpr float c_SpriteCentre = 0.35f;
// Strikethrough bars: through the middle of the lower-case letters.
constexpr float c_StrikeHeight = 0.28f;
constexpr float c_StrikeThickness = 0.065f;
// A tab is a fixed advance of this many spaces, not a jump to a tab stop.
constexpr int c_TabSpaces = 4;

// Decodes one UTF-8 sequence at text[i], advancing i. Malformed bytes read as U+FFFD, one byte at a time.
char32_t DecodeUtf8(std::string_view text, uint32_t& i, uint32_t end) {
    // Needs i < end on entry. Each path below moves i on by at least one byte, which is what ends
    // the loop in AddGlyphs.
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        // A continuation byte with no lead before it, or a byte that can start no sequence.
        ++i;
        return 0xFFFD;
    }
    // The limit is the end of the run, not of the text, so a sequence cut short there does not
    // swallow bytes of the markup that follows.
    if (i + static_cast<uint32_t>(length) > end) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<uint8_t>(text[i + static_cast<uint32_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte only, so the byte that broke the sequence is read again by
            // itself: C3 41 gives U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. For E2 82 AC the lead leaves 0x02, then come 0x82
        // and 0x20AC, the euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by sequence length, the least value that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, so this overlong form is refused, as are surrogates and values past U+10FFFF.
    static constexpr char32_t c_Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < c_Smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<uint32_t>(length);
    return cp;
}

// Spaces are where lines may break; they do not count towards a line's width at its end and
// produce no quad. U+3000 is the ideographic space. A no-break space is not listed, so it holds
// its neighbours together.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

// Appends one item per drawable code point of text[begin, end). Advances and kerning are measured
// at the style's size, so another base size needs new items, not a rescale.
void TextLayout::AddGlyphs(std::string_view text, uint32_t begin, uint32_t end, const RichStyle& style, float size,
                           Font& font) {
    const float glyphSize = style.SizeFor(size);
    uint32_t i = begin;
    while (i < end) {
        char32_t cp = DecodeUtf8(text, i, end);
        // Skipped before an item exists, so the glyphs on either side become neighbours and kern
        // with each other. A raw newline that reaches this point breaks no line; only Break items
        // do.
        if (cp < 0x20 && cp != '\t') continue;  // other control characters draw nothing
        Item item;
        item.Type = Item::Kind::Glyph;
        item.Size = glyphSize;
        item.IsSpace = IsSpace(cp);
        item.Strikethrough = style.Strikethrough;
        item.HasColor = style.HasColor;
        item.OwnColor = style.TextColor;
        if (cp == '\t') {
            item.Codepoint = ' ';
            item.Advance = font.Advance(' ', glyphSize) * c_TabSpaces;
        } else {
            item.Codepoint = cp;
            item.Advance = font.Advance(cp, glyphSize);
        }
        // The previous item may come from an earlier run, so a pair split by a colour tag still
        // kerns. Pairs of different sizes, or with a sprite or break between them, keep a kern of
        // 0.
        if (!m_Items.empty()) {
            const Item& prev = m_Items.back();
            if (prev.Type == Item::Kind::Glyph && prev.Size == glyphSize)
                item.Kern = font.Kerning(prev.Codepoint, item.Codepoint, glyphSize);
        }
        m_Items.push_back(item);
    }
}

// Needs m_Runs parsed from this same text, since runs hold offsets into it, and a font that is not
// null.
void TextLayout::MakeItems(std::string_view text, const TextSettings& settings, float size) {
    m_Items.clear();
    Font& font = *settings.TextFont;
    for (const RichRun& run : m_Runs) {
        switch (run.Kind) {
            case RichRunKind::Text: AddGlyphs(text, run.Begin, run.End, run.Style, size, font); break;
            case RichRunKind::LineBreak: {
                Item item;
                item.Type = Item::Kind::Break;
                // Gives a line its height when this break is all it has.
                item.Size = run.Style.SizeFor(size);
                m_Items.push_back(item);
                break;
            }
            case RichRunKind::Sprite: {
                // The order matters: range, then null, then height, each guarding the next. The
                // height test also protects the division below, and Emit indexes Sprites again
                // without checks because only known sprites become Sprite items.
                const bool known = run.SpriteIndex >= 0 &&
                                   static_cast<size_t>(run.SpriteIndex) < settings.Sprites.size() &&
                                   settings.Sprites[static_cast<size_t>(run.SpriteIndex)] &&
                                   settings.Sprites[static_cast<size_t>(run.SpriteIndex)]->Height() > 0.0f;
                if (!known) {
                    // The designer sees the tag that names a missing sprite.
                    AddGlyphs(text, run.Begin, run.End, run.Style, size, font);
                    break;
                }
                const Sprite& sprite = *settings.Sprites[static_cast<size_t>(run.SpriteIndex)];
                Item item;
                item.Type = Item::Kind::Sprite;
                item.Size = run.Style.SizeFor(size);
                item.Sprite = run.SpriteIndex;
                item.Strikethrough = run.Style.Strikethrough;
                // Keeps the sprite's proportions: 64 by 32 at size 20 is 20 units tall and
                // advances 20 * 64 / 32 = 40.
                item.Advance = item.Size * c_SpriteHeight * sprite.Width() / sprite.Height();
                m_Items.push_back(item);
                break;
            }
        }
    }
}

// Fills m_Lines from m_Items and writes each item's X, then positions the lines in the rect. The
// size passed must be the one the items were made at; here it only sets the height of an empty
// last line and the reported size.
TextLayoutResult TextLayout::Arrange(const TextSettings& settings, float size) {
    const Font& font = *settings.TextFont;
    const bool wrap = settings.Overflow != TextOverflow::Overflow && settings.RectSize.x > 0.0f;
    const float maxWidth = settings.RectSize.x + c_Epsilon;
    m_Lines.clear();

    const auto count = static_cast<uint32_t>(m_Items.size());
    uint32_t i = 0;
    bool pendingEmptyLine = true;  // text that is empty or ends in a break still has a (last) line
    while (i < count || pendingEmptyLine) {
        Line line;
        line.Begin = i;
        float x = 0.0f;
        uint32_t lastSpace = UINT32_MAX;
        uint32_t j = i;
        bool broke = false;
        while (j < count) {
            Item& item = m_Items[j];
            if (item.Type == Item::Kind::Break) {
                broke = true;
                break;
            }
            // Nothing stands before the first item of a line, so its kern is dropped.
            const float kern = j == i ? 0.0f : item.Kern;
            // Spaces may run past the edge, so they never force a break themselves. The j > i test
            // gives each line at least one item: a glyph wider than the rect gets its own line and
            // the loop still moves on.
            if (wrap && !item.IsSpace && j > i && x + kern + item.Advance > maxWidth) break;
            if (item.IsSpace) lastSpace = j;
            x += kern;
            item.X = x;
            x += item.Advance;
            ++j;
        }
        uint32_t next;
        if (broke) {
            line.End = j;
            next = j + 1;
            // A break as the very last item leaves one more line to make: "a" and a break give two
            // lines, the second empty.
            pendingEmptyLine = next == count;
        } else if (j == count) {
            line.End = j;
            next = j;
            pendingEmptyLine = false;
        } else if (lastSpace != UINT32_MAX) {
            // Goes back to just after the last space; items placed beyond it get a new X on the
            // next line. With advances of 10, no kerning and a width of 50, "ab cdef" overflows at
            // 'e', so the line ends after the space and "cdef" starts again at 0.
            line.End = lastSpace + 1;
            next = lastSpace + 1;
        } else {
            line.End = j;
            next = j;
        }
        // Width without trailing spaces; heights from what the line holds (or the break that ends it).
        float ascent = 0.0f, descent = 0.0f, gap = 0.0f;
        bool any = false;
        for (uint32_t k = line.Begin; k < line.End; ++k) {
            const Item& item = m_Items[k];
            // Each visible item overwrites the width, so the last one decides it, and a line of
            // spaces alone has width 0.
            if (!item.IsSpace) line.Width = item.X + item.Advance;
            ascent = std::max(ascent, font.Ascent(item.Size));
            descent = std::min(descent, font.Descent(item.Size));
            gap = std::max(gap, font.LineGap(item.Size));
            any = true;
        }
        if (!any) {
            const float lineSize = broke ? m_Items[j].Size : size;
            ascent = font.Ascent(lineSize);
            descent = font.Descent(lineSize);
            gap = font.LineGap(lineSize);
        }
        line.Ascent = ascent;
        line.Descent = descent;
        // Descent is zero or negative, so subtracting it adds. Ascent 16, descent -4 and gap 2 at
        // a spacing of 1.5 give 22 * 1.5 = 33.
        line.Pitch = (ascent - descent + gap) * settings.LineSpacing;
        m_Lines.push_back(line);
        if (next == i && !broke) break;  // nothing placed: cannot happen, but never loop forever
        i = next;
    }

    TextLayoutResult result;
    result.Size = size;
    const float rectHeight = settings.RectSize.y;
    // The shown block runs from the first line's ascent to the last line's descent.
    float height = 0.0f;
    float pitches = 0.0f;
    size_t shown = 0;
    for (size_t k = 0; k < m_Lines.size(); ++k) {
        // The last line counts without its gap. Two lines of ascent 16, descent -4 and pitch 22
        // need 20, then 42, so a height of 40 truncates to one line. If the first line is already
        // too tall, none is shown.
        const float withLine = pitches + m_Lines[k].Ascent - m_Lines[k].Descent;
        if (settings.Overflow == TextOverflow::Truncate && withLine > rectHeight + c_Epsilon) break;
        height = withLine;
        pitches += m_Lines[k].Pitch;
        shown = k + 1;
    }
    result.Truncated = shown < m_Lines.size();
    m_Lines.resize(shown);
    result.LineCount = static_cast<int>(shown);

    float widest = 0.0f;
    for (const Line& line : m_Lines) widest = std::max(widest, line.Width);
    result.Extent = {widest, height};
    result.Fits = height <= rectHeight + c_Epsilon && (settings.RectSize.x <= 0.0f || widest <= maxWidth);

    // Place the block in the rect, whose origin is the pivot.
    const float left = -settings.Pivot.x * settings.RectSize.x;
    const float bottom = -settings.Pivot.y * settings.RectSize.y;
    const float h = HorizontalFraction(settings.Alignment);
    const float v = VerticalFraction(settings.Alignment);
    // At v = 1 the block's top meets the rect's top; at v = 0 its last descent rests on the
    // bottom. A 40-unit block centred in a 100-unit rect with pivot 0.5 starts at -50 + 50 + 20 =
    // 20.
    float top = bottom + v * rectHeight + (1.0f - v) * height;
    for (Line& line : m_Lines) {
        line.Baseline = top - line.Ascent;
        top -= line.Pitch;
        // The spare width is shared out by h. It is negative for a line wider than the rect, which
        // then overhangs on the side away from its alignment, or on both when centred.
        line.Left = left + h * (settings.RectSize.x - line.Width);
    }
    return result;
}

// Appends to quads without clearing them. Rasterising may restart the atlas partway through, which
// Build detects and handles.
void TextLayout::Emit(const TextSettings& settings, std::vector<TextQuad>& quads) {
    Font& font = *settings.TextFont;
    const float rasterScale = settings.RasterScale > 0.0f ? settings.RasterScale : 1.0f;
    for (const Line& line : m_Lines) {
        uint32_t strikeStart = UINT32_MAX;
        uint32_t strikeLast = 0;
        // Ends the open bar, if there is one. It takes colour and thickness from its first item
        // and is at least one screen pixel thick: size 10 gives 0.65 units, raised to 1 at a scale
        // of 1.
        auto flushStrike = [&]() {
            if (strikeStart == UINT32_MAX) return;
            const Item& first = m_Items[strikeStart];
            const Item& last = m_Items[strikeLast];
            const float thickness = std::max(first.Size * c_StrikeThickness, 1.0f / rasterScale);
            TextQuad bar;
            bar.Box = {line.Left + first.X, line.Baseline + first.Size * c_StrikeHeight - thickness * 0.5f,
                       last.X + last.Advance - first.X, thickness};
            bar.Uv = font.Atlas().SolidUv();
            bar.Source = first.HasColor ? TextQuad::ColorSource::Own : TextQuad::ColorSource::Label;
            bar.OwnColor = first.OwnColor;
            quads.push_back(bar);
            strikeStart = UINT32_MAX;
        };
        for (uint32_t k = line.Begin; k < line.End; ++k) {
            const Item& item = m_Items[k];
            // A struck space neither starts nor extends a bar, so bars cross the spaces between
            // words but not those at either end.
            if (item.Strikethrough && !item.IsSpace) {
                if (strikeStart == UINT32_MAX) strikeStart = k;
                strikeLast = k;
            } else if (!item.Strikethrough) {
                flushStrike();
            }
            if (item.Type == Item::Kind::Sprite) {
                const Sprite& sprite = *settings.Sprites[static_cast<size_t>(item.Sprite)];
                const float height = item.Size * c_SpriteHeight;
                const Vector4 uv = sprite.UVRect();
                TextQuad quad;
                quad.Box = {line.Left + item.X, line.Baseline + item.Size * c_SpriteCentre - height * 0.5f,
                            item.Advance, height};
                quad.Uv = Rect::FromMinMax({uv.x, uv.y}, {uv.z, uv.w});
                quad.Source = TextQuad::ColorSource::White;
                quad.Sprite = item.Sprite;
                quads.push_back(quad);
                continue;
            }
            if (item.IsSpace) continue;
            const int pixels = std::max(1, static_cast<int>(std::lround(item.Size * rasterScale)));
            // A best-fit label below its largest size may be growing with its rect: the counter set at each
            // size it passes would only fill the atlas.
            const bool counter = !settings.BestFit || settings.Settled || item.Size >= settings.MaxSize;
            const Font::Glyph* glyph = font.RasterGlyph(item.Codepoint, pixels, counter);
            if (!glyph || glyph->Empty) continue;
            // Converts the glyph's box from raster pixels to units. Size 36 at scale 1.5 is
            // rastered at 54 pixels, so a box 30 pixels wide covers 30 * 36 / 54 = 20 units. Past
            // c_MaxPixelSize the cap is the divisor, and the glyph is enlarged.
            const float k2u = item.Size / static_cast<float>(std::min(pixels, Font::c_MaxPixelSize));
            TextQuad quad;
            quad.Box = {line.Left + item.X + glyph->Box.X * k2u, line.Baseline + glyph->Box.Y * k2u,
                        glyph->Box.Width * k2u, glyph->Box.Height * k2u};
            quad.Uv = glyph->Uv;
            quad.Source = item.HasColor ? TextQuad::ColorSource::Own : TextQuad::ColorSource::Label;
            quad.OwnColor = item.OwnColor;
            quads.push_back(quad);
        }
        // X restarts with each line, so a bar cannot carry over to the next.
        flushStrike();
    }
}

// Leaves m_Items and m_Lines as the last size tried left them, which need not be the size
// returned.
float TextLayout::PickBestFit(std::string_view text, const TextSettings& settings) {
    // Only whole sizes are tried, rounded inwards: 10.5 to 20.5 searches 11 to 20. The limits may
    // come in either order.
    int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(settings.MinSize, settings.MaxSize))));
    int hi = static_cast<int>(std::floor(std::max(settings.MinSize, settings.MaxSize)));
    if (hi < lo) return static_cast<float>(lo);
    // Fitting is monotonic in the size for all practical text, so a binary search finds the largest fit.
    int best = lo;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        MakeItems(text, settings, static_cast<float>(mid));
        if (Arrange(settings, static_cast<float>(mid)).Fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(best);
}

TextLayoutResult TextLayout::Measure(std::string_view text, const TextSettings& settings) {
    if (!settings.TextFont) return {};
    RichText::Parse(text, m_Runs, settings.RichText);
    const float size = settings.BestFit ? PickBestFit(text, settings) : std::max(settings.Size, 0.0f);
    // Needed after best fit too, because its last attempt may have been a size that failed.
    MakeItems(text, settings, size);
    return Arrange(settings, size);
}

TextLayoutResult TextLayout::Build(std::string_view text, const TextSettings& settings, std::vector<TextQuad>& quads) {
    // Cleared before the font test, so a label without a font does not keep its old quads.
    quads.clear();
    if (!settings.TextFont) return {};
    const TextLayoutResult result = Measure(text, settings);
    // A glyph that made the atlas start afresh invalidates the ones placed before it: place them all again,
    // once (after that, everything this text needs is in the fresh atlas).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = settings.TextFont->Atlas().Generation();
        quads.clear();
        Emit(settings, quads);
        if (settings.TextFont->Atlas().Generation() == generation) break;
    }
    return result;
}

TextLayoutResult BuildTextQuads(std::string_view text, const TextSettings& settings, std::vector<TextQuad>& quads) {
    static TextLayout layout;
    return layout.Build(text, settings, quads);
}

}  // namespace engine
