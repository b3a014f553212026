// The window against a real display (Xvfb in CI); without one these tests skip, except the one that checks
// the failure itself.

#include "engine/core/Log.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "tests/engine/platform/DisplayTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <vector>

namespace {

using namespace engine;

// One OnPointer call as it arrived, kept whole so a test can compare action, position and id after
// pumping.
struct PointerEvent {
    PointerAction Action;
    float X, Y;
    int Id;
};

// Stores the calls in arrival order instead of reacting to them, so a test pushes its events,
// pumps once and then checks the whole sequence.
class RecordingSink : public IInputSink {
public:
    void OnPointer(PointerAction action, float x, float y, int id) override { Pointers.push_back({action, x, y, id}); }
    void OnKey(int code, bool down) override { Keys.emplace_back(code, down); }
    std::vector<PointerEvent> Pointers;
    std::vector<std::pair<int, bool>> Keys;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        WindowOptions options;
        options.Width = 100;
        options.Height = 200;
        options.Visible = false;
        testing_support::CheckLeaksBeforeTheDisplayDriver();
        m_Window = Window::Create(options);
        // This check has to come before the skip below: with the variable set, a missing context
        // must fail the run instead of passing unnoticed as a skipped test.
        if (!m_Window && std::getenv("SHAVINGS_REQUIRE_GL")) FAIL() << "no OpenGL 3.3 context on this display";
        if (!m_Window) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        m_Window->PumpEvents(nullptr);  // whatever the system sent at creation
        // Connected only after the first pump, so focus changes caused by creating the window
        // don't end up in Focus.
        m_Focus = m_Window->OnFocusChanged.Connect([this](bool focused) { Focus.push_back(focused); });
    }

    // SDL copies the event into its queue, so passing the address of the by-value parameter is
    // fine. Nothing reaches the window until PumpEvents.
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    // Coordinates are SDL's, counted from the top-left corner; the window turns y over while
    // pumping. A nonzero which lets a test pose as another mouse device.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }

    std::unique_ptr<Window> m_Window;
    // Members are destroyed in reverse order, so the connection goes before the window whose
    // signal it is attached to.
    Connection m_Focus;
    std::vector<bool> Focus;
    RecordingSink Sink;
};

TEST_F(WindowTest, PortraitSizeReachesTheDisplay) {
    EXPECT_EQ(m_Window->Width(), 100);
    EXPECT_EQ(m_Window->Height(), 200);
    EXPECT_EQ(Display::Width(), 100);
    EXPECT_EQ(Display::Height(), 200);
}

TEST_F(WindowTest, MouseIsTheFingerWithTheOriginAtTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 0;
    Push(move);
    Mouse(SDL_MOUSEBUTTONUP, 30, 199);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch: dropped
    m_Window->PumpEvents(&Sink);
    // Four events were pushed, but the one carrying SDL_TOUCH_MOUSEID must not arrive: a touch
    // would otherwise count twice, once as a finger and once as the mouse.
    ASSERT_EQ(Sink.Pointers.size(), 3u);
    EXPECT_EQ(Sink.Pointers[0].Action, PointerAction::Down);
    EXPECT_FLOAT_EQ(Sink.Pointers[0].X, 10.0f);
    // Rows run from 0 to 199 in a window 200 high, so SDL's row 20 becomes 199 - 20 = 179.
    EXPECT_FLOAT_EQ(Sink.Pointers[0].Y, 179.0f);
    EXPECT_EQ(Sink.Pointers[0].Id, 0);
    EXPECT_EQ(Sink.Pointers[1].Action, PointerAction::Move);
    EXPECT_FLOAT_EQ(Sink.Pointers[1].Y, 199.0f);  // top row
    EXPECT_EQ(Sink.Pointers[2].Action, PointerAction::Up);
    EXPECT_FLOAT_EQ(Sink.Pointers[2].Y, 0.0f);  // bottom row
}

TEST_F(WindowTest, TouchesGetSmallIdsAndKeysSkipRepeats) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    // A large id on purpose: SDL's finger ids can be any number, and the sink must see a small one
    // in its place.
    finger.tfinger.fingerId = 987654;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    finger.type = SDL_FINGERUP;
    Push(finger);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_r;
    Push(key);
    // SDL marks the key-downs of a held key with a nonzero repeat; this one must not reach the
    // sink.
    key.key.repeat = 1;
    Push(key);
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    Push(key);
    m_Window->PumpEvents(&Sink);
    ASSERT_EQ(Sink.Pointers.size(), 2u);
    // The mouse reports as 0, so the first finger gets 1 and the two can't be confused.
    EXPECT_EQ(Sink.Pointers[0].Id, 1);
    // Touch positions are fractions of the window, scaled to the last pixel and not to the size:
    // 0.5 * 99 = 49.5, and for y 199 - 0.25 * 199 = 149.25.
    EXPECT_FLOAT_EQ(Sink.Pointers[0].X, 49.5f);
    EXPECT_FLOAT_EQ(Sink.Pointers[0].Y, 149.25f);
    EXPECT_EQ(Sink.Pointers[1].Action, PointerAction::Up);
    // SDL's key codes for letters are their lower-case ASCII values, hence 'r'.
    EXPECT_EQ(Sink.Keys, (std::vector<std::pair<int, bool>>{{'r', true}, {'r', false}}));
}

TEST_F(WindowTest, LosingFocusReleasesTheHeldFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // reported once
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    m_Window->PumpEvents(&Sink);
    // No button-up was pushed: the second entry is the release the window makes up on losing
    // focus. Without it the game would hold a finger that never lifts. The second focus loss adds
    // no further release.
    ASSERT_EQ(Sink.Pointers.size(), 2u);
    EXPECT_EQ(Sink.Pointers[1].Action, PointerAction::Up);
    EXPECT_EQ(Focus, (std::vector<bool>{false, true}));
}

TEST_F(WindowTest, CloseOrTerminationAsksToQuitAndSilencesLaterLifecycleEvents) {
    EXPECT_FALSE(m_Window->ShouldQuit());
    // The close has to be queued before the focus loss, since only lifecycle events that follow it
    // are silenced. All three steps happen within one pump.
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // the world's shutdown sends focus lost, in its order
    m_Window->PumpEvents(&Sink);
    EXPECT_TRUE(m_Window->ShouldQuit());
    EXPECT_TRUE(Focus.empty());
}

TEST_F(WindowTest, SigtermClosesTheWindowToo) {
    // raise returns only after the signal has been handled, so the request is already pending when
    // the pump starts. A handler must be in place by now, as the default action of SIGTERM ends
    // the process.
    std::raise(SIGTERM);
    m_Window->PumpEvents(&Sink);
    EXPECT_TRUE(m_Window->ShouldQuit());
}

// A plain TEST, because the fixture would skip without a display. The variables are removed for
// the whole process and not restored, so a WindowTest case run after this one would skip itself.
TEST(WindowWithoutDisplayTest, CreateReturnsNullWithTheReason) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    LogCapture log;
    EXPECT_EQ(Window::Create({}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no display"));
}

}  // namespace
