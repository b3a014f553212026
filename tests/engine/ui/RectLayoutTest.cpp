/*
 * Checks how anchors, pivot, size and offsets become a rect, how a canvas maps its units to screen
 * pixels, and how the safe area is set, clipped and parsed. The layout tests work in the space of
 * a 1000 x 500 parent, while the canvas and safe area tests resize the display first and compare
 * pixels. Sizes and scale factors are often read straight after a setter, whereas positions that
 * depend on a changed parent, display or safe area are read after a Step.
 */
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/WorldToScreen.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>

namespace {

using engine::Rect;
using engine::Screen;
using engine::UiRect;
using engine::Vector2;
using engine::Vector3;
using ui_test::ExpectNear;

class RectLayoutTest : public ui_test::UiTest {
protected:
    // A 1000 x 500 panel on a canvas; its own space has its origin at its lower-left corner.
    UiRect& MakeParent() {
        return MakeElement("Parent", MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1000.0f, 500.0f}, {0, 0}, {0, 0});
    }
};

struct LayoutCase {
    const char* Name;
    // The size is the anchor box plus SizeDelta. The pivot goes to the matching point of the
    // anchor box, moved by AnchoredPosition, and the lower-left corner is that point less Pivot *
    // size. For the upper right case: (1000, 500) + (-10, -20) = (990, 480), less (100, 50) gives
    // (890, 430).
    Vector2 AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition;
    Vector2 ExpectedMin, ExpectedSize;  // in the parent's space
};

TEST_F(RectLayoutTest, AnchorsPivotAndSizeDeltaGiveTheRect) {
    const LayoutCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {450, 225}, {100, 50}},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20}, {100, 50}},
        {"upper right, pivot at the corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {890, 430}, {100, 50}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1000, 500}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {980, 460}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, -10}, {0, 410}, {1000, 80}},
        {"anchors below the parent", {0.2f, -0.3f}, {0.8f, -0.1f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, -150},
         {600, 100}},
        {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {200, 100}, {0, 0}, {450, 175},
         {200, 100}},
        {"zero-size centre anchors", {0.3f, 0.6f}, {0.3f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 300}, {0, 0}},
    };
    UiRect& parent = MakeParent();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        UiRect& rect = MakeElement(c.Name, parent, c.AnchorMin, c.AnchorMax, c.SizeDelta, c.AnchoredPosition, c.Pivot);
        // The rect is relative to the element's pivot and the position is that pivot in the
        // parent's space, so their sum gives the corner to compare.
        const Rect local = rect.GetRect();
        const Vector3 position = rect.GetTransform().LocalPosition();
        ExpectNear(local.Size(), c.ExpectedSize);
        ExpectNear(Vector2(position) + local.Min(), c.ExpectedMin);
        // OffsetMin/OffsetMax are the corners relative to the anchor box.
        const Vector2 boxMin = c.AnchorMin * Vector2(1000, 500);
        const Vector2 boxMax = c.AnchorMax * Vector2(1000, 500);
        // For the inset case the corners are (10, 20) and (990, 480) and the box is the whole
        // parent, so the offsets are (10, 20) and (-10, -20).
        ExpectNear(rect.OffsetMin(), c.ExpectedMin - boxMin);
        ExpectNear(rect.OffsetMax(), c.ExpectedMin + c.ExpectedSize - boxMax);
    }
}

TEST_F(RectLayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
    UiRect& rect = MakeElement("Panel", MakeParent(), {0, 0}, {1, 1}, {0, 0});
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    // The corners are now (10, 20) and (1000 - 30, 500 - 40) = (970, 460), which leaves 960 x 440.
    const Rect local = rect.GetRect();
    ExpectNear(Vector2(rect.GetTransform().LocalPosition()) + local.Min(), {10, 20});
    ExpectNear(local.Size(), {960, 440});
    ExpectNear(rect.OffsetMin(), {10, 20});
    ExpectNear(rect.OffsetMax(), {-30, -40});
}

TEST_F(RectLayoutTest, StretchedChildFollowsItsParentsSize) {
    UiRect& parent = MakeParent();
    UiRect& child = MakeElement("Child", parent, {0, 0}, {1, 1}, {-100, 0});
    EXPECT_FLOAT_EQ(child.Width(), 900.0f);
    parent.SetSizeDelta({400, 300});
    // Read before any Step: the child's size already follows the parent, at 400 - 100 = 300. Its
    // transform is checked after the frame, where its pivot sits at the middle of the parent.
    EXPECT_FLOAT_EQ(child.Width(), 300.0f);
    EXPECT_FLOAT_EQ(child.Height(), 300.0f);
    Step();
    ExpectNear(Vector2(child.GetTransform().LocalPosition()), {200, 150});
}

