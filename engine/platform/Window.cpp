/*
 * Opens an SDL window with an OpenGL context and turns SDL events into pointer and key calls,
 * resize, focus and pause notices, and a quit request. Create returns either a complete window or
 * null, and the destructor undoes however much was built. PumpEvents drains the queue through
 * HandleEvent, which hands window events to HandleWindowEvent. Mouse and finger positions become
 * drawable pixels counted from the bottom, using the sizes RefreshDrawableSize last stored. Held
 * pointers are remembered so that losing focus can release them.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

constexpr int c_MinimumSide = 64;
constexpr int c_MaximumSide = 16384;

// Both limits are accepted. A side outside them becomes the fallback, not the nearest limit: 20000
// gives the default side, not 16384.
int SaneSide(int requested, int fallback, const char* what) {
    if (requested >= c_MinimumSide && requested <= c_MaximumSide) return requested;
    Log::Warning("Window: {} {} is out of range {}..{}; using {}", what, requested, c_MinimumSide, c_MaximumSide,
                 fallback);
    return fallback;
}

}  // namespace

// Returns null on failure, so the caller must be ready to run without a window. The hints come
// before the video subsystem starts, and the GL attributes before the window is made, because SDL
// reads them at those points.
std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // Our own handler turns SIGTERM into a quit request for windowed and headless runs alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touch screens report touches; the mouse events SDL would synthesise from them are dropped below anyway.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    QuitSignal::Install();

    // Without a display SDL falls back to drivers that show nothing. Use them only when asked for by name
    // (SDL_VIDEODRIVER=offscreen renders screenshots with no X server at all). A display server that many
    // clients reach at once (tests in parallel on one virtual display) can refuse a connection for a moment,
    // so a named display is tried a few times before the game settles for no window.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    constexpr int c_DisplayAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("Window: no display ({}); running without a window", SDL_GetError());
            return nullptr;
        }
        const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // Leaves the loop with a driver that shows something, or with a hidden one whose exact
        // name was requested.
        if (!(driver == "offscreen" || driver == "dummy") || (requested && driver == requested)) break;
        // Shut down before the next try, so SDL chooses its driver afresh and the successful start
        // is matched by one quit in the destructor.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!displayNamed || attempt == c_DisplayAttempts) {
            Log::Error("Window: no display (only SDL's '{}' video driver is available); running without a window",
                       driver);
            return nullptr;
        }
        Log::Warning("Window: the display refused a connection; trying again");
        // Waits 200, 400 and then 800 ms; the fourth failure gives up above, so the delays add up
        // to 1.4 s at most.
        SDL_Delay(100u << attempt);
    }

    const int width = SaneSide(options.Width, WindowOptions{}.Width, "width");
    const int height = SaneSide(options.Height, WindowOptions{}.Height, "height");

    const bool es = options.Api == GlApi::Es30;
    // Asks for ES 3.0 or desktop 3.3 core. These are requests to the driver, so the version
    // actually obtained is checked once the context exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, es ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    // From here on an early return destroys this object, and its destructor also ends the video
    // subsystem started above.
    std::unique_ptr<Window> window(new Window());
    window->m_Window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, flags);
    if (!window->m_Window) {
        Log::Error("Window: cannot create a {}x{} OpenGL window ({}); running without a window", width, height,
                   SDL_GetError());
        return nullptr;  // the destructor releases the video subsystem
    }
    const char* api = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    window->m_Context = SDL_GL_CreateContext(window->m_Window);
    if (!window->m_Context) {
        Log::Error("Window: no {} context ({}); running without a window", api, SDL_GetError());
        return nullptr;  // the destructor releases the window and the video subsystem
    }
    // epoxy packs the version as major * 10 + minor, so 33 means 3.3. The query needs a current
    // context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < (es ? 30 : 33)) {
        Log::Error("Window: GL {}.{} is older than {}; running without a window", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10, api);
        return nullptr;
    }

    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString can return null on an error, hence the question marks.
    window->m_GlDescription = fmt::format("{} / {} / {}", vendor ? vendor : "?", renderer ? renderer : "?",
                                          version ? version : "?");
    window->SetVsync(options.Vsync);
    // Fills in the sizes before the window is handed out, so Display and ToPixels do not depend on
    // a first resize event.
    window->RefreshDrawableSize();
    Log::Info("Window: {}x{} pixels, OpenGL {}", window->m_DrawableWidth, window->m_DrawableHeight,
              window->m_GlDescription);
    return window;
}

// Releases in reverse order of creation. The null checks cover a Create that stopped before the
// window or the context was made.
Window::~Window() {
    if (m_Context) SDL_GL_DeleteContext(m_Context);
    if (m_Window) SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Joins close events from SDL with the signal flag, so a SIGTERM counts without any event being
// pumped.
bool Window::ShouldQuit() const { return m_CloseRequested || QuitSignal::Requested(); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(m_Window); }

void Window::SetVsync(bool on) {
    // SDL_GL_SetSwapInterval returns 0 on success, so m_Vsync records what the driver accepted
    // rather than what was asked for.
    m_Vsync = on && SDL_GL_SetSwapInterval(1) == 0;
    if (!on) SDL_GL_SetSwapInterval(0);
    if (on && !m_Vsync) Log::Debug("Window: vsync is not available ({})", SDL_GetError());
}

// A string_view need not end in a zero byte, so it is copied into a string for SDL.
void Window::SetTitle(std::string_view title) { SDL_SetWindowTitle(m_Window, std::string(title).c_str()); }

// Window units and drawable pixels can differ on a high-DPI screen, so both are kept. Raising them
// to at least 1 protects the divisions in ToPixels, for instance if a size is reported as 0.
void Window::RefreshDrawableSize() {
    SDL_GetWindowSize(m_Window, &m_WindowWidth, &m_WindowHeight);
    SDL_GL_GetDrawableSize(m_Window, &m_DrawableWidth, &m_DrawableHeight);
    m_WindowWidth = std::max(m_WindowWidth, 1);
    m_WindowHeight = std::max(m_WindowHeight, 1);
    m_DrawableWidth = std::max(m_DrawableWidth, 1);
    m_DrawableHeight = std::max(m_DrawableHeight, 1);
    Display::SetSize(m_DrawableWidth, m_DrawableHeight);
}

// Scales window units to pixels and flips y. With a 540x960 window and a 1080x1920 drawable, (270,
// 480) becomes (540, 959), and windowY 0 becomes the top row, 1919.
void Window::ToPixels(float windowX, float windowY, float& x, float& y) const {
    const float sx = static_cast<float>(m_DrawableWidth) / static_cast<float>(m_WindowWidth);
    const float sy = static_cast<float>(m_DrawableHeight) / static_cast<float>(m_WindowHeight);
    x = windowX * sx;
    y = static_cast<float>(m_DrawableHeight - 1) - windowY * sy;
}

// Handles all events waiting now without blocking. A null input skips the forwarding, but button,
// finger, size and close state are still updated.
void Window::PumpEvents(IInputSink* input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, input);
}

void Window::HandleEvent(const SDL_Event& event, IInputSink* input) {
    switch (event.type) {
        case SDL_QUIT:
            m_CloseRequested = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event, input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them would count every touch twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Drops a repeated state, such as the real release of a button that ReleasePointers
            // has already let go.
            if (down == m_MouseDown) break;
            m_MouseDown = down;
            ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), m_MouseX, m_MouseY);
            if (input) input->OnPointer(down ? PointerAction::Down : PointerAction::Up, m_MouseX, m_MouseY, 0);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // The position is stored even without an input, since ReleasePointers reports its
            // release there.
            ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), m_MouseX, m_MouseY);
            if (input) input->OnPointer(PointerAction::Move, m_MouseX, m_MouseY, 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const bool down = event.type == SDL_FINGERDOWN;
            // Just a finger going down may claim a slot; motion and release must find an existing
            // one.
            const int slot = FingerSlot(event.tfinger.fingerId, down);
            if (slot < 0) break;  // more fingers than we track, or a finger we never saw go down
            // SDL gives touch positions as fractions from 0 to 1 with y downwards. On a drawable
            // 1920 high, y 0 becomes 1919 and y 1 becomes 0.
            const float x = event.tfinger.x * static_cast<float>(m_DrawableWidth - 1);
            const float y = (1.0f - event.tfinger.y) * static_cast<float>(m_DrawableHeight - 1);
            m_FingerX[slot] = x;
            m_FingerY[slot] = y;
            PointerAction action = PointerAction::Move;
            if (down) action = PointerAction::Down;
            if (event.type == SDL_FINGERUP) {
                action = PointerAction::Up;
                // Frees the slot for the next finger; the local slot number is still valid for the
                // call below.
                m_FingerUsed[slot] = false;
            }
            // Shifted by one because id 0 belongs to the mouse.
            if (input) input->OnPointer(action, x, y, slot + 1);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) break;
            if (input) input->OnKey(static_cast<int>(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

void Window::HandleWindowEvent(const SDL_Event& event, IInputSink* input) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_CloseRequested = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Comes before the event, so listeners that read Display already see the new size.
            RefreshDrawableSize();
            OnResized.Raise(m_DrawableWidth, m_DrawableHeight);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // A held button whose release goes to another window would otherwise stay held for ever.
            if (!focused) ReleasePointers(input);
            // Ignores repeats, and stays quiet once a quit is pending, so closing the window does
            // not also raise a focus change from here. The pointers above are released in either
            // case.
            if (focused == m_Focused || ShouldQuit()) break;
            m_Focused = focused;
            OnFocusChanged.Raise(focused);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
            const bool minimized = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
            // Same rule as for focus: a notice goes out on a real change, and none once a quit is
            // pending.
            if (minimized == m_Minimized || ShouldQuit()) break;
            m_Minimized = minimized;
            OnPauseChanged.Raise(minimized);
            break;
        }
        default:
            break;
    }
}

// Sends an Up at the last known position of each held pointer. The flags are cleared as well, so a
// late real release finds nothing held and is not reported twice; a finger still moving is ignored
// until it goes down again.
void Window::ReleasePointers(IInputSink* input) {
    if (m_MouseDown) {
        m_MouseDown = false;
        if (input) input->OnPointer(PointerAction::Up, m_MouseX, m_MouseY, 0);
    }
    for (int i = 0; i < c_MaxFingers; ++i) {
        if (!m_FingerUsed[i]) continue;
        m_FingerUsed[i] = false;
        if (input) input->OnPointer(PointerAction::Up, m_FingerX[i], m_FingerY[i], i + 1);
    }
}

// Maps SDL's arbitrary finger ids to small indices, or returns -1. The search for a known finger
// runs first, so one finger cannot take two slots. A new finger gets the lowest free slot: if
// fingers hold 0 and 1 and the first lifts, the next one down takes 0 and is reported as id 1.
int Window::FingerSlot(int64_t finger, bool assign) {
    for (int i = 0; i < c_MaxFingers; ++i) {
        if (m_FingerUsed[i] && m_Fingers[i] == finger) return i;
    }
    if (!assign) return -1;
    for (int i = 0; i < c_MaxFingers; ++i) {
        if (m_FingerUsed[i]) continue;
        m_FingerUsed[i] = true;
        m_Fingers[i] = finger;
        return i;
    }
    return -1;
}

}  // namespace engine
