#pragma once
// The missions' designer assets (mission types, reward types, the settings), the live missions and the records
// of the missions file. Assets are JSON records under content/Missions/, loaded once and shared: a mission type's
// `level` is run-time state every holder of the asset sees.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace OstrelPackages::Tool {

enum class RandomizationChoice : int32_t { Normal = 0, WithoutReplacement = 1 };

struct RewardType {
    std::string id;
    std::shared_ptr<engine::Sprite> sprite;
    engine::Color spriteColor = engine::Color::White();
    int step = 1;
    int levelMin = 0;
    int levelMax = 1;
    int valueMin = 0;
    int valueMax = 1;

    bool IsReady(int _level) const { return _level >= levelMin; }
    int GetValue(int _level) const;
    std::string ToString() const;

    template <class V>
    void Visit(V& v) {
        v.Field("id", id);
        v.Field("sprite", sprite);
        v.Field("spriteColor", spriteColor);
        v.Field("step", step);
        v.Field("levelMin", levelMin);
        v.Field("levelMax", levelMax);
        v.Field("valueMin", valueMin);
        v.Field("valueMax", valueMax);
    }
};

struct Reward {
    int value = 0;
    std::shared_ptr<RewardType> rewardType;

    Reward() = default;
    // A bare amount with no reward type.
    explicit Reward(int _value) : value(_value) {}
    Reward(std::shared_ptr<RewardType> _rewardType, int _level);
    std::string ToString() const;
};

struct MissionType {
    std::string id;
    std::string description;
    bool isFloat = false;
    int level = 0;
    int levelMin = 0;
    int levelMax = 1;
    int valueMin = 0;
    int valueMax = 1;
    std::vector<std::shared_ptr<RewardType>> rewardTypes;

    bool IsReady() const { return level >= levelMin; }
    float GetValue() const;
    // The level before; one more when below levelMax.
    int LevelUp();
    // `description` with every "{0}" replaced by the goal.
    std::string GetDescription() const;
    std::string ToString() const;

    template <class V>
    void Visit(V& v) {
        v.Field("id", id);
        v.Field("description", description);
        v.Field("isFloat", isFloat);
        v.Field("level", level);
        v.Field("levelMin", levelMin);
        v.Field("levelMax", levelMax);
        v.Field("valueMin", valueMin);
        v.Field("valueMax", valueMax);
        v.Field("rewardTypes", rewardTypes);
    }
};

struct MissionSettings {
    RandomizationChoice randomizationChoice = RandomizationChoice::Normal;
    int maxActiveMission = 3;
    bool hasGlobalResetTimer = false;
    int globalResetTimer = 0;
    int delayAfterCollect = 86400;
    std::vector<std::shared_ptr<MissionType>> missionTypes;
    std::vector<std::shared_ptr<RewardType>> baseRewardTypes;

    template <class V>
    void Visit(V& v) {
        v.Field("randomizationChoice", randomizationChoice);
        v.Field("maxActiveMission", maxActiveMission);
        v.Field("hasGlobalResetTimer", hasGlobalResetTimer);
        v.Field("globalResetTimer", globalResetTimer);
        v.Field("delayAfterCollect", delayAfterCollect);
        v.Field("missionTypes", missionTypes);
        v.Field("baseRewardTypes", baseRewardTypes);
    }
};

// ---- The missions file's records ----

struct SavedMissionType {
    std::string missionTypeId;
    int missionTypeLevel = 0;

    template <class V>
    void Visit(V& v) {
        v.Field("missionTypeId", missionTypeId);
        v.Field("missionTypeLevel", missionTypeLevel);
    }
};

struct SavedReward {
    std::string rewardTypeId;

    template <class V>
    void Visit(V& v) {
        v.Field("rewardTypeId", rewardTypeId);
    }
};

struct SavedMission {
    SavedMissionType missionType;
    std::vector<SavedReward> rewards;
    float valueGoal = 0.0f;
    float currentValue = 0.0f;
    int64_t creationDate = 0;
    int64_t collectDate = 0;
    int isCompleted = 0;

    bool IsCompleted() const { return isCompleted == 1; }
    std::string ToString() const;

    template <class V>
    void Visit(V& v) {
        v.Field("missionType", missionType);
        v.Field("rewards", rewards);
        v.Field("valueGoal", valueGoal);
        v.Field("currentValue", currentValue);
        v.Field("creationDate", creationDate);
        v.Field("collectDate", collectDate);
        v.Field("isCompleted", isCompleted);
    }
};

// ---- Live missions ----

// Dates are UTC ticks of 100 ns since 0001-01-01; 0 is the minimum date (never collected).
using MissionDate = int64_t;
MissionDate MissionNow();

struct Mission {
    using CollectAction = std::function<void(const std::vector<Reward>&, engine::Transform*)>;

    std::shared_ptr<MissionType> missionType;
    std::vector<Reward> rewards;
    CollectAction collectAction;
    float valueGoal = 0.0f;
    float currentValue = 0.0f;
    MissionDate creationDate = 0;
    MissionDate collectDate = 0;
    // The list row that collected it.
    engine::Handle<engine::Component> m_MissionItem;
    bool IsCompleted = false;
    // What this mission gained since the manager's last reset of the per-run progress.
    int runGain = 0;

    // For loading: no type, no rewards, created now.
    Mission();
    Mission(std::shared_ptr<MissionType> _missionType, std::vector<Reward> _rewards, CollectAction _collect);

    bool IsGoalReach() const { return valueGoal <= currentValue; }
    void LevelUp();
    void IncrementValue(int _value) { currentValue += static_cast<float>(_value); }
    // Collected by `_missionItem` (a row of the list; none from code): paid through the collect action, from the
    // row's place on screen.
    void Collect(engine::Component* _missionItem);
    SavedMission GetSavedMission() const;
    std::string ToString() const;
};

struct MissionProgression {
    std::shared_ptr<Mission> mission;
    float startValue = 0.0f;
    float endValue = 0.0f;
    float goalValue = 0.0f;
    bool complete = false;
};

class MissionUtility {
public:
    using Slots = std::vector<std::shared_ptr<Mission>>;

    static std::vector<std::shared_ptr<MissionType>> GetAvailableMissionTypes(const MissionSettings& _missionSettings,
                                                                               const Slots* _missions);
    static std::vector<std::shared_ptr<RewardType>> GetAvailableRewardTypes(const MissionSettings& _missionSettings,
                                                                            const MissionType& _currentMissionType);
    static std::vector<Reward> GetAvailableRewards(const std::vector<std::shared_ptr<RewardType>>& _rewardTypes,
                                                   const MissionType& _currentMissionType);
    static std::shared_ptr<Mission> GetMissionsByID(const Slots& _Missions, std::string_view _ID);
};

}  // namespace OstrelPackages::Tool
