/*
 * Forwards to DelayManager and attaches the owner when one is given.
 */
#include "game/foundation/Delay/ExtendedAction.h"

#include "game/foundation/Delay/DelayManager.h"

namespace OstrelPackages::Tool {

DelayAction& ExtendedAction::Delay(std::function<void()> action, float seconds) {
    return DelayManager::CreateDelayer(std::move(action), seconds);
}

DelayAction& ExtendedAction::Delay(const engine::Instance* owner, std::function<void()> action, float seconds) {
    // A null owner behaves like the overload without one: the action runs regardless.
    return DelayManager::CreateDelayer(std::move(action), seconds).SetOwner(owner);
}

}  // namespace OstrelPackages::Tool
