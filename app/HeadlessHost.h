#pragma once
// The host for runs without a display: no events, nothing to show, never asks to quit.

#include "app/FrameHost.h"

namespace app {

class HeadlessHost final : public IFrameHost {
public:
    void PollEvents(engine::World&) override {}
    void Present() override {}
    bool ShouldQuit() const override { return false; }
    bool IsHeadless() const override { return true; }
};

}  // namespace app
