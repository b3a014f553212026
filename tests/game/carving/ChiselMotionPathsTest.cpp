// The chisel's other ways of moving, driven by a scripted finger at the fixed step and at 30 frames a second:
// flying under the "AB_MoveUp" controls, steering within the course's bounds, and the throw of the finish
// stretch that hands the camera to the shaving.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Input/ControllerManager.h"
#include "game/core/Input/JoystickScript.h"
#include "game/core/Motion/Oscillation.h"
#include "game/progression/CurrencyHelper.h"
#include "game/progression/SkinHelper.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <cmath>

namespace chisel_testing {
namespace {

constexpr float c_FixedDt = 1.0f / 50.0f;
constexpr float c_FrameDt = 1.0f / 30.0f;

class ChiselPathsTest : public ChiselTest, public testing::WithParamInterface<float> {
protected:
    ChiselPathsTest() {
        engine::Display::SetSize(540, 960);
        engine::Input::Reset();
        engine::Input::Install(World);
    }
    ~ChiselPathsTest() override {
        engine::Input::Reset();
        engine::Display::SetSize(engine::Display::c_DefaultWidth, engine::Display::c_DefaultHeight);
    }

    float Dt() const { return GetParam(); }
    void Run(int frames) { Step(frames, Dt()); }
    void RunFor(float seconds) { Run(static_cast<int>(std::ceil(seconds / Dt() - 1e-3f))); }
    // Frames until the finger's script has played out (frames count from 1 after RunScript).
    void Play(engine::InputScript script) {
        const uint64_t last = script.LastFrame();
        engine::Input::RunScript(std::move(script));
        Run(static_cast<int>(last));
    }

    ControllerManager& Controls() { return *Chisel->GetComponent<ControllerManager>(); }
    // Frames with the finger held down, as the standard controls press on every held frame.
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) {
            Chisel->RequestMoveDown();
            Run(1);
        }
    }
    float TargetY() const { return Chisel->SmoothPosition.y; }
    float BodyY() const { return Body().LocalPosition().y; }
};

// ---- Flying ----

TEST_P(ChiselPathsTest, FlyingRisesWhileHeldToTheCeilingFallsBackToHoverAndEndsOnTheStandardControls) {
    for (int i = 0; i < 6; ++i) Lay(Element("Trunk", {{}}));
    MakeChisel(2.0f);
    Oscillation& wobble = Chisel->SkinContainer->AddComponent<Oscillation>();
    wobble.PlayOnAwake = false;
    wobble.StartDuration = wobble.StopDuration = 0.2f;
    wobble.Frequences = {0, 1, 0};
    wobble.Amplitudes = {0, 0.2f, 0};
    Hold(20);
    ASSERT_TRUE(Chisel->CurrentSpiral);

    Chisel->StartFlying();
    EXPECT_EQ(Controls().ActiveControllerKey, ChiselScript::c_ABMoveUpControlKey);
    EXPECT_FALSE(Chisel->ChiselIsDown);
    EXPECT_FALSE(Chisel->CurrentSpiral);  // lifting off throws the shaving
    EXPECT_EQ(wobble.CurrentIdleState, Oscillation::IdleState::STARTING);

    // Held: it climbs ever faster up to its ceiling and its top speed, never past them.
    Play(engine::InputScript().Press(1, {270, 480}).Move(static_cast<uint64_t>(std::lround(3.0f / Dt())), {270, 480}));
    EXPECT_FLOAT_EQ(TargetY(), Chisel->m_MaxHeight);
    EXPECT_FLOAT_EQ(Chisel->m_VerticalSpeed, 25.0f);
    EXPECT_FALSE(Chisel->m_IsGravityApplied);
    EXPECT_GT(BodyY(), Chisel->m_MaxHeight - 0.1f);

    // Released: it falls back and settles at its hover height.
    Play(engine::InputScript().Release(1));
    EXPECT_TRUE(Chisel->m_IsGravityApplied);
    for (int i = 0; i < 200 && Chisel->m_IsGravityApplied; ++i) {
        Run(1);
        EXPECT_LE(Chisel->m_VerticalSpeed, 25.0f);
    }
    EXPECT_FALSE(Chisel->m_IsGravityApplied);
    EXPECT_FLOAT_EQ(Chisel->m_VerticalSpeed, 1.0f);
    EXPECT_FLOAT_EQ(TargetY(), Chisel->m_FlyIdleHeight);
    RunFor(0.5f);
    EXPECT_NEAR(BodyY(), TargetY(), 0.01f);

    // A tap from low down (as on the wood when a flight begins) lifts it to the hover height on its own, and it
    // settles there at every frame rate.
    Chisel->SmoothPosition.y = 0.6f;
    RunFor(0.5f);
    Play(engine::InputScript().Tap(1, {270, 480}));
    RunFor(2.0f);
    EXPECT_FALSE(Chisel->m_IsGravityApplied);
    EXPECT_FLOAT_EQ(Chisel->m_VerticalSpeed, 1.0f);
    EXPECT_FLOAT_EQ(TargetY(), Chisel->m_FlyIdleHeight);
    const float settled = BodyY();
    RunFor(0.5f);
    EXPECT_NEAR(BodyY(), settled, 0.05f);
    EXPECT_NEAR(BodyY(), TargetY(), 0.01f);

    // Landing: the standard controls again, lifted over the wood, and pressing digs again.
    Chisel->StopFlying();
    EXPECT_EQ(Controls().ActiveControllerKey, ChiselScript::c_StandardControlKey);
    EXPECT_FALSE(Chisel->ChiselIsDown);
    EXPECT_EQ(wobble.CurrentIdleState, Oscillation::IdleState::STOPPING);
    RunFor(0.5f);
    EXPECT_EQ(wobble.CurrentIdleState, Oscillation::IdleState::STOPPED);
    EXPECT_NEAR(BodyY(), 0.6f, 0.01f);
    ASSERT_TRUE(Chisel->CurrentSection);
    engine::Input::RunScript(engine::InputScript().Press(1, {270, 480}));
    Run(3);
    EXPECT_TRUE(Chisel->ChiselIsDown);
}

