/*
 * Checks components that move, hold or fade an object over time by building a small world, setting
 * public fields and stepping frames of 0.02 s by hand. The oscillation tests share one factory
 * whose values can still be changed before the first step, then follow the state from STOPPED
 * through STARTING to PLAYING and back. The other tests cover a component that removes itself, one
 * that holds world angles, and an outline whose object may be gone by the end.
 */
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Motion/LockOrientation.h"
#include "game/core/Motion/NeverSleep.h"
#include "game/core/Motion/Oscillation.h"
#include "game/core/Motion/SquareLineScript.h"
#include "tests/game/core/GameTestSupport.h"

#include <cmath>

namespace {

using engine::Vector3;
using game_testing::GameTest;

class OscillationTest : public GameTest {
protected:
    // The fields are set after AddComponent and take effect when frames are stepped, so a test may
    // still override one, such as StartDuration, before its first Step. The non-unit scale of 1.5
    // and the height of 2 make a wrongly captured rest value show up.
    Oscillation& Make(bool playOnAwake, Oscillation::IdleType use = Oscillation::IdleType::POSITION) {
        engine::Object& object = World.CreateObject("Skin");
        object.GetTransform().SetLocalPosition({0, 2, 0});
        object.GetTransform().SetLocalScale(Vector3(1.5f));
        Oscillation& o = object.AddComponent<Oscillation>();
        o.UseFor = use;
        o.PlayOnAwake = playOnAwake;
        o.StartDuration = 0.4f;
        o.StopDuration = 0.4f;
        o.Frequences = {0, 2, 0};
        o.Amplitudes = {0, 0.5f, 0};
        o.PhaseShifts = {0, 90, 0};  // a cosine: the offset starts at its peak
        return o;
    }
    float Y(const Oscillation& o) const { return o.GetTransform().LocalPosition().y; }
};

TEST_F(OscillationTest, WithoutPlayOnAwakeItStaysStillUntilStarted) {
    Oscillation& o = Make(false);
    Step(20);
    EXPECT_EQ(o.CurrentIdleState, Oscillation::IdleState::STOPPED);
    EXPECT_EQ(Y(o), 2.0f);
    o.StartOscillations();
    // Thirty steps are 0.6 s, past the 0.4 s ramp, so the state must have left STARTING.
    Step(30);
    EXPECT_EQ(o.CurrentIdleState, Oscillation::IdleState::PLAYING);
    EXPECT_NE(Y(o), 2.0f);
    EXPECT_EQ(o.Init, Vector3(0, 2, 0));
}

TEST_F(OscillationTest, StoppingWhatIsNotRunningLeavesTheObjectAlone) {
    Oscillation& o = Make(false);
    o.StopOscillations();
    Step(40);
    EXPECT_EQ(o.CurrentIdleState, Oscillation::IdleState::STOPPED);
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vector3(0, 2, 0));

    // The scale variant needs its own check: a stop that eased towards a centre never captured
    // would disturb the 1.5 scale.
    Oscillation& scale = Make(false, Oscillation::IdleType::SCALE);
    scale.StopOscillations();
    Step(40);
    EXPECT_EQ(scale.GetTransform().LocalScale(), Vector3(1.5f));
}

TEST_F(OscillationTest, AStopHalfwayThroughTheRampEasesDownAndEndsAtTheCentre) {
    Oscillation& o = Make(true);
    Step(10);  // 0.2 s into a 0.4 s ramp
    ASSERT_EQ(o.CurrentIdleState, Oscillation::IdleState::STARTING);
    const float reached = o.CurrentAmplitudes.y;
    // Halfway up a ramp to 0.5 the amplitude is near 0.25; the wide bounds leave the shape of the
    // easing open.
    EXPECT_GT(reached, 0.1f);
    EXPECT_LT(reached, 0.4f);
    o.StopOscillations();
    Step();
    EXPECT_LT(o.CurrentAmplitudes.y, reached);
    float previous = o.CurrentAmplitudes.y;
    // The 30 steps cover 0.6 s against a 0.4 s StopDuration, so the bound only ends the loop if
    // the stop never completes. The amplitude may hold or fall between frames but not rise.
    for (int i = 0; i < 30 && o.CurrentIdleState != Oscillation::IdleState::STOPPED; ++i) {
        Step();
        EXPECT_LE(o.CurrentAmplitudes.y, previous + 1e-6f);
        previous = o.CurrentAmplitudes.y;
    }
    EXPECT_EQ(o.CurrentIdleState, Oscillation::IdleState::STOPPED);
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vector3(0, 2, 0));
}

