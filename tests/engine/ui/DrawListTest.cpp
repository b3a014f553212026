/*
 * Checks the draw list built from a tree of canvases and elements: command order, batching,
 * clipping, and the heap allocations a rebuild makes. The tests put elements together through the
 * shared fixture, build the list with Ui.BuildDrawList() or by stepping frames, then read commands
 * and vertices back. A quad takes four vertices, and neighbouring quads with the same texture and
 * clip go into one command, so the expected counts depend on where the texture, the clip or the
 * kind changes. The allocation tests build once before they start counting, so that buffers and
 * glyphs already exist.
 */
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <memory>

namespace {

using engine::UiDrawKind;
using engine::UiImage;
using engine::UiRect;
using engine::Vector2;

class DrawListTest : public ui_test::UiTest {
protected:
    // `centre` is an offset from the parent's lower-left corner, since both anchors are (0, 0).
    UiImage& Image(engine::Component& parent, Vector2 centre, Vector2 size = {100, 100}) {
        UiRect& rect = MakeElement("Image", parent, {0, 0}, {0, 0}, size, centre);
        return rect.GetObject().AddComponent<UiImage>();
    }
};

TEST_F(DrawListTest, CanvasesDrawInSortOrderAndSiblingsInOrder) {
    // The canvas to be drawn last is created first, so creation order alone would give the wrong
    // result.
    auto& top = MakeCanvas("Top", 5);
    auto& bottom = MakeCanvas("Bottom", -1);
    auto texture = std::make_shared<engine::Texture>(4, 4);
    Image(top, {100, 100}).SetColor({1, 0, 0, 1});
    Image(bottom, {100, 100}).SetColor({0, 1, 0, 1});
    auto& second = Image(bottom, {300, 100});
    second.SetColor({0, 0, 1, 1});
    // The texture keeps this quad out of its untextured sibling's command. With the quad from the
    // other canvas that makes three commands: vertices 0..3 are green, 4..7 blue and 8..11 red.
    second.SetSprite(std::make_shared<engine::Sprite>(texture));

    const engine::UiDrawList& list = Ui.BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[0].SortOrder, -1);
    EXPECT_EQ(list.Commands()[1].Image, texture.get());
    EXPECT_EQ(list.Commands()[2].SortOrder, 5);
    EXPECT_EQ(list.Vertices()[0].Tint, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(list.Vertices()[8].Tint, engine::Color(1, 0, 0, 1));
    // Screen pixels: the first image spans 50..150.
    ui_test::ExpectNear(list.Vertices()[0].Position, {50, 50});
    ui_test::ExpectNear(list.Vertices()[2].Position, {150, 150});

    bottom.GetObject().SetActive(false);
    EXPECT_EQ(Ui.BuildDrawList().Commands().size(), 1u);
}

TEST_F(DrawListTest, QuadsWithOneTextureShareACommand) {
    auto& canvas = MakeCanvas();
    // The quads are 100 wide and 50 apart, so they overlap and still share one command: 10 quads
    // of 4 vertices make 40.
    for (int i = 0; i < 10; ++i) Image(canvas, {100.0f + 50.0f * static_cast<float>(i), 500});
    const engine::UiDrawList& list = Ui.BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].VertexCount, 40u);
}

TEST_F(DrawListTest, MasksClipAndCullWhatLiesOutside) {
    auto& canvas = MakeCanvas();
    // Centred on (500, 500) with a size of 200, the mask covers 400..600 on both axes, which is
    // the clip expected below. The children are placed from its lower-left corner: the first lands
    // on (500, 500), the second on (1400, 1400).
    UiRect& viewport = MakeElement("Viewport", canvas, {0, 0}, {0, 0}, {200, 200}, {500, 500});
    viewport.GetObject().AddComponent<engine::UiMask>();
    Image(viewport, {100, 100});    // inside
    Image(viewport, {1000, 1000});  // far outside: not drawn at all
    Image(canvas, {900, 900});      // not under the mask
    const engine::UiDrawList& list = Ui.BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_TRUE(list.Commands()[0].Clipped);
    EXPECT_EQ(list.Commands()[0].Clip, engine::Rect(400, 400, 200, 200));
    // Four vertices mean one quad, so the far image was dropped and not merely clipped. The last
    // image has no texture either, but its lack of a clip forces a second command.
    EXPECT_EQ(list.Commands()[0].VertexCount, 4u);
    EXPECT_FALSE(list.Commands()[1].Clipped);
}

