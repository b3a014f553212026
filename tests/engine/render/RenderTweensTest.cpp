/*
 * Starts tweens on sprite and mesh renderers, steps the world a fixed number of frames and reads
 * the values back. A frame lasts 0.02 seconds, so a tween of 0.2 seconds needs ten; the tests step
 * a little further before they check an end value.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class RenderTweensTest : public testing_support::WorldTest {};

TEST_F(RenderTweensTest, SpriteColourAndAlphaReachTheirEnds) {
    auto& sprite = World.CreateObject("Sprite").AddComponent<SpriteRenderer>();
    TweenColor(sprite, Color(1.0f, 0.0f, 0.0f, 1.0f), 0.2f).SetEase(Ease::Linear);
    Step(5);  // half way
    // Five frames are 0.1 of 0.2 seconds. Green goes from 1 to 0, and only a linear ease puts it
    // at 0.5 here.
    EXPECT_NEAR(sprite.GetColor().g, 0.5f, 1e-4f);
    Step(6);  // past the end, whatever the rounding of the frame times
    EXPECT_FLOAT_EQ(sprite.GetColor().g, 0.0f);

    TweenAlpha(sprite, 0.0f, 0.2f);
    Step(11);
    EXPECT_FLOAT_EQ(sprite.GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetColor().r, 1.0f) << "an alpha tween leaves the colour alone";
}

TEST_F(RenderTweensTest, MaterialTweensChangeOnlyTheRenderersOwnCopy) {
    auto shared = Material::Create(Shader::Lit(), "Wood");
    shared->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    auto& tinted = World.CreateObject("Tinted").AddComponent<MeshRenderer>();
    auto& other = World.CreateObject("Other").AddComponent<MeshRenderer>();
    tinted.SetSharedMaterial(shared);
    other.SetSharedMaterial(shared);

    TweenMaterialColor(tinted, Color(0.0f, 0.0f, 1.0f, 1.0f), 0.2f);
    // The delay starts this tween as the colour tween ends; overlapping, both would write alpha.
    // Together they take 0.4 seconds, within the 25 frames.
    TweenMaterialAlpha(tinted, 0.25f, 0.2f).SetDelay(0.2f);
    Step(25);
    const Color tint = tinted.GetMaterial()->GetColor();
    EXPECT_FLOAT_EQ(tint.r, 0.0f);
    EXPECT_FLOAT_EQ(tint.b, 1.0f);
    EXPECT_FLOAT_EQ(tint.a, 0.25f);
    EXPECT_FLOAT_EQ(shared->GetColor().r, 1.0f);
    EXPECT_EQ(other.GetSharedMaterial(), shared);
}

TEST_F(RenderTweensTest, ATweenOnADestroyedRendererStops) {
    auto& sprite = World.CreateObject("Gone").AddComponent<SpriteRenderer>();
    Tween tween = TweenAlpha(sprite, 0.0f, 1.0f);
    Step();
    World.Destroy(&sprite.GetObject());
    Step(2);
    // Three frames cannot finish a one-second tween, so only the loss of its target can have ended
    // it.
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
