#pragma once
// The missions: their progress, goals and rewards.

#include "engine/core/Event.h"
#include "game/core/Flow/SingletonMB.h"

#include <vector>

namespace engine {
class Transform;
}

namespace OstrelPackages::Tool {

struct Reward {
    int value = 0;
};

class MissionManager : public ::SingletonMB<MissionManager> {
public:
    // A collected mission's rewards and where the collect happened on screen.
    engine::Event<const std::vector<Reward>&, engine::Transform*> OnRewardCollect;
};

}  // namespace OstrelPackages::Tool
