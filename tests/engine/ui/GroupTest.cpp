/*
 * Checks how UiGroup components on nested objects combine for what lies below them. Alpha
 * multiplies down the tree, the two input flags must hold in every enabled group that counts, and
 * a group that ignores its parents cuts off the ones above it. The result is read in two ways:
 * from the tint of the first drawn vertex, which includes the image's own colour, and from
 * UiGroup::EffectAt, which reports the groups' share alone.
 */
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::UiGroup;
using engine::UiImage;
using engine::UiRect;

class GroupTest : public ui_test::UiTest {
protected:
    // Stretches over the whole parent, so nested panels all have the canvas's size and an image in
    // them has an area to draw.
    UiRect& Panel(const std::string& name, engine::Component& parent) {
        return MakeElement(name, parent, {0, 0}, {1, 1}, {0, 0});
    }
    // The alpha of the first vertex drawn.
    float DrawnAlpha() {
        const engine::UiDrawList& list = Ui.BuildDrawList();
        // -1 lies outside the alpha range, so "nothing drawn" cannot be mistaken for a quad drawn
        // with alpha 0.
        return list.Vertices().empty() ? -1.0f : list.Vertices()[0].Tint.a;
    }
};

TEST_F(GroupTest, AlphaMultipliesDownTheTree) {
    auto& canvas = MakeCanvas();
    UiRect& screen = Panel("Screen", canvas);
    UiRect& widget = Panel("Widget", screen);
    UiRect& icon = Panel("Icon", widget);
    auto& image = icon.GetObject().AddComponent<UiImage>();
    image.SetColor({1, 1, 1, 0.8f});
    auto& outer = screen.GetObject().AddComponent<UiGroup>();
    auto& inner = widget.GetObject().AddComponent<UiGroup>();
    outer.SetAlpha(0.5f);
    inner.SetAlpha(0.5f);
    // 0.8 from the image times 0.5 for each group gives 0.2. EffectAt leaves the image's colour
    // out and reports 0.25.
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(UiGroup::EffectAt(icon.GetObject()).Alpha, 0.25f);

    // This drops the outer 0.5 but keeps the group's own: 0.8 * 0.5 = 0.4.
    inner.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.8f * 0.5f);

    // Fully faded draws nothing at all.
    inner.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(DrawnAlpha(), -1.0f);

    // A disabled group no longer counts.
    inner.SetAlpha(0.5f);
    inner.SetIgnoreParentGroups(false);
    // The inner group listens to its parents again, so an outer group that still counted would
    // bring the result back to 0.2.
    outer.SetEnabled(false);
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.8f * 0.5f);
}

TEST_F(GroupTest, AlphaIsClampedToTheUnitRange) {
    auto& group = MakeCanvas().GetObject().AddComponent<UiGroup>();
    group.SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    group.SetAlpha(-0.5f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    // Comparisons with NaN are false, so a plain clamp can let it through, and it would then
    // spread into each product further down.
    group.SetAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

TEST_F(GroupTest, FlagsMustHoldAtEveryLevel) {
    auto& canvas = MakeCanvas();
    UiRect& screen = Panel("Screen", canvas);
    UiRect& widget = Panel("Widget", screen);
    auto& outer = screen.GetObject().AddComponent<UiGroup>();
    auto& inner = widget.GetObject().AddComponent<UiGroup>();
    const engine::Object& leaf = Panel("Leaf", widget).GetObject();

    struct Case {
        bool OuterInteractable, OuterBlocks, InnerInteractable, InnerBlocks, InnerIgnores;
        bool Interactable, Blocks;
    };
    // The first five values are the settings in the struct's order, the last two the effect
    // expected on a leaf that has no group itself. In the last two rows the inner group ignores
    // its parents, so the outer false flags have no say and the inner pair comes out unchanged.
    const Case cases[] = {
        {true, true, true, true, false, true, true},     {false, true, true, true, false, false, true},
        {true, false, true, true, false, true, false},   {true, true, false, false, false, false, false},
        {false, false, true, true, true, true, true},    {false, false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        outer.SetInteractable(c.OuterInteractable);
        outer.SetBlocksInput(c.OuterBlocks);
        inner.SetInteractable(c.InnerInteractable);
        inner.SetBlocksInput(c.InnerBlocks);
        inner.SetIgnoreParentGroups(c.InnerIgnores);
        const UiGroup::Effect effect = UiGroup::EffectAt(leaf);
        EXPECT_EQ(effect.Interactable, c.Interactable);
        EXPECT_EQ(effect.BlocksInput, c.Blocks);
    }
}

}  // namespace
