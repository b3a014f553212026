/*
 * Keeps the level of each upgrade track and turns it into a price and a gameplay multiplier.
 * Levels are read from the settings store on first use, cached, and written to both places on
 * change, so GetLevel is the way to read them and the cache is not to be used directly. The cohort
 * flags set in AwakeSpecific decide which tracks have an effect; a multiplier asked for earlier
 * gets the neutral value. Buying goes through LevelUp, which takes no coins: the caller pays.
 */
#include "game/progression/IncrementalManager.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/Constant.h"
#include "game/progression/UnlockObstacleManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// 0 at level 1, 1 from `max` on; a maximum of 1 or less makes every level the top.
float Progress(int level, int max) {
    if (max <= 1) return 1.0f;
    return std::clamp(static_cast<float>(level - 1) / static_cast<float>(max - 1), 0.0f, 1.0f);
}

}  // namespace

void IncrementalManager::AwakeSpecific() {
    const std::string cohort = OstrelVeyra::GetPlayerCohort();
    FIRST_Incremental_AB = cohort == Constant::AB::c_FIRST_Incremental;
    SECOND_Incremental_AB = cohort == Constant::AB::c_SECOND_Incremental;
}

std::string_view IncrementalManager::Key(IncrementalType type) {
    switch (type) {
        case IncrementalType::SPEED: return c_SpeedLevelKey;
        case IncrementalType::OFFLINE_EARNINGS: return c_OfflineEarningsLevelKey;
        case IncrementalType::SPIRAL_SIZE: return c_SpiralSizeLevelKey;
        case IncrementalType::SPIRAL_THROW_SPEED: return c_SpiralThrowSpeedLevelKey;
        case IncrementalType::UNLOCK_OBSTACLES: return c_UnlockObstaclesLevelKey;
    }
    // Empty for a value that is no track; GetLevel and SetLevel rule that out with IsTrack before
    // asking.
    return {};
}

int IncrementalManager::GetLevel(IncrementalType type) const {
    if (!IsTrack(type)) return 0;
    int& cached = m_Levels[static_cast<size_t>(type)];
    if (cached > 0) return cached;
    engine::SettingsStore& store = engine::Settings::Instance();
    const std::string_view key = Key(type);
    // Tells a new player from a bad save: a missing key reads as 0 and becomes level 1 without an
    // error, while a stored 0 is logged.
    const bool stored = store.HasKey(key);
    int level = store.GetInt(key, 0);
    // A saved level the game cannot have written is brought back into the track's range.
    const int max = std::max(1, GetLevelMax(type));
    if (stored && (level < 1 || level > max)) {
        const int clamped = std::clamp(level, 1, max);
        engine::Log::Error("The upgrade level '{}' holds {}, outside 1 to {}: {} is used", key, level, max, clamped);
        level = clamped;
    }
    cached = std::max(level, 1);
    store.SetInt(key, cached);
    return cached;
}

void IncrementalManager::SetLevel(IncrementalType type, int level) {
    if (!IsTrack(type)) return;
    // A level of 0 or less counts as not read, so the next GetLevel goes back to the store and
    // corrects it to 1.
    m_Levels[static_cast<size_t>(type)] = level;
    engine::Settings::Instance().SetInt(Key(type), level);
}

int IncrementalManager::GetLevelMax(IncrementalType type) const {
    // These tracks sell on to 1000 although their multipliers stop growing at their own LevelMax
    // fields.
    switch (type) {
        case IncrementalType::SPEED:
        case IncrementalType::OFFLINE_EARNINGS:
        case IncrementalType::SPIRAL_SIZE:
        case IncrementalType::SPIRAL_THROW_SPEED: return 1000;
        case IncrementalType::UNLOCK_OBSTACLES: return UNLOCK_OBSTACLES_LevelMax;
    }
    return 0;
}

int IncrementalManager::GetPrice(IncrementalType type) const {
    const int level = GetLevel(type);
    // The price follows the current level, not the one being bought. Obstacles cost 100 at level 1
    // and 150 at level 2; the other tracks cost 10, then 60, then 70.
    if (type == IncrementalType::UNLOCK_OBSTACLES) return level * 50 + 50;
    return level < 2 ? 10 : level * 10 + 40;
}

void IncrementalManager::LevelUp(IncrementalType type) {
    if (!IsTrack(type)) return;
    const int level = GetLevel(type) + 1;
    // Saved before the panel is looked for, so the level counts even when there is nothing to
    // present.
    SetLevel(type, level);
    if (type != IncrementalType::UNLOCK_OBSTACLES) return;
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    if (!levels || !levels->levelElementUnlockProgress) return;
    const std::vector<PathElementType> unlocked = levels->levelElementUnlockProgress->GetLevelTypes(level);
    if (unlocked.empty()) return;
    // Only the first kind is presented when a level unlocks several.
    if (UnlockObstacleManager* panel = UnlockObstacleManager::Instance()) panel->ShowPanel(unlocked.front(), 0.0f);
}

float IncrementalManager::GetMultiplicator(IncrementalType type) const {
    switch (type) {
        case IncrementalType::SPEED:
            // A fraction from 0 to 1: with a maximum of 20, level 11 gives 10/19, about 0.53.
            return SECOND_Incremental_AB ? Progress(GetLevel(type), SPEED_LevelMax) : 0.0f;
        case IncrementalType::OFFLINE_EARNINGS:
            if (!FIRST_Incremental_AB && !SECOND_Incremental_AB) return 0.0f;
            return Lerp(1.0f, 10.0f, Progress(GetLevel(type), OFFLINE_EARNINGS_LevelMax));
        case IncrementalType::SPIRAL_SIZE:
            if (!FIRST_Incremental_AB) return 1.0f;
            // Level 1 starts below the neutral 1.0: with a maximum of 20, level 10 is the first
            // above it, at about 1.08.
            return Lerp(0.25f, 2.0f, Progress(GetLevel(type), SPIRAL_SIZE_LevelMax));
        case IncrementalType::SPIRAL_THROW_SPEED:
            // The shaving thrown at the finish flies as far for everyone.
            if (GameStateManager::Current() == GameState::FINISH || !FIRST_Incremental_AB) return 1.0f;
            return Lerp(0.5f, 2.0f, Progress(GetLevel(type), SPIRAL_THROW_SPEED_LevelMax));
        case IncrementalType::UNLOCK_OBSTACLES:
            // The level itself, not a fraction of the maximum.
            return SECOND_Incremental_AB ? static_cast<float>(GetLevel(type)) : 0.0f;
    }
    return 0.0f;
}