TEST_F(RectLayoutTest, SetSizeKeepsTheAnchors) {
    UiRect& rect = MakeElement("Bar", MakeParent(), {0.25f, 0}, {0.75f, 1}, {0, 0});
    rect.SetSize({600, 100});
    EXPECT_FLOAT_EQ(rect.Width(), 600.0f);
    EXPECT_FLOAT_EQ(rect.Height(), 100.0f);
    // The anchors span half the width, 500, and the full height, 500. SizeDelta holds the
    // difference from that box: 600 - 500 = 100 and 100 - 500 = -400.
    ExpectNear(rect.SizeDelta(), {100, -400});
}

TEST_F(RectLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    // What a tween of the local position does: the layout follows instead of snapping back.
    UiRect& rect = MakeElement("Icon", MakeParent(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {10, 0});
    rect.GetTransform().SetLocalPosition({600, 300, 5});
    // The anchors meet at (500, 250) in the parent, so a local position of (600, 300) is (100, 50)
    // away from them. The Step that follows must not put the old position back.
    ExpectNear(rect.AnchoredPosition(), {100, 50});
    Step();
    const Vector3 position = rect.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(position.x, 600.0f);
    EXPECT_FLOAT_EQ(position.y, 300.0f);
    EXPECT_FLOAT_EQ(position.z, 5.0f);  // z stays the transform's own
}

TEST_F(RectLayoutTest, AnchorsChangedEveryFrameRelayEveryFrame) {
    auto& canvas = MakeCanvas();
    UiRect& rect = MakeElement("Slider", canvas, {0, 0}, {0.1f, 1}, {0, 0});
    for (int frame = 1; frame <= 5; ++frame) {
        rect.SetAnchorMax({0.1f * static_cast<float>(frame), 1.0f});
        Step();
        Vector2 corners[4];
        rect.ScreenCorners(corners);
        // Corner 2 is the upper right. The canvas is 1080 wide, so each tenth added to the anchor
        // moves that edge by 108, and a frame that skipped the layout would be one tenth behind.
        EXPECT_NEAR(corners[2].x, 108.0f * static_cast<float>(frame), 1e-2f);
    }
}

// ---- Canvas ----------------------------------------------------------------------------------------------

struct ScaleCase {
    int Width, Height;
    // 0 scales by width / 1080 and 1 by height / 1920. In between, the two ratios are blended as
    // powers: 2160 x 1920 gives 2 and 1, and at 0.5 the result is sqrt(2 * 1), not the average
    // 1.5.
    float Match;
    float ExpectedScale;
};

TEST_F(RectLayoutTest, CanvasScalesFromTheReferenceResolution) {
    const ScaleCase cases[] = {
        {1080, 1920, 1.0f, 1.0f},         {540, 960, 1.0f, 0.5f},           {1920, 1080, 1.0f, 0.5625f},
        {1920, 1080, 0.0f, 1920.0f / 1080}, {2160, 1920, 0.5f, std::sqrt(2.0f)}, {1080, 2400, 1.0f, 1.25f},
    };
    auto& canvas = MakeCanvas();
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " match " << c.Match);
        engine::Display::SetSize(c.Width, c.Height);
        canvas.SetMatchWidthOrHeight(c.Match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.ExpectedScale, 1e-4f);
        // The canvas is the screen measured in its own units: 1080 x 2400 at a scale of 1.25 is
        // 864 x 1920.
        ExpectNear(canvas.Size(), Vector2(c.Width, c.Height) / c.ExpectedScale, 1e-2f);
        EXPECT_NEAR(canvas.GetUiRect().Width(), c.Width / c.ExpectedScale, 1e-2f);
    }
}

TEST_F(RectLayoutTest, WorldPositionsUnderACanvasAreScreenPixels) {
    engine::Display::SetSize(540, 960);
    auto& canvas = MakeCanvas();
    UiRect& corner = MakeElement("CoinsTarget", canvas, {1, 1}, {1, 1}, {100, 100}, {0, 0}, {1, 1});
    UiRect& centre = MakeElement("Centre", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {100, 0});
    Step();
    ExpectNear(Vector2(corner.GetTransform().Position()), {540, 960});
    // The scale is 0.5 here, so an offset of 100 canvas units is 50 pixels from the screen centre
    // at 270.
    ExpectNear(Vector2(centre.GetTransform().Position()), {270 + 50, 480});
    // Canvas points count from the centre: (540 - 270) / 0.5 = 540 and (960 - 480) / 0.5 = 960.
    // The way back is not limited to the screen: 270 - 1080 * 0.5 = -270.
    ExpectNear(canvas.ScreenToCanvasPoint({540, 960}), {540, 960});
    ExpectNear(canvas.CanvasToScreenPoint({-1080, 0}), {-270, 480});
}

