/*
 * Turns levels into goals and reward amounts, and works out which missions and rewards can be
 * drawn. A mission type's level gives the goal through GetValue, and GetAvailableRewards prices
 * rewards at that same level. Both numbers are then fixed in the Mission, while Mission::Collect
 * raises the level on the shared type, so only missions built afterwards use the new level. The
 * MissionUtility functions return candidate lists and leave the picking to the caller.
 * GetSavedMission flattens a live mission into ids, numbers and local dates.
 */
#include "game/meta_packages/Missions/MissionTypes.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/foundation/Time/BinaryDate.h"
#include "game/foundation/Utility/Arithmetic.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace OstrelPackages::Tool {

using Tech::BinaryDate;

namespace {

// A float as the designers' texts show it: a whole number without a fraction, "2.5" otherwise.
std::string FloatText(float value) { return fmt::format("{}", value); }

// Casting a NaN or an out-of-range float to int is undefined, so both are dealt with before the
// cast. NaN needs its own test because std::clamp would let it through.
int ToInt(float value) {
    if (std::isnan(value)) return 0;
    constexpr float c_Limit = 2'147'483'520.0f;  // the largest float below 2^31
    return static_cast<int>(std::clamp(value, -c_Limit, c_Limit));
}

}  // namespace

MissionDate MissionNow() { return BinaryDate::TicksFromUnixMilliseconds(engine::Clock::UtcNowMilliseconds()); }

// ---- Types ----

int RewardType::GetValue(int _level) const {
    // Past this test and the next one, levelMin <= _level < levelMax holds, so Remap never gets an
    // empty level range, even from an asset whose levelMin equals levelMax.
    if (_level < levelMin) return valueMin;
    if (_level < levelMax)
        return ToInt(Arithmetic::Remap(static_cast<float>(_level), static_cast<float>(levelMin),
                                       static_cast<float>(levelMax), static_cast<float>(valueMin),
                                       static_cast<float>(valueMax), static_cast<float>(step)));
    return valueMax;
}

std::string RewardType::ToString() const {
    return fmt::format("id {}, levelMin {}, levelMax {}, valueMin {}, valueMax {}", id, levelMin, levelMax, valueMin,
                       valueMax);
}

Reward::Reward(std::shared_ptr<RewardType> _rewardType, int _level) : rewardType(std::move(_rewardType)) {
    // Set in the body because `value` is declared before `rewardType`: in the initializer list it
    // would be computed before the pointer exists. The amount is a snapshot, so later level-ups
    // don't change it.
    value = rewardType ? rewardType->GetValue(_level) : 0;
}

std::string Reward::ToString() const {
    return fmt::format("RewardType {}, Value {}", rewardType ? rewardType->ToString() : std::string(), value);
}

float MissionType::GetValue() const {
    if (level < levelMin) return static_cast<float>(valueMin);
    if (level >= levelMax) return static_cast<float>(valueMax);
    const float v = Arithmetic::Remap(static_cast<float>(level), static_cast<float>(levelMin),
                                      static_cast<float>(levelMax), static_cast<float>(valueMin),
                                      static_cast<float>(valueMax));
    // Whole-number goals drop the fraction toward zero, so 12.7 becomes 12.
    return isFloat ? v : std::trunc(v);
}

// Stops at levelMax: with levelMax 5, a call at level 4 returns 4 and leaves 5, and the next
// returns 5 and leaves 5.
int MissionType::LevelUp() {
    const int before = level;
    if (level < levelMax) ++level;
    return before;
}

