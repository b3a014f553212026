/*
 * Keeps the power-ups granted for one run and answers questions about them. Entries stay in the
 * order granted, duplicates included, and the lookups scan them from the front. The manager
 * follows the game state from Start until OnDestroySpecific and empties the list on FINISH or
 * LOSE, so nothing carries over from a finished or lost run. Two free functions turn reward types
 * and values into text.
 */
#include "game/progression/WOFManager.h"

#include "engine/core/Log.h"
#include "game/core/Flow/GameStateManager.h"

std::string_view WOFRewardName(WOFRewardTypes type) {
    switch (type) {
        case WOFRewardTypes::Coins: return "Coins";
        case WOFRewardTypes::Shield: return "Shield";
        case WOFRewardTypes::Magnet: return "Magnet";
        case WOFRewardTypes::ScoreMultiplier: return "ScoreMultiplier";
    }
    // Reached only by a value outside the four enumerators, such as a number cast to the type.
    return "Unknown";
}

std::string FormatWOFText(std::string_view format, int value) {
    constexpr std::string_view placeholder = "{0}";
    const std::string number = std::to_string(value);
    std::string text;
    text.reserve(format.size() + number.size());
    size_t from = 0;
    for (size_t at = format.find(placeholder); at != std::string_view::npos; at = format.find(placeholder, from)) {
        text.append(format.substr(from, at - from)).append(number);
        // The search goes on behind the placeholder, so each one is replaced once: "{0}x{0}" with
        // 4 becomes "4x4".
        from = at + placeholder.size();
    }
    text.append(format.substr(from));
    return text;
}

void WOFManager::Start() {
    GameStateManager::OnGameStateChanged.Add<&WOFManager::GameStateChanged>(this);
    m_Subscribed = true;
}

void WOFManager::OnDestroySpecific() {
    if (m_Subscribed) GameStateManager::OnGameStateChanged.Remove<&WOFManager::GameStateChanged>(this);
    m_Subscribed = false;
}

void WOFManager::GameStateChanged(GameState state) {
    if (state == GameState::FINISH || state == GameState::LOSE) _activePowerUps.clear();
}

void WOFManager::UseShield() {
    for (auto it = _activePowerUps.begin(); it != _activePowerUps.end(); ++it)
        if (it->first == WOFRewardTypes::Shield) {
            // One call spends one shield and leaves further ones in the list. The loop must end
            // here, because erase invalidates `it`.
            _activePowerUps.erase(it);
            return;
        }
}

WOFDisplayGroup WOFManager::GetDisplayGroup(WOFRewardTypes getType) const {
    for (const WOFDisplayGroup& group : _displayGroups)
        if (group._type == getType) return group;
    return {};
}

int WOFManager::FirstValue(WOFRewardTypes type) const {
    for (const auto& [kind, value] : _activePowerUps)
        if (kind == type) return value;
    // 1 leaves a multiplied amount unchanged. With Coins 2 granted before Coins 4, the loop above
    // returns 2.
    return 1;
}

// A `value` of 0 accepts an entry of any value; otherwise one equal entry is enough, even behind
// another of the same type.
bool WOFManager::Has(WOFRewardTypes type, int value) const {
    for (const auto& [kind, held] : _activePowerUps)
        if (kind == type && (value == 0 || held == value)) return true;
    return false;
}

#ifdef SHAVINGS_DEBUG_BUILD
void WOFManager::Only(WOFRewardTypes type, int value, std::string_view line) {
    // Replaces the whole list, so exactly one power-up is active afterwards.
    _activePowerUps.assign(1, PowerUp{type, value});
    engine::Log::Error("Activated: {}", line);
}

void WOFManager::CALLBACK_AddShield() { Only(WOFRewardTypes::Shield, 2, "Shield"); }
void WOFManager::CALLBACK_AddMagnet() { Only(WOFRewardTypes::Magnet, 2, "Magnet"); }
void WOFManager::CALLBACK_DoubleCoins() { Only(WOFRewardTypes::Coins, 2, "Coins X2"); }
void WOFManager::CALLBACK_QuadrupleCoins() { Only(WOFRewardTypes::Coins, 4, "Coins X4"); }
void WOFManager::CALLBACK_DoubleScore() { Only(WOFRewardTypes::ScoreMultiplier, 2, "Score X2"); }
void WOFManager::CALLBACKQuadrupleScore() { Only(WOFRewardTypes::ScoreMultiplier, 4, "Score X4"); }
#endif
