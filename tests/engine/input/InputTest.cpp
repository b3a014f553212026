/*
 * Feeds pointer and key events into the input sink, by hand or from frame-numbered scripts, and
 * checks what game code reads after each stepped frame. Events wait until the next Step, which
 * applies them in order but lets a button or key change only once; a second change is held over to
 * the following frame. Moves in between collapse into the latest position. The script text and key
 * name tests need no world: they parse and, where needed, emit into a recorder.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::InputScript;
using engine::Key;
using engine::PointerAction;
using engine::Vector2;

class InputTest : public testing_support::WorldTest {
protected:
    // Input is reached through static calls, so state from an earlier test could leak into this
    // one. Reset therefore comes before Install ties input to this test's World.
    void SetUp() override {
        Input::Reset();
        Input::Install(World);
    }
    void TearDown() override { Input::Reset(); }

    engine::IInputSink& Sink() { return Input::Sink(); }

    // What game code sees, one letter per frame: D down this frame, H held, U up this frame, . nothing.
    std::string Phases(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            Step();
            // Down is asked first because the frame of a press reports both down and held; testing
            // held first would print H and hide the press.
            out += Input::PointerDown() ? 'D' : Input::PointerUp() ? 'U' : Input::PointerHeld() ? 'H' : '.';
        }
        return out;
    }
};

TEST_F(InputTest, ScriptedPressDragReleaseGivesEachPhaseOnItsFrame) {
    InputScript script;
    // The move covers 400 units in 4 frames after the press on frame 3, so y is 300, 400, 500 and
    // 600 on frames 4 to 7. Release gives no position and keeps the last one.
    script.Press(3, {100, 200}).Move(3, {100, 600}, 4).Release(9);
    Input::RunScript(std::move(script));

    struct Expected {
        bool Down, Held, Up;
        Vector2 Position;
    };
    const std::vector<Expected> frames = {
        {false, false, false, {0, 0}},     // 1
        {false, false, false, {0, 0}},     // 2
        {true, true, false, {100, 200}},   // 3: pressed
        {false, true, false, {100, 300}},  // 4..7: the drag, a quarter per frame
        {false, true, false, {100, 400}},  {false, true, false, {100, 500}},
        {false, true, false, {100, 600}},  {false, true, false, {100, 600}},  // 8
        {false, false, true, {100, 600}},                                     // 9: released
        {false, false, false, {100, 600}},                                    // 10
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        Step();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(Input::PointerDown(), frames[i].Down);
        EXPECT_EQ(Input::PointerHeld(), frames[i].Held);
        EXPECT_EQ(Input::PointerUp(), frames[i].Up);
        EXPECT_EQ(Input::PointerPosition(), frames[i].Position);
    }
    EXPECT_FALSE(Input::ScriptRunning());
}

TEST_F(InputTest, DeltaIsMovementSinceLastFrameAndZeroOnThePressFrame) {
    Sink().OnPointer(PointerAction::Move, 500, 500, 0);  // hovering far away
    Step();
    // Measured from the hover at (500, 500), this press would read as a jump of (-490, -480); a
    // press starts its own movement instead.
    Sink().OnPointer(PointerAction::Down, 10, 20, 0);
    Step();
    EXPECT_EQ(Input::PointerDelta(), Vector2(0, 0));
    // Both moves fall in one frame, so the delta runs from the press to the last one: (16, 50) -
    // (10, 20) = (6, 30).
    Sink().OnPointer(PointerAction::Move, 15, 40, 0);
    Sink().OnPointer(PointerAction::Move, 16, 50, 0);
    Step();
    EXPECT_EQ(Input::PointerDelta(), Vector2(6, 30));
    Step();
    EXPECT_EQ(Input::PointerDelta(), Vector2(0, 0));
}

TEST_F(InputTest, TapBetweenTwoFramesIsNeverLost) {
    Step();
    Sink().OnPointer(PointerAction::Down, 50, 60, 0);
    Sink().OnPointer(PointerAction::Up, 50, 60, 0);
    // Both events were queued before the first of these steps, yet the up waits a frame so that
    // game code can see the press.
    EXPECT_EQ(Phases(3), "DU.");

    // Two full taps inside one frame become two presses on consecutive frames.
    Sink().OnPointer(PointerAction::Down, 1, 1, 0);
    Sink().OnPointer(PointerAction::Up, 1, 1, 0);
    Sink().OnPointer(PointerAction::Down, 2, 2, 0);
    Sink().OnPointer(PointerAction::Up, 2, 2, 0);
    EXPECT_EQ(Phases(5), "DUDU.");
    EXPECT_EQ(Input::PointerPosition(), Vector2(2, 2));

    // A scripted tap puts down and up in the same frame too.
    Input::RunScript(InputScript().Tap(2, {7, 8}));
    EXPECT_EQ(Phases(4), ".DU.");
}

TEST_F(InputTest, PrimaryPointerIgnoresOtherFingersUntilItLifts) {
    Sink().OnPointer(PointerAction::Down, 10, 10, 1);
    Step();
    // Pointer 1 pressed first and leads, so the events of pointer 2 must not start a press or move
    // the position to (95, 95).
    Sink().OnPointer(PointerAction::Down, 90, 90, 2);  // second finger
    Sink().OnPointer(PointerAction::Move, 95, 95, 2);
    Sink().OnPointer(PointerAction::Move, 12, 14, 1);
    Step();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vector2(12, 14));
    // Lifting a finger that does not lead must leave the press held.
    Sink().OnPointer(PointerAction::Up, 95, 95, 2);
    Step();
    EXPECT_TRUE(Input::PointerHeld());
    Sink().OnPointer(PointerAction::Up, 12, 14, 1);
    Step();
    EXPECT_TRUE(Input::PointerUp());
    Sink().OnPointer(PointerAction::Down, 30, 30, 2);  // the other finger may lead the next press
    Step();
    EXPECT_TRUE(Input::PointerDown());
}

TEST_F(InputTest, KeysChangeOncePerFrameAndIgnoreRepeats) {
    const int j = static_cast<int>(Key::J);
    const int f3 = static_cast<int>(Key::F3);
    Sink().OnKey(j, true);
    Sink().OnKey(j, true);  // repeat
    Sink().OnKey(f3, true);
    Step();
    EXPECT_TRUE(Input::KeyDown(Key::J));
    EXPECT_TRUE(Input::KeyHeld(Key::J));
    EXPECT_TRUE(Input::KeyDown(Key::F3));
    EXPECT_FALSE(Input::KeyDown(Key::C));
    Step();
    EXPECT_FALSE(Input::KeyDown(Key::J));
    EXPECT_TRUE(Input::KeyHeld(Key::J));
    // The key goes up and down again before one step: the up shows on that frame and the down on
    // the next, so the release is not swallowed.
    Sink().OnKey(j, false);
    Sink().OnKey(j, true);
    Step();
    EXPECT_TRUE(Input::KeyUp(Key::J));
    EXPECT_FALSE(Input::KeyHeld(Key::J));
    Step();
    EXPECT_TRUE(Input::KeyDown(Key::J));
    Sink().OnKey(12345, true);  // a code no key has: ignored, not a crash
    Sink().OnKey(-7, true);
    // Nothing is expected afterwards; getting through this step with the unknown codes queued is
    // the check.
    Step();
}

TEST_F(InputTest, UiCaptureHidesThePressFromTheGameUntilTheNextPress) {
    Sink().OnPointer(PointerAction::Down, 40, 40, 0);
    Step();
    // The capture is set after the step that saw the press, and it still hides that press.
    // Input::System() reads the state beneath the filter, which is why the two answers differ.
    Input::SetPointerCapturedByUi(true);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::System().PointerDown());  // the UI still sees it
    Sink().OnPointer(PointerAction::Move, 60, 40, 0);
    Step();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerDelta(), Vector2(0, 0));
    Sink().OnPointer(PointerAction::Up, 60, 40, 0);
    Step();
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_TRUE(Input::System().PointerUp());
    // Nobody lifts the capture by hand; the next press clears it.
    Sink().OnPointer(PointerAction::Down, 70, 70, 0);
    Step();
    EXPECT_TRUE(Input::PointerDown());
}

TEST_F(InputTest, LosingFocusReleasesWhatIsHeld) {
    Sink().OnPointer(PointerAction::Down, 5, 5, 0);
    Sink().OnKey(static_cast<int>(Key::Space), true);
    Step();
    // No up event is sent for the pointer or the key, so the releases seen after the next step
    // come from the loss of focus alone.
    World.SendFocus(false);
    Step();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_TRUE(Input::KeyUp(Key::Space));
}

TEST_F(InputTest, InstallingTwiceStillAppliesEventsOncePerFrame) {
    Input::Install(World);
    // If the second Install applied input twice per step, the down and the up would both be used
    // up in one Step: PointerDown would be false and the frame number 2.
    Sink().OnPointer(PointerAction::Down, 1, 1, 0);
    Sink().OnPointer(PointerAction::Up, 1, 1, 0);
    Step();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::System().FrameNumber(), 1u);
}

TEST_F(InputTest, ManyMovesBetweenFramesMergeIntoTheLatest) {
    Sink().OnPointer(PointerAction::Down, 0, 0, 0);
    // A float holds whole numbers of this size exactly, so the final position can be compared for
    // equality.
    for (int i = 1; i <= 100000; ++i) Sink().OnPointer(PointerAction::Move, static_cast<float>(i), 0, 0);
    Sink().OnPointer(PointerAction::Up, 100000, 0, 0);
    EXPECT_EQ(Phases(2), "DU");
    EXPECT_EQ(Input::PointerPosition(), Vector2(100000, 0));
}

TEST(InputScriptText, ParsesEveryStep) {
    const auto script = InputScript::Parse(R"(
        # demo
        at 2 press 10 20
        at 2 drag 10 60 over 2   # arrives at frame 4
        at 5 release
        at 6 tap 1.5 2.5
        at 7 key escape press
        at 8 move 3 4
        at 9 release 5 6
    )");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->LastFrame(), 9u);

    struct Recorder : engine::IInputSink {
        std::vector<std::string> Log;
        void OnPointer(PointerAction action, float x, float y, int id) override {
            // The cast indexes this table, so its order has to follow the values of PointerAction:
            // 0 down, 1 up, 2 move.
            const char* names[] = {"down", "up", "move"};
            Log.push_back(fmt::format("{} {} {}", names[static_cast<int>(action)], x, y));
        }
        void OnKey(int code, bool down) override { Log.push_back(fmt::format("key {} {}", code, down)); }
    } recorder;
    // Emit advances the script's own state, so it runs on a copy that is not const.
    InputScript s = *script;
    for (uint64_t frame = 1; frame <= 9; ++frame) {
        s.Emit(frame, recorder);
        recorder.Log.push_back("|");
    }
    // Each bar ends a frame, so the empty frame 1 is a lone bar. The drag from y 20 to 60 over 2
    // gives 40 on frame 3 and 60 on frame 4. A release with a position emits a move first; one
    // without lifts at the last point.
    const std::vector<std::string> expected = {
        "|", "down 10 20",   "|",          "move 10 40", "|",           "move 10 60",   "|", "up 10 60",
        "|", "down 1.5 2.5", "up 1.5 2.5", "|",          "key 27 true", "key 27 false", "|", "move 3 4",
        "|", "move 5 6",     "up 5 6",     "|"};
    EXPECT_EQ(recorder.Log, expected);
    EXPECT_TRUE(s.Finished());
}

TEST(InputScriptText, RejectsBadLinesNamingTheLine) {
    const char* bad[] = {
        "at x press 1 2",
        "press 1 2",
        "at 3 press 1",
        "at 3 press 1 nan",
        "at 3 fly 1 2",
        "at 3 key Hyper down",
        "at 3 key A sideways",
        "at 3 move 1 2 over -4",
        "at 99999999999 press 1 2",
        "at 3 move 1 2 over 100001",
    };
    for (const char* line : bad) {
        engine::LogCapture capture;
        EXPECT_FALSE(InputScript::Parse(std::string("# header\n") + line, "demo.txt")) << line;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "demo.txt:2")) << line;
    }
    EXPECT_FALSE(Input::RunScript("/nonexistent/script.txt"));
}

TEST(KeyNames, RoundTripAndAcceptEitherCase) {
    for (Key key : {Key::A, Key::Z, Key::Digit7, Key::Space, Key::Escape, Key::F12, Key::Left, Key::RightShift})
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    EXPECT_EQ(engine::KeyFromName("j"), Key::J);
    EXPECT_EQ(engine::KeyFromName("ESCAPE"), Key::Escape);
    EXPECT_EQ(engine::KeyFromName("enter"), Key::Return);
    EXPECT_EQ(engine::KeyFromName("7"), Key::Digit7);
    EXPECT_FALSE(engine::KeyFromName("Hyper"));
    EXPECT_EQ(static_cast<int>(Key::Escape), 27);  // the platform's numbering
    // Letter keys carry the code of the lowercase character, although names are accepted in either
    // case.
    EXPECT_EQ(static_cast<int>(Key::J), 'j');
}

}  // namespace
