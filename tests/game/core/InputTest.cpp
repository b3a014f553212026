/*
 * Plays scripted touches frame by frame and checks what the touch phases, the controllers and the
 * joystick make of them. A script is handed to engine::Input first and Step then advances the
 * world, so a frame number in a script matches a step of the test. The controller test does
 * without a script and raises the tap event by hand. The joystick tests set the game state before
 * stepping, because steering and swipes are expected only in PLAY. The screen size and the static
 * input state are set by the shared fixture before it makes its first component.
 */
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Display.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Input/ControllerManager.h"
#include "game/core/Input/InputManager.h"
#include "game/core/Input/JoystickScript.h"
#include "tests/game/core/GameTestSupport.h"

#include <string>
#include <vector>

namespace {

using engine::Vector2;
using game_testing::GameTest;

class InputTest : public GameTest {
protected:
    InputTest() {
        // The expected steering divides by the 960 pixel height, so the size is fixed here.
        engine::Display::SetSize(540, 960);
        engine::Input::Reset();
        engine::Input::Install(World);
        States = &Make<GameStateManager>("States");
    }
    // Runs before the base fixture shuts the world down, so the static input state is cleared
    // while the objects still exist.
    ~InputTest() override { engine::Input::Reset(); }

    GameStateManager* States = nullptr;
};

// ---- Touch phases and controllers ----

TEST_F(InputTest, ATapGoesThroughPressHoldAndRelease) {
    InputManager& input = Make<InputManager>("Input");
    std::vector<std::string> phases;
    std::vector<engine::Connection> listeners;
    for (auto [type, name] : {std::pair{ControlInputType::TAP_ENTER, "enter"}, {ControlInputType::TAP_STAY, "stay"},
                              {ControlInputType::TAP_EXIT, "exit"}})
        listeners.push_back(input.Input(type).OnControlTriggered.Connect([&phases, name](Vector2) { phases.push_back(name); }));

    engine::Input::RunScript(engine::InputScript().Press(2, {100, 200}).Release(4));
    Step(6);
    EXPECT_EQ(phases, (std::vector<std::string>{"enter", "stay", "stay", "exit"}));

    input.AllowAllInput(false);
    phases.clear();
    // A whole tap is played while input is refused: not even its exit may come through.
    engine::Input::RunScript(engine::InputScript().Tap(1, {100, 200}));
    Step(4);
    EXPECT_TRUE(phases.empty());
}

TEST_F(InputTest, ActivatingAControllerDetachesTheOthersAndNeverAttachesTwice) {
    InputManager& input = Make<InputManager>("Input");
    ControllerManager& controllers = Make<ControllerManager>("Controllers");
    int standard = 0;
    int moveUp = 0;
    controllers.Controllers["Standard"] = std::make_unique<Controller>(
        std::map<ControlInputType, Controller::Handler>{{ControlInputType::TAP_ENTER, [&](const Vector2&) { ++standard; }}});
    controllers.Controllers["AB_MoveUp"] = std::make_unique<Controller>(
        std::map<ControlInputType, Controller::Handler>{{ControlInputType::TAP_ENTER, [&](const Vector2&) { ++moveUp; }}});
    // Raising the event directly needs no frame, so the counters show only which controllers are
    // attached at that moment.
    auto press = [&] { input.Input(ControlInputType::TAP_ENTER).OnControlTriggered.Raise({1, 1}); };

    controllers.ActivateController("Standard");
    // If the second activation attached the handler again, the single press below would count 2.
    controllers.ActivateController("Standard");
    press();
    EXPECT_EQ(standard, 1);

    controllers.ActivateController("AB_MoveUp");
    press();
    EXPECT_EQ(standard, 1);
    EXPECT_EQ(moveUp, 1);
    EXPECT_EQ(controllers.ActiveControllerKey, "AB_MoveUp");

    // An unknown key still detaches the old controller, so moveUp stays at 1. The key and the
    // pointer keep naming that controller, which is why IsActive has to be read as well.
    controllers.ActivateController("Nothing");
    press();
    EXPECT_EQ(moveUp, 1);
    EXPECT_EQ(controllers.ActiveControllerKey, "AB_MoveUp");
    EXPECT_FALSE(controllers.ActiveController->IsActive);
}

// ---- Joystick ----

class JoystickTest : public InputTest {
protected:
    JoystickTest() {
        Joystick = &Make<JoystickScript>("Joystick");
        Joystick->AmplitudeFactor = 25.0f;
        Joystick->ValueForSwipe = 0.1f;
        for (auto [event, name] : {std::pair{&Joystick->SwipeRight, "right"}, {&Joystick->SwipeLeft, "left"},
                                   {&Joystick->SwipeUp, "up"}, {&Joystick->SwipeDown, "down"}})
            m_Listeners.push_back(event->Connect([this, name] { Swipes.push_back(name); }));
    }