TEST_F(DrawListTest, ModelViewsTakeTheirPlaceInTheOrder) {
    auto& canvas = MakeCanvas();
    Image(canvas, {540, 960}, {1080, 1920});  // background
    UiRect& slot = MakeElement("Preview", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    auto& view = slot.GetObject().AddComponent<engine::UiModelView>();
    // Neither image has a texture, so they could share a command if nothing stood between them.
    // The view has to split them, or the button would be drawn behind the model.
    Image(canvas, {540, 300});  // a button over it
    const engine::UiDrawList& list = Ui.BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[1].Kind, UiDrawKind::ModelView);
    EXPECT_EQ(list.Commands()[1].View, &view);
    // The slot is centred on a 1080 x 1920 screen: 540 - 200 = 340 and 960 - 200 = 760.
    EXPECT_EQ(list.Commands()[1].Viewport, engine::Rect(340, 760, 400, 400));
    EXPECT_EQ(list.Commands()[2].Kind, UiDrawKind::Triangles);
}

TEST_F(DrawListTest, LabelsDrawFromTheFontAtlasAndRecolourWithoutRelayout) {
    ASSERT_TRUE(engine::Font::Default());
    auto& canvas = MakeCanvas();
    UiRect& rect = MakeElement("Score", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100});
    auto& label = rect.GetObject().AddComponent<engine::UiText>();
    label.SetText("Best 120");
    label.SetColor({1, 1, 0, 1});
    const engine::UiDrawList& list = Ui.BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].Image, engine::Font::Default()->Atlas().GetTexture().get());
    EXPECT_EQ(list.Vertices().size(), 7u * 4u);  // seven glyphs; the space draws nothing
    EXPECT_EQ(list.Vertices()[0].Tint, engine::Color(1, 1, 0, 1));

    // The colour changes before counting starts, so the scope covers just the rebuild. Zero
    // allocations means the rebuild reuses what the first build left, and the new alpha must still
    // reach the vertices.
    label.SetAlpha(0.5f);
    const engine::diagnostics::AllocationScope allocations;
    Ui.BuildDrawList();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_FLOAT_EQ(Ui.DrawList().Vertices()[0].Tint.a, 0.5f);
}

TEST_F(DrawListTest, SteadyFramesAllocateNothing) {
    ASSERT_TRUE(engine::Font::Default());
    auto& canvas = MakeCanvas();
    UiRect& row = MakeElement("Row", canvas, {0, 0}, {1, 1}, {0, 0});
    row.GetObject().AddComponent<engine::RowLayout>().SetSpacing(4);
    row.GetObject().AddComponent<engine::UiGroup>().SetAlpha(0.9f);
    // Ten half-filled images alternate with ten rich-text labels, so the cells keep switching
    // between plain quads and glyphs from the font atlas.
    for (int i = 0; i < 20; ++i) {
        UiRect& cell = MakeElement("Cell", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40});
        if (i % 2 == 0) {
            cell.GetObject().AddComponent<UiImage>().SetFillAmount(0.5f);
        } else {
            cell.GetObject().AddComponent<engine::UiText>().SetText("<size=80%>7</size><s>x</s>");
        }
    }
    // A best-fit label whose rect changes every frame is laid out again every frame.
    UiRect& title = MakeElement("Title", canvas, {0, 0}, {1, 1}, {0, -1800});
    auto& label = title.GetObject().AddComponent<engine::UiText>();
    label.SetText("Level 12 <sprite=0> complete");
    label.SetBestFit(true);
    // Narrows the row's right anchor from 1.0 to 0.91 and the title from 1080 to 720 units over
    // ten frames, so layout has new work in each frame after the first. Both runs pass through the
    // same sizes, so the second should need no glyph or buffer that the first did not create.
    auto play = [&] {
        for (int frame = 0; frame < 10; ++frame) {
            row.SetAnchorMax({1.0f - 0.01f * static_cast<float>(frame), 1.0f});
            title.SetSizeDelta({-40.0f * static_cast<float>(frame), -1800.0f});
            Step();
        }
    };
    play();  // the first time through rasterises the glyphs at every size
    const engine::diagnostics::AllocationScope allocations;
    play();
    EXPECT_EQ(allocations.Count(), 0u);
    // Guards against a hollow pass: zero allocations would prove nothing if the frames drew
    // nothing.
    EXPECT_GT(Ui.DrawList().QuadCount(), 20u);
}

}  // namespace