// ---- Steering ----

TEST_P(ChiselPathsTest, SteeringFollowsTheFingerAndStopsAtTheCoursesOuterSections) {
    for (int i = 0; i < 3; ++i) Lay(Element("Gap", {}));
    Lay(Element("Wide", {{Vector3(-2.0f, 0.0f, 0.0f)}, {Vector3(3.0f, 0.0f, 0.0f)}}));
    JoystickScript& joystick = World.CreateObject("Joystick").AddComponent<JoystickScript>();
    joystick.AmplitudeFactor = 1000.0f;
    joystick.IsControlAllowed = true;  // made after the game turned to PLAY
    MakeChisel(2.0f);

    // A short drag moves it a little; a long one stops at the rightmost section, then the leftmost; lifting the
    // finger keeps it where it was steered.
    engine::Input::RunScript(engine::InputScript()
                                 .Press(1, {270, 480})
                                 .Move(1, {276, 480}, 2)
                                 .Move(4, {530, 480}, 20)
                                 .Move(34, {10, 480}, 40)
                                 .Release(75));
    Run(3);
    const float nudged = Chisel->TargetPositionX;
    EXPECT_GT(nudged, 0.0f);
    EXPECT_LT(nudged, 3.0f);
    Run(31);
    EXPECT_FLOAT_EQ(Chisel->TargetPositionX, 3.0f);
    EXPECT_NEAR(Body().LocalPosition().x, 3.0f, 0.01f);
    Run(40);
    EXPECT_FLOAT_EQ(Chisel->TargetPositionX, -2.0f);
    Run(11);
    EXPECT_FALSE(engine::Input::PointerHeld());
    EXPECT_FLOAT_EQ(Chisel->TargetPositionX, -2.0f);
    EXPECT_NEAR(Body().LocalPosition().x, -2.0f, 0.01f);
    EXPECT_LT(BodyZ(), 72.0f);  // still over the gaps: no section pulled it
}

TEST_P(ChiselPathsTest, OnACourseOfCentredSectionsSteeringHasNowhereToGo) {
    Lay(Element("Gap", {}));
    Lay(Element("Gap", {}));
    Lay(Element("Trunk", {{}}));
    JoystickScript& joystick = World.CreateObject("Joystick").AddComponent<JoystickScript>();
    joystick.AmplitudeFactor = 1000.0f;
    joystick.IsControlAllowed = true;
    MakeChisel(2.0f);
    Play(engine::InputScript().Press(1, {270, 480}).Move(1, {530, 480}, 10).Move(12, {10, 480}, 10).Release(24));
    EXPECT_EQ(Chisel->TargetPositionX, 0.0f);
    EXPECT_EQ(Body().LocalPosition().x, 0.0f);
    EXPECT_FALSE(Chisel->CurrentSection);  // over the gaps: no section held it in line
}

// ---- The finish stretch ----

TEST_P(ChiselPathsTest, InTheFinishStretchTheThrownShavingTakesTheCameraAndTheChiselStops) {
    World.CreateObject(std::string(OstrelVeyra::c_RootName));
    engine::Object& rig = World.CreateObject("Camera Rig");
    engine::Object& holder = World.CreateObject("Shake Holder", &rig.GetTransform());
    engine::Object& lens = World.CreateObject("Main Camera", &holder.GetTransform());
    lens.AddComponent<engine::Camera>();
    CameraScript& camera = lens.AddComponent<CameraScript>();
    // The controller only answers for the finish stretch here: it never starts, so the course stays as laid.
    engine::Object& controller = World.CreateObject("GameScript");
    controller.AddComponent<CurrencyHelper>();
    controller.AddComponent<SkinHelper>();
    GameScript& game = controller.AddComponent<GameScript>();
    game.SetEnabled(false);
    game.FinishMode = true;
    States->ChangeState(GameState::FINISH);

    Lay(Element("Finish trunk", {{}}));
    MakeChisel(2.0f);
    while (BodyZ() < 8.0f) Hold(1);
    SpiralScrit* shaving = Chisel->CurrentSpiral.Get();
    ASSERT_NE(shaving, nullptr);
    EXPECT_EQ(shaving->GetTransform().LocalScale(), Vector3(1.0f));  // full width from the start

    Chisel->RequestMoveUp();
    EXPECT_FALSE(Chisel->CurrentSpiral);
    EXPECT_EQ(camera.Target.Get(), &shaving->GetObject());
    EXPECT_FLOAT_EQ(camera.SmoothTimeTracking, 0.5f);
    EXPECT_EQ(camera.Velocity2, Vector3(0.0f, 0.0f, Chisel->Speed));
    EXPECT_TRUE(Chisel->StopMoving);
    EXPECT_FALSE(Chisel->ChiselIsDown);

    const float stoppedAt = Chisel->GetTransform().Position().z;
    const float rigAt = rig.GetTransform().Position().z;
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(Chisel->GetTransform().Position().z, stoppedAt);
    EXPECT_GT(rig.GetTransform().Position().z, rigAt + 5.0f);  // after the flying shaving
    Hold(5);
    EXPECT_FALSE(Chisel->ChiselIsDown);  // a stopped chisel takes no presses
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ChiselPathsTest, testing::Values(c_FixedDt, c_FrameDt));

}  // namespace
}  // namespace chisel_testing
