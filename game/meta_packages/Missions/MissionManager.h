#pragma once
// The missions: their progress, goals and rewards.

#include "engine/core/Event.h"
#include "game/core/Flow/SingletonMB.h"

#include <string>
#include <string_view>
#include <utility>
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

    // Progress on every mission counting `_id` (the run tracker reports "BreakWall", "ScorePoint"...). No
    // missions are drawn yet, so each id's progress since the last reset is only tallied.
    void IncrementValue(std::string_view _id, int _quantity) {
        for (auto& [id, value] : m_DelayedValues)
            if (id == _id) {
                value += _quantity;
                return;
            }
        m_DelayedValues.emplace_back(std::string(_id), _quantity);
    }
    // How much `_id` advanced since the last reset.
    int DelayedValue(std::string_view _id) const {
        for (const auto& [id, value] : m_DelayedValues)
            if (id == _id) return value;
        return 0;
    }
    void ResetDelayedValues() { m_DelayedValues.clear(); }

protected:
    void AwakeSpecific() override { m_DelayedValues.reserve(c_ReservedIds); }

private:
    static constexpr size_t c_ReservedIds = 8;
    // The handful of mission ids, in first-reported order; short ids, so reporting allocates nothing.
    std::vector<std::pair<std::string, int>> m_DelayedValues;
};

}  // namespace OstrelPackages::Tool
