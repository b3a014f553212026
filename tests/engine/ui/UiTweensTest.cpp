/*
 * Checks tweens on UI elements by what they leave after a number of stepped frames: laid-out
 * corners, draw list vertices and the tween's own active flag. Each test makes a canvas first,
 * since the elements hang from it, then starts its tweens and steps. The value tests use linear
 * easing, so the expected numbers follow directly from the elapsed time.
 */
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Ease;
using engine::UiRect;
using engine::Vector2;

class UiTweensTest : public ui_test::UiTest {};

TEST_F(UiTweensTest, AnchorTweensRelayTheRectEveryFrame) {
    auto& canvas = MakeCanvas();
    UiRect& widget = MakeElement("Score", canvas, {0.1f, 1.0f}, {0.9f, 1.1f}, {0, 0});
    engine::TweenAnchors(widget, {0.1f, 0.8f}, {0.9f, 0.9f}, 1.0f).SetEase(Ease::Linear);
    Step(25);  // half way
    Vector2 corners[4];
    widget.ScreenCorners(corners);
    // The lower anchor goes from 1.0 to 0.8, so half way it stands at 0.9 of the 1920 height,
    // 1728.
    EXPECT_NEAR(corners[0].y, 0.9f * 1920.0f, 0.5f);
    Step(30);
    widget.ScreenCorners(corners);
    EXPECT_NEAR(corners[0].y, 0.8f * 1920.0f, 0.5f);
    EXPECT_NEAR(corners[2].y, 0.9f * 1920.0f, 0.5f);
}

TEST_F(UiTweensTest, GroupFadesAndFillsReachTheDrawList) {
    auto& canvas = MakeCanvas();
    UiRect& bar = MakeElement("Bar", canvas, {0, 0}, {0, 0}, {200, 20}, {540, 960});
    auto& image = bar.GetObject().AddComponent<engine::UiImage>();
    image.SetType(engine::ImageType::Filled);
    image.SetFillAmount(0.0f);
    auto& group = canvas.GetObject().AddComponent<engine::UiGroup>();
    engine::TweenFill(image, 1.0f, 0.2f).SetEase(Ease::Linear);
    engine::TweenAlpha(group, 0.5f, 0.2f).SetEase(Ease::Linear);
    Step(20);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    ASSERT_EQ(Ui.DrawList().QuadCount(), 1u);
    EXPECT_FLOAT_EQ(Ui.DrawList().Vertices()[0].Tint.a, 0.5f);
    // Centre (540, 960) plus half of 200 by 20: the far corner of a full bar.
    ui_test::ExpectNear(Ui.DrawList().Vertices()[2].Position, {640, 970});
}

TEST_F(UiTweensTest, ATweenOnADestroyedElementStops) {
    auto& canvas = MakeCanvas();
    UiRect& widget = MakeElement("Gone", canvas, {0, 0}, {0, 0}, {10, 10});
    engine::Tween tween = engine::TweenSizeDelta(widget, {100, 100}, 1.0f);
    Step();
    World.Destroy(&widget.GetObject());
    // Far short of the tween's second, so it cannot have ended by finishing.
    Step(2);
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
