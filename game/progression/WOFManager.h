#pragma once
// The wheel of fortune's power-ups for the current run.

#include "engine/content/Template.h"
#include "game/core/Flow/SingletonMB.h"

#include <memory>
#include <utility>
#include <vector>

enum class WOFRewardTypes { Coins = 0, Shield = 1, Magnet = 2, ScoreMultiplier = 3 };

class WOFManager : public SingletonMB<WOFManager> {
public:
    // The course element that starts a level when the wheel is offered inside levels.
    std::shared_ptr<engine::Template> StartPathElement;

    // This run's power-ups, in the order granted.
    const std::vector<std::pair<WOFRewardTypes, int>>& activePowerUps() const { return _activePowerUps; }

    void GetReward(WOFRewardTypes type, int value) { _activePowerUps.emplace_back(type, value); }
    int CoinMultiplier() const { return FirstValue(WOFRewardTypes::Coins); }
    int ScoreMultiplier() const { return FirstValue(WOFRewardTypes::ScoreMultiplier); }
    // A shield absorbs one fatal hit of the chisel, whatever its value.
    bool ShieldActivated() const {
        for (const auto& [kind, value] : _activePowerUps)
            if (kind == WOFRewardTypes::Shield) return true;
        return false;
    }
    bool HoopMagneticActive() const { return Has(WOFRewardTypes::Magnet); }
    // Coins of any value.
    bool DoubleCoinsActivated() const { return Has(WOFRewardTypes::Coins); }
    bool DoubleScoreActivated() const { return Has(WOFRewardTypes::ScoreMultiplier, 2); }
    bool QuadrupleScoreActivated() const { return Has(WOFRewardTypes::ScoreMultiplier, 4); }
    void UseShield() {
        for (auto it = _activePowerUps.begin(); it != _activePowerUps.end(); ++it)
            if (it->first == WOFRewardTypes::Shield) {
                _activePowerUps.erase(it);
                return;
            }
    }

    template <class V>
    void Visit(V& v) {
        v.Field("StartPathElement", StartPathElement);
    }

private:
    bool Has(WOFRewardTypes type, int wanted = 0) const {
        for (const auto& [kind, value] : _activePowerUps)
            if (kind == type && (wanted == 0 || value == wanted)) return true;
        return false;
    }
    int FirstValue(WOFRewardTypes type) const {
        for (const auto& [kind, value] : _activePowerUps)
            if (kind == type) return value;
        return 1;
    }

    std::vector<std::pair<WOFRewardTypes, int>> _activePowerUps;
};
