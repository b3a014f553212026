/*
 * Connects a platform window to the frame loop: events are pumped into the input sink, and focus
 * and pause changes are forwarded to the attached world. Create must succeed before there is a
 * host, and Attach must be called before the world hears anything.
 */
#include "app/WindowHost.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/Window.h"

namespace app {

std::unique_ptr<WindowHost> WindowHost::Create(const engine::WindowOptions& options) {
    std::unique_ptr<engine::Window> window = engine::Window::Create(options);
    if (!window) return nullptr;
    return std::unique_ptr<WindowHost>(new WindowHost(std::move(window)));
}

WindowHost::WindowHost(std::unique_ptr<engine::Window> window) : m_Window(std::move(window)) {}

WindowHost::~WindowHost() = default;

void WindowHost::Attach(engine::World& world) {
    // The world is captured by reference, so it must still exist whenever events are pumped.
    m_Focus = m_Window->OnFocusChanged.Connect([&world](bool focused) { world.SendFocus(focused); });
    m_Pause = m_Window->OnPauseChanged.Connect([&world](bool paused) { world.SendPause(paused); });
}

void WindowHost::PollEvents(engine::World&) { m_Window->PumpEvents(&engine::Input::Sink()); }

void WindowHost::Present() {
    // The applied count starts at -1, so the first non-negative count is set; a negative one
    // changes nothing.
    m_Window->SwapBuffers();
    // The game may change vsync at any frame; it is set once for each change.
    if (const int vsync = engine::FramePacing::VSyncCount(); vsync >= 0 && vsync != m_AppliedVSync) {
        m_AppliedVSync = vsync;
        m_Window->SetVsync(vsync > 0);
    }
}

bool WindowHost::ShouldQuit() const { return m_Window->ShouldQuit(); }

}  // namespace app