TEST_F(RectLayoutTest, WorldPointsMapOntoTheCanvasThroughTheCamera) {
    struct FixedCamera final : engine::IWorldToScreen {
        Vector3 WorldToScreenPoint(const Vector3& world) const override {
            return {540.0f + world.x * 10.0f, 960.0f + world.y * 10.0f, world.z};
        }
    } camera;
    auto& canvas = MakeCanvas();
    const auto point = canvas.WorldToCanvasPoint(camera, {3, -2, 5});
    ASSERT_TRUE(point.has_value());
    ExpectNear(*point, {30, -20});
    EXPECT_FALSE(canvas.WorldToCanvasPoint(camera, {0, 0, -1}).has_value());  // behind the camera
}

// ---- Safe area -------------------------------------------------------------------------------------------

TEST_F(RectLayoutTest, SafeAreaElementCoversTheSafeArea) {
    engine::Display::SetSize(1000, 2000);
    // The rect is x, y, width and height in pixels with y counted from the bottom, so the top edge
    // is at 100 + 1800 = 1900. ScreenCorners gives pixels too and can be compared directly,
    // whatever the canvas scale.
    Screen::SetSafeArea({0, 100, 1000, 1800});
    auto& canvas = MakeCanvas();
    UiRect& safe = MakeElement("Safe", canvas, {0, 0}, {1, 1}, {0, 0});
    safe.GetObject().AddComponent<engine::SafeArea>();
    UiRect& top = MakeElement("TopBar", safe, {0, 1}, {1, 1}, {0, 100}, {0, 0}, {0.5f, 1});
    Step();
    Vector2 corners[4];
    safe.ScreenCorners(corners);
    ExpectNear(corners[0], {0, 100}, 0.05f);
    ExpectNear(corners[2], {1000, 1900}, 0.05f);
    top.ScreenCorners(corners);
    EXPECT_NEAR(corners[2].y, 1900.0f, 0.05f);  // the bar hangs from the safe top, under the notch

    // A change of safe area (a rotation, a new flag) is followed.
    Screen::SetSafeArea({50, 0, 900, 2000});
    Step();
    safe.ScreenCorners(corners);
    ExpectNear(corners[0], {50, 0}, 0.05f);
    ExpectNear(corners[2], {950, 2000}, 0.05f);
}

TEST_F(RectLayoutTest, SafeAreaIsClippedToTheScreen) {
    engine::Display::SetSize(1000, 2000);
    // This spans -10..1990 across and 100..1900 up. The overlap with the screen is 0..1000 across,
    // and the height is kept.
    Screen::SetSafeArea({-10, 100, 2000, 1800});
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 100, 1000, 1800));
    engine::LogCapture capture;
    // Nothing of this rect is on the screen, so the whole screen is used instead of an empty area,
    // and a warning is logged.
    Screen::SetSafeArea({5000, 0, 10, 10});
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1000, 2000));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "outside"));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1000, 2000));
}

TEST_F(RectLayoutTest, SafeAreaFlagIsParsedStrictly) {
    struct Case {
        const char* Text;
        bool Valid;
        Rect Expected;
    };
    const Case cases[] = {
        {"0,100,1080,1720", true, {0, 100, 1080, 1720}},
        {" 1, 2 ,3 ,4 ", true, {1, 2, 3, 4}},
        {"1.5,2,3,4", true, {1.5f, 2, 3, 4}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"a,b,c,d", false, {}},
        {"1,2,-3,4", false, {}},
        {"1,,3,4", false, {}},
        {"", false, {}},
        {"1,2,3,4x", false, {}},
        {"nan,0,1,1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A new capture for each case, so that the count below covers a single parse: a rejected
        // text logs exactly one error.
        engine::LogCapture capture;
        const auto parsed = Screen::ParseSafeArea(c.Text);
        // This has to stop the test on a mismatch, because the valid branch dereferences the
        // result.
        ASSERT_EQ(parsed.has_value(), c.Valid);
        if (c.Valid) {
            EXPECT_EQ(*parsed, c.Expected);
        } else {
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        }
    }
}

}  // namespace
