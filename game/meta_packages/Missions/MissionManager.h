#pragma once
// The missions: a few goals on the game's counters (coins collected, walls broken...), each with a reward. The
// run tracker reports progress by id; collected missions level their type up and pay through OnRewardCollect.
// The slots are saved to "missions.json" in the data folder at every Create, WIN, LOSE, collect and pause; a
// manager with its own saveFile (the demo scene's) keeps its slots there and never touches the player's file.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/meta_packages/Missions/MissionTypes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class UnlockSkinMission;

namespace OstrelPackages::Tool {

class MissionManager : public ::SingletonMB<MissionManager> {
public:
    using MissionEvent = engine::Event<Mission&>;
    using RewardCollect = engine::Event<const std::vector<Reward>&, engine::Transform*>;

    static constexpr std::string_view c_NbMissionCompletedKey = "MissionCompleted";
    static constexpr std::string_view c_FirstTimeMissionKey = "FirstTimeMission";
    // Every mission type's level, so a type no saved mission holds keeps its level between launches.
    static constexpr std::string_view c_MissionTypeLevelKeyPrefix = "MissionTypeLevel_";
    static constexpr std::string_view c_FileName = "missions.json";

    std::shared_ptr<MissionSettings> missionSettings;
    // The slots' file in the data folder: a plain file name, c_FileName unless set.
    std::string saveFile{c_FileName};

    MissionEvent OnMissionDestroy;
    MissionEvent OnMissionCreate;
    MissionEvent OnMissionGoalReach;
    RewardCollect OnRewardCollect;

    // The unlock-skin mission on the same object, taken at wake-up.
    ::UnlockSkinMission* GetUnlockSkinMission() const;

    MissionManager();

    // The slots (an empty slot is none).
    std::vector<std::shared_ptr<Mission>>& GetMissions() { return missions; }
    const std::vector<std::shared_ptr<Mission>>& GetMissions() const { return missions; }
    int CurrentActiveMissionNumber() const { return currentActiveMissionNumber; }
    bool IsAllMissionCompleted() const;
    int NbMissionCompleted();
    void SetNbMissionCompleted(int value);
    MissionDate LastMissionCompleteDate() const;

    // Progress on every mission counting `_id`; allocates nothing.
    void IncrementValue(std::string_view _id, int _quantity);
    // This run's progress of each mission that advanced, for the end-of-run rows.
    std::vector<MissionProgression> GetMissionProgression() const;
    // How much `_id` advanced since the last reset.
    int DelayedValue(std::string_view _id) const;
    void ResetDelayedValues();

    void Create();
    void Destroy(const std::shared_ptr<Mission>& _mission);
    void ResetMission(const std::shared_ptr<Mission>& _mission);
    void ResetMission(int _missionIndex, bool _levelUp);
    void ResetAllMissions();
    void ResetExpiredMissions();
    // Marks the mission collected by `_missionItem` and pays it once; a mission already collected is refused.
    bool CollectMission(const std::shared_ptr<Mission>& _mission, engine::Component* _missionItem);

    void SaveMissions();
    void LoadMissions();
    void EraseSavedMissions();
    std::shared_ptr<Mission> GetMission(const SavedMission& _savedMission);

    // Every collect action of a mission.
    void Collect(const std::vector<Reward>& _rewards, engine::Transform* _OriginReward);

    void LevelUpAllMissions();
    void LevelUpAllMissions(int _levelUnder);
    void LevelUpAllMissionsToLevel(int _level);
    void HardSetAllMissionLevels(int _level);

    void OnGameStateChanged(GameState _NewState);
    void OnCountDownOver() { ResetAllMissions(); }

    const std::filesystem::path& SavePath() const { return savePath; }

    template <class V>
    void Visit(V& v) {
        v.Field("missionSettings", missionSettings);
        v.Field("saveFile", saveFile);
    }

protected:
    void AwakeSpecific() override;
    void Start() override;
    void OnDestroySpecific() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static constexpr size_t c_ReservedIds = 8;

    Mission::CollectAction CollectAction();
    std::shared_ptr<MissionType> FindMissionType(std::string_view _id) const;
    std::vector<SavedMission> ReadSavedMissions();
    void SaveTypeLevels() const;
    void RestoreTypeLevels() const;
    template <class F>
    void ForEachMissionType(F&& f) const;
    // An element at a uniformly random index of this manager's own stream; the default for an empty list.
    template <class T>
    T RandomElement(const std::vector<T>& list);

    engine::Handle<::UnlockSkinMission> m_UnlockSkinMission;
    bool m_EraseSave = false;
    bool m_Subscribed = false;
    int m_NbMissionCompleted = 0;
    std::vector<std::shared_ptr<Mission>> missions;
    int currentActiveMissionNumber = 0;
    std::filesystem::path savePath;
    // Draws do not take numbers from the shared stream, so a seeded run's course is the same with or without them.
    engine::Rng m_Random;
    // Per mission-type id, the progress added since the last reset, in first-reported order: short ids and
    // reserved room, so reporting allocates nothing.
    std::vector<std::pair<std::string, int>> m_DelayedValues;
};

void RegisterMissions();

}  // namespace OstrelPackages::Tool
