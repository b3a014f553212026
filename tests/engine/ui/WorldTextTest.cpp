/*
 * Checks that a world text keeps the quad renderer on its own object filled as its string and
 * alpha change. The setters are followed by a stepped frame before the quads are read, and the
 * same renderer serves all the changes.
 */
#include "engine/core/Object.h"
#include "engine/render/QuadRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/WorldText.h"
#include "tests/support/TestWorld.h"

namespace {

class WorldTextTest : public testing_support::WorldTest {};

TEST_F(WorldTextTest, FillsTheQuadRendererAndFollowsChanges) {
    ASSERT_TRUE(engine::Font::Default());
    auto& text = World.CreateObject("Score").AddComponent<engine::WorldText>();
    text.SetText("+25");
    Step();
    auto* quads = text.GetObject().GetComponent<engine::QuadRenderer>();
    ASSERT_NE(quads, nullptr);
    // One quad for each of '+', '2' and '5'; the width below adds their advances and the kerning
    // of the two neighbouring pairs.
    EXPECT_EQ(quads->Quads().QuadCount(), 3u);
    // Centred on the object by default.
    EXPECT_NEAR(text.Layout().Extent.x, engine::Font::Default()->Advance('+', 0.5f) +
                                            engine::Font::Default()->Advance('2', 0.5f) +
                                            engine::Font::Default()->Advance('5', 0.5f) +
                                            engine::Font::Default()->Kerning('+', '2', 0.5f) +
                                            engine::Font::Default()->Kerning('2', '5', 0.5f),
                1e-4f);

    text.SetText("+125");
    Step();
    EXPECT_EQ(quads->Quads().QuadCount(), 4u);
    text.SetAlpha(0.5f);  // a fade refills the quads without a new layout
    Step();
    EXPECT_EQ(quads->Quads().QuadCount(), 4u);
}

}  // namespace