// Uses the goal at the type's present level, which can differ from the valueGoal of a mission
// built before a level-up.
std::string MissionType::GetDescription() const {
    std::string text = description;
    const std::string value = FloatText(GetValue());
    // The search resumes after the inserted value, so replaced text is never scanned again.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

std::string MissionType::ToString() const {
    return fmt::format("id {}, isFloat {}, level {}, levelMin {}, levelMax {}, valueMin {}, valueMax {}, description {}",
                       id, isFloat, level, levelMin, levelMax, valueMin, valueMax, description);
}

std::string SavedMission::ToString() const {
    std::string rewardIds;
    for (const SavedReward& reward : rewards) rewardIds += "[" + reward.rewardTypeId + "]";
    return fmt::format("MissionType {}, IsComplete {}, rewards {}, valueGoal {}, currentValue {}, creationDate {}, "
                       "collectDate {}",
                       missionType.missionTypeId, IsCompleted(), rewardIds, valueGoal, currentValue, creationDate,
                       collectDate);
}

// ---- Missions ----

Mission::Mission() : creationDate(MissionNow()) {}

// The initializers run in the members' declaration order, so valueGoal reads the member
// `missionType`, already filled; the parameter has been moved from by then.
Mission::Mission(std::shared_ptr<MissionType> _missionType, std::vector<Reward> _rewards, CollectAction _collect)
    : missionType(std::move(_missionType)),
      rewards(std::move(_rewards)),
      collectAction(std::move(_collect)),
      valueGoal(missionType ? missionType->GetValue() : 0.0f),
      creationDate(MissionNow()) {}

void Mission::LevelUp() {
    if (missionType) missionType->LevelUp();
}

// Doesn't check for an earlier collect: each call levels the type up and pays, so the caller must
// ensure it happens once. The state is updated before the action runs, so whatever the action
// calls sees a completed mission. Levelling up first doesn't alter the payment, as the reward
// amounts were set when the rewards were built.
void Mission::Collect(engine::Component* _missionItem) {
    collectDate = MissionNow();
    m_MissionItem = _missionItem;
    currentValue = valueGoal;
    IsCompleted = true;
    LevelUp();
    if (collectAction) collectAction(rewards, _missionItem ? &_missionItem->GetTransform() : nullptr);
}

SavedMission Mission::GetSavedMission() const {
    SavedMission saved;
    // Records the type's level at the time of saving, not the one the goal was computed from; the
    // goal is saved separately below.
    if (missionType) saved.missionType = {missionType->id, missionType->level};
    // Only the ids are kept, not the amounts. A reward without a type still takes its place in the
    // list, with an empty id.
    for (const Reward& reward : rewards) saved.rewards.push_back({reward.rewardType ? reward.rewardType->id : ""});
    saved.valueGoal = valueGoal;
    saved.currentValue = currentValue;
    // 0 marks a date that was never set, so it is written unchanged instead of being converted to
    // local time.
    saved.creationDate = creationDate == 0 ? 0 : BinaryDate::LocalFromTicks(creationDate);
    saved.collectDate = collectDate == 0 ? 0 : BinaryDate::LocalFromTicks(collectDate);
    saved.isCompleted = IsCompleted ? 1 : 0;
    return saved;
}

std::string Mission::ToString() const {
    std::string rewardTexts;
    for (const Reward& reward : rewards) rewardTexts += "[" + reward.ToString() + "]";
    return fmt::format("missionType {}, rewards [{}], valueGoal {}, currentValue {}",
                       missionType ? missionType->ToString() : std::string(), rewardTexts, valueGoal, currentValue);
}

// ---- Draws ----

std::vector<std::shared_ptr<MissionType>> MissionUtility::GetAvailableMissionTypes(
    const MissionSettings& _missionSettings, const Slots* _missions) {
    std::vector<std::shared_ptr<MissionType>> candidates;
    for (const auto& type : _missionSettings.missionTypes)
        if (type && type->IsReady()) candidates.push_back(type);
    if (!candidates.empty()) {
        // Without slots to compare against, every ready type is a candidate.
        if (!_missions) return candidates;
        // Both draw modes leave out the types already held.
        std::vector<std::shared_ptr<MissionType>> fresh;
        // Types are compared by pointer, which works because the assets are shared. Once each
        // ready type is held, duplicates are allowed instead of returning nothing.
        for (const auto& type : candidates) {
            const bool held = std::any_of(_missions->begin(), _missions->end(), [&](const auto& mission) {
                return mission && mission->missionType == type;
            });
            if (!held) fresh.push_back(type);
        }
        if (!fresh.empty()) return fresh;
        engine::Log::Info("No more mission without duplicate");
        return candidates;
    }
    engine::Log::Warning("No mission available. You should LevelUp your missions before continuing.");
    // No type is ready, so the ones with the fewest levels missing are offered, ties included and
    // held types not excluded. With gaps of 5 - 2 = 3 and 4 - 3 = 1, only the second is returned.
    // A list with no types gives an empty result.
    int closest = std::numeric_limits<int>::max();
    for (const auto& type : _missionSettings.missionTypes)
        if (type) closest = std::min(closest, type->levelMin - type->level);
    std::vector<std::shared_ptr<MissionType>> nearest;
    for (const auto& type : _missionSettings.missionTypes)
        if (type && type->levelMin - type->level == closest) nearest.push_back(type);
    return nearest;
}

std::vector<std::shared_ptr<RewardType>> MissionUtility::GetAvailableRewardTypes(
    const MissionSettings& _missionSettings, const MissionType& _currentMissionType) {
    // The mission type's own rewards replace the base list entirely; the two are never merged.
    const auto& source =
        _currentMissionType.rewardTypes.empty() ? _missionSettings.baseRewardTypes : _currentMissionType.rewardTypes;
    std::vector<std::shared_ptr<RewardType>> filtered;
    for (const auto& reward : source)
        if (reward && reward->levelMin <= _currentMissionType.level) filtered.push_back(reward);
    // When no reward is unlocked at this level the whole source list is returned, so the result is
    // empty only if the source is.
    return filtered.empty() ? source : filtered;
}

std::vector<Reward> MissionUtility::GetAvailableRewards(const std::vector<std::shared_ptr<RewardType>>& _rewardTypes,
                                                        const MissionType& _currentMissionType) {
    std::vector<Reward> rewards;
    rewards.reserve(_rewardTypes.size());
    for (const auto& type : _rewardTypes) rewards.emplace_back(type, _currentMissionType.level);
    return rewards;
}

std::shared_ptr<Mission> MissionUtility::GetMissionsByID(const Slots& _Missions, std::string_view _ID) {
    for (const auto& mission : _Missions)
        if (mission && mission->missionType && mission->missionType->id == _ID) return mission;
    return nullptr;
}

}  // namespace OstrelPackages::Tool
