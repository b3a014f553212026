#pragma once
// The short form the game uses for delays: run this action in so many seconds.
//
//     ExtendedAction::Delay(this, [this] { ShowNext(); }, 0.5f).Begin();

#include "game/foundation/Delay/DelayAction.h"

#include <functional>

namespace OstrelPackages::Tool {

class ExtendedAction {
public:
    // A delayer for `action`, not started: call Begin on it.
    static DelayAction& Delay(std::function<void()> action, float seconds);
    // The same, skipping the action when `owner` is destroyed before it runs (an action that captures its
    // owner must not run into a freed object).
    static DelayAction& Delay(const engine::Instance* owner, std::function<void()> action, float seconds);
};

}  // namespace OstrelPackages::Tool
