#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context loaded through libepoxy.
//
//     auto window = Window::Create({});            // nullptr, with the reason logged, when there is no display
//     while (!window->ShouldQuit() && !world.QuitRequested()) {
//         window->PumpEvents(&input);               // pointer and keys to the input sink, lifecycle events out
//         world.Frame(dt);                          // the renderer draws in its Render hook
//         window->SwapBuffers();
//     }
//     world.Shutdown();                             // focus lost, pause, quit, in that order
//
// Pointer positions are in drawable pixels with the origin at the bottom-left. Closing the window or SIGTERM
// only makes ShouldQuit() true; no focus or pause event is forwarded after that, so the world's shutdown
// order is the only one components see.

#include "engine/core/Event.h"
#include "engine/platform/InputSink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;
union SDL_Event;

namespace engine {

// The context asked for: desktop OpenGL 3.3 core, or OpenGL ES 3.0 (what phones have; the shaders are written
// for both).
enum class GlApi { Core33, Es30 };

struct WindowOptions {
    int Width = 540;
    int Height = 960;
    bool Vsync = true;
    std::string Title = "Shavings";
    bool Resizable = true;
    // Hidden windows still render (tests and screenshot runs that should not pop up on a desktop).
    bool Visible = true;
    GlApi Api = GlApi::Core33;
};

class Window {
public:
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the system's queue: pointer and key events go to `input` (which may be null), focus, pause and
    // resize go to the events below, close requests to ShouldQuit().
    void PumpEvents(IInputSink* input);
    bool ShouldQuit() const;
    void RequestClose() { m_CloseRequested = true; }
    void SwapBuffers();

    // Drawable size in pixels (larger than the window's size on high-density screens).
    int Width() const { return m_DrawableWidth; }
    int Height() const { return m_DrawableHeight; }
    bool Focused() const { return m_Focused; }
    bool Minimized() const { return m_Minimized; }

    void SetVsync(bool on);
    bool Vsync() const { return m_Vsync; }
    void SetTitle(std::string_view title);
    // The GL implementation in use, for the start-up log ("llvmpipe ..." under a virtual display).
    const std::string& GlDescription() const { return m_GlDescription; }

    Event<bool> OnFocusChanged;   // focused
    Event<bool> OnPauseChanged;   // minimised counts as the application going to the background
    Event<int, int> OnResized;    // new drawable size in pixels

private:
    Window() = default;
    void HandleEvent(const SDL_Event& event, IInputSink* input);
    void HandleWindowEvent(const SDL_Event& event, IInputSink* input);
    void RefreshDrawableSize();
    void ReleasePointers(IInputSink* input);
    int FingerSlot(int64_t finger, bool assign);
    void ToPixels(float windowX, float windowY, float& x, float& y) const;

    static constexpr int c_MaxFingers = 10;

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    std::string m_GlDescription;
    int m_WindowWidth = 0;
    int m_WindowHeight = 0;
    int m_DrawableWidth = 0;
    int m_DrawableHeight = 0;
    bool m_Vsync = false;
    bool m_Focused = true;
    bool m_Minimized = false;
    bool m_CloseRequested = false;
    bool m_MouseDown = false;
    float m_MouseX = 0.0f;
    float m_MouseY = 0.0f;
    int64_t m_Fingers[c_MaxFingers] = {};
    bool m_FingerUsed[c_MaxFingers] = {};
    float m_FingerX[c_MaxFingers] = {};
    float m_FingerY[c_MaxFingers] = {};
};

}  // namespace engine
