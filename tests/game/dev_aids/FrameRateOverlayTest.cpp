// The frame-rate overlay: smoothing over real frame time, skipped zero steps, a clamped rate, and the label
// that FPSscript's flag adds to the scene's canvas.

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/StartUp/StartUpGuards.h"
#include "game/dev_aids/PrintFPSscript.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PrintFPSscriptMaths, SmoothsOverAHundredFramesAndSkipsStepsWithoutTime) {
    const float sixty = 1.0f / 60.0f;
    EXPECT_FLOAT_EQ(PrintFPSscript::Smooth(0.0f, sixty), sixty);  // the first real step seeds the average
    // One slow frame (a tenth of a second) among sixtieths barely moves the rate.
    EXPECT_EQ(PrintFPSscript::Rate(PrintFPSscript::Smooth(sixty, 0.1f)), 57);
    for (float nothing : {0.0f, -0.01f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FLOAT_EQ(PrintFPSscript::Smooth(sixty, nothing), sixty) << nothing;
}

TEST(PrintFPSscriptMaths, RateIsAlwaysAFiniteWholeNumberInRange) {
    struct Case {
        float average;
        int rate;
    };
    for (const Case& c : {Case{1.0f / 60.0f, 60}, Case{1.0f / 29.6f, 30}, Case{0.0f, 0}, Case{-1.0f, 0},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{1e-30f, 9999},
                          Case{std::numeric_limits<float>::denorm_min(), 9999}, Case{1e30f, 0}})
        EXPECT_EQ(PrintFPSscript::Rate(c.average), c.rate) << c.average;
}

class FrameRateOverlayTest : public testing_support::WorldTest {
protected:
    FrameRateOverlayTest() {
        engine::Object& canvas = World.CreateObject("Canvas");
        canvas.AddComponent<engine::UiRect>();
        canvas.AddComponent<engine::Canvas>();
    }
    ~FrameRateOverlayTest() override { engine::Time::SetTimeScale(1.0f); }

    const engine::UiText* Label() const {
        const engine::Object* display = World.FindObject(PrintFPSscript::c_DisplayName);
        return display ? display->GetComponent<engine::UiText>() : nullptr;
    }

    // An FPSscript as a scene makes it: its fields read before it wakes.
    FPSscript& MakeFPSscript(bool printFPS) {
        engine::Object& host = World.CreateObject("Frame Rate");
        host.SetActive(false);
        host.AddComponent<FPSscript>().PrintFPS = printFPS;
        host.SetActive(true);
        return *host.GetComponent<FPSscript>();
    }
};

TEST_F(FrameRateOverlayTest, TheFlagPutsTheSmoothedRateOnTheCanvasAndAStoppedClockKeepsIt) {
    MakeFPSscript(false);
    Step(2, 1.0f / 30.0f);
    EXPECT_EQ(Label(), nullptr);

    MakeFPSscript(true);
    Step(30, 1.0f / 30.0f);
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(Label()->Text(), "FPS : 30");
    // Slow motion and a stopped game clock change nothing: the overlay reads real time.
    engine::Time::SetTimeScale(0.0f);
    Step(30, 1.0f / 30.0f);
    EXPECT_EQ(Label()->Text(), "FPS : 30");
    // A frame with no time in it is skipped; one slow frame moves the rate a little.
    Step(1, 0.0f);
    EXPECT_EQ(Label()->Text(), "FPS : 30");
    Step(1, 0.25f);
    EXPECT_EQ(Label()->Text(), "FPS : 28");
    // A second overlay is not stacked on the first.
    MakeFPSscript(true);
    Step(1, 1.0f / 30.0f);
    EXPECT_EQ(World.FindObject("Canvas")->GetTransform().ChildCount(), 1u);
}

}  // namespace
