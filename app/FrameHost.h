#pragma once
// What the frame loop runs inside: a window (once rendering exists) or nothing at all. The app asks its host
// for events before each frame and hands it the finished frame after; a host may ask the app to quit (the
// window was closed).

namespace engine {
class World;
}

namespace app {

class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    // Delivers input and window events to the world; called once before each frame.
    virtual void PollEvents(engine::World& world) = 0;
    // Shows the frame that was just rendered.
    virtual void Present() = 0;
    virtual bool ShouldQuit() const = 0;
    virtual bool IsHeadless() const = 0;
};

}  // namespace app