    // One frame at a time, keeping the steering vector of each frame.
    std::vector<Vector2> Run(int frames) {
        // Entry i is read after step i + 1, so a press scripted for frame 2 shows up in entry 1.
        std::vector<Vector2> steering;
        for (int i = 0; i < frames; ++i) {
            Step();
            steering.push_back(Joystick->GetJoystick());
        }
        return steering;
    }

    JoystickScript* Joystick = nullptr;
    std::vector<std::string> Swipes;

private:
    // Declared after Swipes, so the connections are destroyed before the vector their handlers
    // write to.
    std::vector<engine::Connection> m_Listeners;
};

TEST_F(JoystickTest, SteersByTheFingersMotionFromTheSecondFrameOfAPress) {
    States->ChangeState(GameState::PLAY);
    // 480 pixels in 5 frames is 96 a frame, over frames 3 to 7, which are entries 2 to 6. The
    // expected steering is 96 * 0.02 / 960 * 25 = 0.05.
    engine::Input::RunScript(engine::InputScript().Press(2, {270, 480}).Move(2, {270 + 96 * 5, 480}, 5).Release(9));
    const std::vector<Vector2> steering = Run(10);
    EXPECT_EQ(steering[1], Vector2(0.0f));  // the press frame
    // 96 pixels a frame on a 960 pixel screen, at 0.02 s a frame, times the amplitude factor.
    EXPECT_NEAR(steering[2].x, 96.0f * c_Dt / 960.0f * 25.0f, 1e-5f);
    EXPECT_EQ(steering[2].y, 0.0f);
    EXPECT_EQ(steering[8], Vector2(0.0f));  // the finger stopped
    EXPECT_EQ(JoystickScript::Instance(), Joystick);
}

TEST_F(JoystickTest, ADragFiresEachDirectionOnceUntilTheFingerLifts) {
    States->ChangeState(GameState::PLAY);
    engine::Input::RunScript(engine::InputScript()
                                 .Press(2, {100, 480})
                                 .Move(2, {100 + 96 * 10, 480}, 10)    // right, frames 3..12
                                 .Move(13, {100, 480}, 10)             // back left, frames 14..23
                                 .Release(25)
                                 .Press(30, {100, 480})
                                 .Move(30, {100 + 96 * 5, 480}, 5)     // right again after lifting
                                 .Release(37));
    Run(40);
    EXPECT_EQ(Swipes, (std::vector<std::string>{"right", "left", "right"}));
}

TEST_F(JoystickTest, VerticalDragsSwipeUpAndDown) {
    States->ChangeState(GameState::PLAY);
    // Both drags belong to one press and cover 600 pixels in 5 frames, 120 a frame. Growing y
    // counts as up.
    engine::Input::RunScript(
        engine::InputScript().Press(2, {270, 100}).Move(2, {270, 700}, 5).Move(8, {270, 100}, 5).Release(15));
    Run(16);
    EXPECT_EQ(Swipes, (std::vector<std::string>{"up", "down"}));
}

TEST_F(JoystickTest, OutsidePlayNothingSteersOrSwipes) {
    States->ChangeState(GameState::IDLE);
    engine::Input::RunScript(engine::InputScript().Press(2, {100, 480}).Move(2, {1000, 480}, 5).Release(9));
    for (const Vector2& v : Run(10)) EXPECT_EQ(v, Vector2(0.0f));
    EXPECT_TRUE(Swipes.empty());
}

TEST_F(JoystickTest, SlowDragsDoNotSwipe) {
    States->ChangeState(GameState::PLAY);
    // 40 pixels over 10 frames is 4 a frame, against 96 a frame in the drags that do swipe.
    engine::Input::RunScript(engine::InputScript().Press(2, {100, 480}).Move(2, {140, 480}, 10).Release(14));
    Run(15);
    EXPECT_TRUE(Swipes.empty());
}

}  // namespace
