/*
 * Builds each delayer as a component on a new object and returns it for chaining.
 */
#include "game/foundation/Delay/DelayManager.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace OstrelPackages::Tool {

DelayAction& DelayManager::CreateDelayer(std::function<void()> action, float seconds) {
    engine::Object& object = engine::CreateObject("Delayer : Pending");
    // DelayAction redeclares SetDelay to return its own type, which lets this chain end in a
    // DelayAction.
    return object.AddComponent<DelayAction>().SetAction(std::move(action)).SetDelay(seconds);
}

Delay& DelayManager::CreateDelayer(float seconds) {
    engine::Object& object = engine::CreateObject("Delayer : Pending");
    return object.AddComponent<Tool::Delay>().SetDelay(seconds);
}

}  // namespace OstrelPackages::Tool
