#pragma once
// Makes delayers, each on a new root object named "Delayer : Pending". They are returned not started.

#include "game/foundation/Delay/Delay.h"
#include "game/foundation/Delay/DelayAction.h"

#include <functional>

namespace OstrelPackages::Tool {

class DelayManager {
public:
    static DelayAction& CreateDelayer(std::function<void()> action, float seconds);
    static Delay& CreateDelayer(float seconds);
};

}  // namespace OstrelPackages::Tool