TEST_F(OscillationTest, StartingAgainWhilePlayingChangesNothingVisible) {
    Oscillation& o = Make(true);
    Step(30);
    ASSERT_EQ(o.CurrentIdleState, Oscillation::IdleState::PLAYING);
    const float time = o.TimeY;
    o.StartOscillations();  // a ramp from the values in effect to the same values
    EXPECT_EQ(o.TimeY, time);
    // These 30 frames outlast the new 0.4 s ramp, so both the ramp and the return to PLAYING are
    // covered.
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_EQ(o.CurrentAmplitudes, o.Amplitudes);
        EXPECT_EQ(o.CurrentFrequences, o.Frequences);
    }
    EXPECT_EQ(o.CurrentIdleState, Oscillation::IdleState::PLAYING);
    // A restart must not take the displaced position as the new centre, or each restart would
    // shift the object.
    EXPECT_EQ(o.Init, Vector3(0, 2, 0));
}

TEST_F(OscillationTest, AScaleOscillationScalesAroundItsInitialScale) {
    Oscillation& o = Make(true, Oscillation::IdleType::SCALE);
    o.StartDuration = 0.0f;  // a ramp of no length is over in its first frame
    Step(2);
    EXPECT_EQ(o.CurrentIdleState, Oscillation::IdleState::PLAYING);
    // The amplitude is relative to the initial scale: 1.5 * 0.5 = 0.75, so y swings between 0.75
    // and 2.25. The last term is the 90 degree phase shift in radians.
    const float expected = 1.5f + 1.5f * 0.5f * std::sin(2.0f * 3.14159265f * o.TimeY + 3.14159265f / 2.0f);
    EXPECT_NEAR(o.GetTransform().LocalScale().y, expected, 1e-4f);
    EXPECT_EQ(o.GetTransform().LocalScale().x, 1.5f);
}

class MotionTest : public GameTest {};

TEST_F(MotionTest, NeverSleepRemovesItselfWithoutABody) {
    engine::Object& object = World.CreateObject("Wreck");
    object.AddComponent<NeverSleep>();
    // No step comes between adding and checking, so the removal has to happen during AddComponent.
    EXPECT_EQ(object.GetComponent<NeverSleep>(), nullptr);
}

TEST_F(MotionTest, LockOrientationKeepsTheWorldAnglesWhateverTheParentDoes) {
    engine::Object& parent = World.CreateObject("Parent");
    engine::Object& child = World.CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetEulerAngles({0, 30, 0});
    child.AddComponent<LockOrientation>();
    // Left alone, the child would follow its parent to 30 + 90 = 120 degrees; the step has to
    // bring it back to 30.
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_NEAR(child.GetTransform().EulerAngles().y, 30.0f, 1e-3f);
}

struct OutlineCase {
    float Target;
    bool Destroyed;
};

class SquareLineTest : public GameTest, public testing::WithParamInterface<OutlineCase> {};

TEST_P(SquareLineTest, TheOutlineGrowsFadesAndGoesOnlyWhenNearlyTransparent) {
    engine::Object& object = World.CreateObject("Outline");
    auto& line = object.AddComponent<engine::LineRenderer>();
    auto& outline = object.AddComponent<SquareLineScript>();
    outline.Line = &line;
    outline.Shape = {1.0f, 2.0f};
    outline.ScaleCible = 0.5f;
    outline.SmoothTimeScale = 0.1f;
    outline.WidthInit = 0.1f;
    outline.WidthCible = 0.3f;
    outline.SmoothTimeWidth = 0.1f;
    outline.TransparencyCible = GetParam().Target;
    outline.SmoothTimeTransparency = 0.1f;
    // The object can be destroyed during the later steps, which would leave the plain reference
    // dangling, so its fate is read through a handle.
    engine::Handle<engine::Object> handle = &object;
    Step(5);
    ASSERT_EQ(line.PositionCount(), 4);
    EXPECT_GT(line.GetPosition(2).x, 1.0f);
    EXPECT_GT(line.GetPosition(2).y, 2.0f);
    // Two seconds are twenty times the 0.1 s smoothing times, enough for the fade to settle. From
    // here on neither line nor outline is touched, as both may have gone with the object.
    Step(100);
    EXPECT_EQ(handle.IsNone(), GetParam().Destroyed);
}

INSTANTIATE_TEST_SUITE_P(Targets, SquareLineTest, testing::Values(OutlineCase{0.0f, true}, OutlineCase{0.2f, false}));

}  // namespace
