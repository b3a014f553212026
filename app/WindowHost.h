#pragma once
// The host for a real window: SDL events become pointer and key input, focus and minimise reach the world,
// and each finished frame is swapped to the screen.

#include "app/FrameHost.h"
#include "engine/core/Event.h"

#include <memory>

namespace engine {
class Window;
struct WindowOptions;
}  // namespace engine

namespace app {

class WindowHost final : public IFrameHost {
public:
    // Null, with the reason logged, when no window can be opened.
    static std::unique_ptr<WindowHost> Create(const engine::WindowOptions& options);
    ~WindowHost() override;

    // Focus and minimise events go to this world from now on.
    void Attach(engine::World& world);

    void PollEvents(engine::World& world) override;
    void Present() override;
    bool ShouldQuit() const override;
    bool IsHeadless() const override { return false; }

private:
    explicit WindowHost(std::unique_ptr<engine::Window> window);

    std::unique_ptr<engine::Window> m_Window;
    engine::Connection m_Focus;
    engine::Connection m_Pause;
    int m_AppliedVSync = -1;
};

}  // namespace app
