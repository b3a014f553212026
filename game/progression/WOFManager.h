#pragma once
// The wheel of fortune's power-ups for the current run, and the queries gameplay makes of them. A power-up lasts
// until the run that uses it ends (FINISH or LOSE); one won after a level lasts through the next run.

#include "engine/content/Template.h"
#include "engine/render/Sprite.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/SingletonMB.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class WOFRewardTypes { Coins = 0, Shield = 1, Magnet = 2, ScoreMultiplier = 3 };

// "Coins", "Shield", "Magnet" or "ScoreMultiplier" (analytics names).
std::string_view WOFRewardName(WOFRewardTypes type);

// How the result panel and the in-game reminder show one kind of power-up; texts carry {0} for the value.
struct WOFDisplayGroup {
    WOFRewardTypes _type = WOFRewardTypes::Coins;
    std::shared_ptr<engine::Sprite> sprite;
    std::string Description;
    std::shared_ptr<engine::Sprite> iconSprite;
    std::string ShortDescription;

    template <class V>
    void Visit(V& v) {
        v.Field("_type", _type);
        v.Field("sprite", sprite);
        v.Field("Description", Description);
        v.Field("iconSprite", iconSprite);
        v.Field("ShortDescription", ShortDescription);
    }
};

// `format` with every "{0}" replaced by `value`.
std::string FormatWOFText(std::string_view format, int value);

class WOFManager : public SingletonMB<WOFManager> {
public:
    using PowerUp = std::pair<WOFRewardTypes, int>;

    // The course element that starts a level when the wheel is offered inside levels.
    std::shared_ptr<engine::Template> StartPathElement;

    // This run's power-ups, in the order granted.
    const std::vector<PowerUp>& activePowerUps() const { return _activePowerUps; }

    void GetReward(WOFRewardTypes type, int value) { _activePowerUps.emplace_back(type, value); }
    // The first pair of its kind wins.
    int CoinMultiplier() const { return FirstValue(WOFRewardTypes::Coins); }
    int ScoreMultiplier() const { return FirstValue(WOFRewardTypes::ScoreMultiplier); }
    bool HoopMagneticActive() const { return Has(WOFRewardTypes::Magnet); }
    // A shield absorbs one fatal hit of the chisel, whatever its value.
    bool ShieldActivated() const { return Has(WOFRewardTypes::Shield); }
    void UseShield();
    bool DoubleCoinsActivated() const { return Has(WOFRewardTypes::Coins); }
    bool DoubleScoreActivated() const { return Has(WOFRewardTypes::ScoreMultiplier, 2); }
    bool QuadrupleScoreActivated() const { return Has(WOFRewardTypes::ScoreMultiplier, 4); }

    // The designers' entry for the type, or an empty one.
    WOFDisplayGroup GetDisplayGroup(WOFRewardTypes getType) const;
    const std::vector<WOFDisplayGroup>& DisplayGroups() const { return _displayGroups; }

#ifdef SHAVINGS_DEBUG_BUILD
    // Developer shortcuts: each replaces the power-ups with one pair.
    void CALLBACK_AddShield();
    void CALLBACK_AddMagnet();
    void CALLBACK_DoubleCoins();
    void CALLBACK_QuadrupleCoins();
    void CALLBACK_DoubleScore();
    void CALLBACKQuadrupleScore();
#endif

    template <class V>
    void Visit(V& v) {
        v.Field("_displayGroups", _displayGroups);
        v.Field("StartPathElement", StartPathElement);
    }

protected:
    void Start() override;
    void OnDestroySpecific() override;

private:
    int FirstValue(WOFRewardTypes type) const;
    bool Has(WOFRewardTypes type, int value = 0) const;
    void GameStateChanged(GameState state);
#ifdef SHAVINGS_DEBUG_BUILD
    void Only(WOFRewardTypes type, int value, std::string_view line);
#endif

    std::vector<PowerUp> _activePowerUps;
    std::vector<WOFDisplayGroup> _displayGroups;
    bool m_Subscribed = false;
};
