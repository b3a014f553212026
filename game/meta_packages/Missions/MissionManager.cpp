/*
 * Holds the missions in numbered slots, draws new ones, counts their progress and stores them.
 * AwakeSpecific subscribes and notes a first launch; Start then fixes the save path, erases or
 * restores the type levels and loads the file. Loading, resets and expiry all end in Create, which
 * fills the empty slots and saves. A replaced mission's slot is emptied rather than removed, so an
 * index keeps its meaning for listeners, and currentActiveMissionNumber must equal the number of
 * filled slots. Gains made in a run go through IncrementValue and stay available to
 * GetMissionProgression until ResetDelayedValues clears them.
 */
#include "game/meta_packages/Missions/MissionManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonBinding.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/foundation/Time/BinaryDate.h"
#include "engine/core/Clock.h"
#include "game/foundation/Utility/JsonHelper.h"
#include "game/meta_packages/Missions/MissionCountDown.h"
#include "game/progression/UnlockSkinMission.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace OstrelPackages::Tool {

using Tech::BinaryDate;

namespace {

// A saved date read back: the minimum for one no date can be, logged.
MissionDate ReadDate(int64_t encoded, std::string_view what, std::string_view id) {
    if (encoded == 0) return 0;
    if (std::optional<int64_t> ticks = BinaryDate::TicksOf(encoded)) return *ticks;
    engine::Log::Error("missions.json: mission '{}' has a {} that is no date ({}); the minimum date is used", id, what,
                       encoded);
    return 0;
}

std::string TypeLevelKey(std::string_view id) {
    return std::string(MissionManager::c_MissionTypeLevelKeyPrefix) + std::string(id);
}

}  // namespace

MissionManager::MissionManager() {
    m_DelayedValues.reserve(c_ReservedIds);
    if (!engine::Random::Repeatable()) m_Random.Seed(static_cast<uint64_t>(engine::Clock::UtcNowMilliseconds()));
}

template <class T>
T MissionManager::RandomElement(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(m_Random.Range(0, static_cast<int>(list.size())))];
}

::UnlockSkinMission* MissionManager::GetUnlockSkinMission() const { return m_UnlockSkinMission.Get(); }

// Create and GetMission both attach this action to their missions, so a payment comes back to
// Collect and from there to the OnRewardCollect listeners.
Mission::CollectAction MissionManager::CollectAction() {
    // A mission kept past its manager (a row's copy) pays nothing rather than reach a destroyed one.
    return [self = engine::Handle<MissionManager>(this)](const std::vector<Reward>& paid, engine::Transform* origin) {
        if (MissionManager* manager = self.Get()) manager->Collect(paid, origin);
    };
}

// ---- Life ----

void MissionManager::AwakeSpecific() {
    engine::SettingsStore& settings = engine::Settings::Instance();
    // The key's absence marks the first launch. The erasing waits for Start, because savePath is
    // not known yet.
    if (!settings.HasKey(c_FirstTimeMissionKey)) {
        settings.SetInt(c_FirstTimeMissionKey, 1);
        m_EraseSave = true;
    }
    GameStateManager::OnGameStateChanged.Add<&MissionManager::OnGameStateChanged>(this);
    MissionCountDown::OnCountDownOver.Add<&MissionManager::OnCountDownOver>(this);
    m_Subscribed = true;
    m_UnlockSkinMission = GetComponent<::UnlockSkinMission>();
}

void MissionManager::Start() {
    if (!missionSettings) engine::Log::Error("MissionManager has no mission settings: no mission can be drawn");
    const std::filesystem::path file(saveFile);
    // The name is joined to the data folder's root, so one with a directory part is refused: for
    // 'a/b.json' filename() is 'b.json', which differs from the whole path.
    if (file.empty() || file != file.filename() || file == "." || file == "..") {
        engine::Log::Error("MissionManager: the save file '{}' is no plain file name; '{}' is used", saveFile, c_FileName);
        saveFile = c_FileName;
    }
    if (const engine::DataFolder* folder = engine::DataFolder::Current())
        savePath = folder->Root() / saveFile;
    else
        engine::Log::Warning("MissionManager: no data folder, the missions are not saved");
    // The levels must be in place before LoadMissions, whose Create draws from the types. A record
    // in the file then sets the level of its own type again, so for missions in slots the file
    // wins over the settings.
    if (m_EraseSave)
        EraseSavedMissions();
    else
        RestoreTypeLevels();
    LoadMissions();
}

void MissionManager::OnDestroySpecific() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    GameStateManager::OnGameStateChanged.Remove<&MissionManager::OnGameStateChanged>(this);
    MissionCountDown::OnCountDownOver.Remove<&MissionManager::OnCountDownOver>(this);
}

void MissionManager::OnApplicationPause(bool paused) {
    // With no savePath, Start has not run or there is no data folder. SaveMissions would still
    // write the type levels, and before Start these are not yet the restored ones.
    if (paused && !savePath.empty()) SaveMissions();
}

void MissionManager::OnApplicationQuit() {
    if (!savePath.empty()) SaveMissions();
}

void MissionManager::OnGameStateChanged(GameState _NewState) {
    if (_NewState == GameState::WIN || _NewState == GameState::LOSE) SaveMissions();
    // A run's progress belongs to that run: what the screens after it added must not reach the next one.
    if (_NewState == GameState::IDLE) ResetDelayedValues();
}

// ---- Queries ----

bool MissionManager::IsAllMissionCompleted() const {
    // all_of is true for an empty list, which would send the display to the countdown without a
    // single mission collected. An empty slot counts as not completed.
    if (missions.empty()) return false;
    return std::all_of(missions.begin(), missions.end(),
                       [](const std::shared_ptr<Mission>& mission) { return mission && mission->IsCompleted; });
}

int MissionManager::NbMissionCompleted() {
    engine::SettingsStore& settings = engine::Settings::Instance();
    if (settings.HasKey(c_NbMissionCompletedKey))
        m_NbMissionCompleted = settings.GetInt(c_NbMissionCompletedKey, m_NbMissionCompleted);
    return m_NbMissionCompleted;
}

void MissionManager::SetNbMissionCompleted(int value) {
    m_NbMissionCompleted = value;
    engine::Settings::Instance().SetInt(c_NbMissionCompletedKey, value);
}

// Returns the earliest collect date among the filled slots, and at the latest now. At now 100,
// dates 80 and 50 give 50; with no missions the answer is now itself.
MissionDate MissionManager::LastMissionCompleteDate() const {
    MissionDate earliest = MissionNow();
    for (const auto& mission : missions)
        if (mission) earliest = std::min(earliest, mission->collectDate);
    return earliest;
}

// ---- Progress ----

void MissionManager::IncrementValue(std::string_view _id, int _quantity) {
    // Applies the gain to each unfinished mission of the id, as several slots may share it. A
    // mission at its goal is skipped, so OnMissionGoalReach is raised when the goal is crossed and
    // not again by later gains.
    for (const std::shared_ptr<Mission>& slot : missions) {
        Mission* mission = slot.get();
        if (!mission || !mission->missionType || mission->missionType->id != _id) continue;
        if (mission->IsGoalReach()) continue;
        mission->IncrementValue(_quantity);
        mission->runGain += _quantity;
        // This total runs over all missions of the id: two of them gaining 3 each leave 6 here.
        // That is why runGain is kept for each mission as well.
        auto delayed = std::find_if(m_DelayedValues.begin(), m_DelayedValues.end(),
                                    [_id](const auto& entry) { return entry.first == _id; });
        if (delayed != m_DelayedValues.end())
            delayed->second += _quantity;
        else
            m_DelayedValues.emplace_back(std::string(_id), _quantity);
        if (mission->IsGoalReach()) {
            engine::Log::Info("Mission{}Finished", _id);
            OnMissionGoalReach.Raise(*mission);
        }
    }
}

// Works the start back from the end: a mission at 7 of 10 with runGain 3 is reported as going from
// 4 to 7, goal not reached. Call it before ResetDelayedValues, which empties the list it walks.
std::vector<MissionProgression> MissionManager::GetMissionProgression() const {
    std::vector<MissionProgression> progressions;
    for (const auto& [id, total] : m_DelayedValues) {
        // Each mission of the id from its own gain; a key whose missions have all left is skipped.
        for (const auto& mission : missions) {
            if (!mission || !mission->missionType || mission->missionType->id != id) continue;
            const float end = mission->currentValue;
            progressions.push_back({mission, end - static_cast<float>(mission->runGain), end, mission->valueGoal,
                                    end >= mission->valueGoal});
        }
    }
    return progressions;
}

int MissionManager::DelayedValue(std::string_view _id) const {
    for (const auto& [id, value] : m_DelayedValues)
        if (id == _id) return value;
    return 0;
}

void MissionManager::ResetDelayedValues() {
    // The two records of a gain are cleared together; a runGain left behind would be subtracted
    // again after the next run and give a start that is too low.
    m_DelayedValues.clear();
    for (const auto& mission : missions)
        if (mission) mission->runGain = 0;
}

// ---- Slots ----

void MissionManager::Create() {
    if (missionSettings) {
        // Draws until the count reaches maxActiveMission: with 3 slots and 2 active missions it
        // makes one. The types are listed again on each turn, because the mission just placed is
        // among those handed to GetAvailableMissionTypes.
        while (currentActiveMissionNumber < missionSettings->maxActiveMission) {
            const auto types = MissionUtility::GetAvailableMissionTypes(*missionSettings, &missions);
            std::shared_ptr<MissionType> type = RandomElement(types);
            if (!type) {
                engine::Log::Error("MissionManager: the settings hold no mission type; {} of {} slots stay empty",
                                   missionSettings->maxActiveMission - currentActiveMissionNumber,
                                   missionSettings->maxActiveMission);
                break;
            }
            const auto rewardTypes = MissionUtility::GetAvailableRewardTypes(*missionSettings, *type);
            std::vector<Reward> rewards;
            if (const auto available = MissionUtility::GetAvailableRewards(rewardTypes, *type); !available.empty())
                rewards.push_back(RandomElement(available));
            else
                engine::Log::Error("MissionManager: mission type '{}' has no reward type; its mission pays nothing",
                                   type->id);
            auto mission = std::make_shared<Mission>(type, std::move(rewards), CollectAction());
            // An emptied slot is refilled in place and the list grows only when there is none, so
            // the missions in other slots keep their index and the display its rows.
            auto empty = std::find(missions.begin(), missions.end(), nullptr);
            if (empty != missions.end())
                *empty = mission;
            else
                missions.push_back(mission);
            // Slot and count are final before the event goes out, because MissionItemDisplayer
            // looks the mission up in the slots when it is told.
            ++currentActiveMissionNumber;
            OnMissionCreate.Raise(*mission);
        }
    }
    SaveMissions();
}

void MissionManager::Destroy(const std::shared_ptr<Mission>& _mission) {
    // Held here: the caller's pointer may be the slot itself, which is emptied below.
    const std::shared_ptr<Mission> mission = _mission;
    if (!mission) return;
    auto slot = std::find(missions.begin(), missions.end(), mission);
    // A mission that no slot holds leaves the count alone, so destroying it twice does not lower
    // the count twice.
    if (slot == missions.end()) return;
    slot->reset();
    --currentActiveMissionNumber;
    OnMissionDestroy.Raise(*mission);
}

void MissionManager::ResetMission(const std::shared_ptr<Mission>& _mission) {
    // A null mission skips the destruction but still fills empty slots. The new mission takes the
    // slot just freed unless an earlier one is empty too, since Create searches from the front.
    if (_mission) Destroy(_mission);
    Create();
}

void MissionManager::ResetMission(int _missionIndex, bool _levelUp) {
    if (_missionIndex < 0 || _missionIndex >= static_cast<int>(missions.size())) return;
    std::shared_ptr<Mission> mission = missions[static_cast<size_t>(_missionIndex)];
    if (_levelUp && mission) mission->LevelUp();
    ResetMission(mission);
}

void MissionManager::ResetAllMissions() {
    ResetDelayedValues();
    for (size_t i = 0; i < missions.size(); ++i) ResetMission(missions[i]);
}

void MissionManager::ResetExpiredMissions() {
    const int64_t delay = missionSettings ? missionSettings->delayAfterCollect : 0;
    const MissionDate now = MissionNow();
    // Walks a copy of the slots while Destroy empties the real ones; a single Create then fills
    // all the gaps with one save.
    const std::vector<std::shared_ptr<Mission>> slots = missions;
    for (const auto& mission : slots)
        if (mission && mission->collectDate + delay * 10'000'000 <= now) Destroy(mission);
    Create();
}

// Does not test the goal, which is left to the caller. False means nothing was paid, and the
// displayer then skips its refresh.
bool MissionManager::CollectMission(const std::shared_ptr<Mission>& _mission, engine::Component* _missionItem) {
    if (!_mission || _mission->IsCompleted) {
        engine::Log::Warning("MissionManager: a mission already collected is not paid again");
        return false;
    }
    _mission->Collect(_missionItem);
    // Its coins are saved by the data layer at once; the mission must not reload uncollected.
    SaveMissions();
    return true;
}

void MissionManager::Collect(const std::vector<Reward>& _rewards, engine::Transform* _OriginReward) {
    if (!OnRewardCollect.Empty()) OnRewardCollect.Raise(_rewards, _OriginReward);
}

// ---- Levels ----

template <class F>
void MissionManager::ForEachMissionType(F&& f) const {
    // The types are shared with the live missions, so a level changed by f is seen at once by
    // missions already in a slot.
    if (!missionSettings) return;
    for (const auto& type : missionSettings->missionTypes)
        if (type) f(*type);
}

void MissionManager::LevelUpAllMissions() {
    ForEachMissionType([](MissionType& type) { type.LevelUp(); });
}

void MissionManager::LevelUpAllMissions(int _levelUnder) {
    ForEachMissionType([_levelUnder](MissionType& type) {
        if (type.level < _levelUnder) type.LevelUp();
    });
}

// Only raises: with levelMax 5 and a target of 8, a type at 2 goes to 5, while one at 4 stays
// there for a target of 3. HardSetAllMissionLevels also lowers.
void MissionManager::LevelUpAllMissionsToLevel(int _level) {
    ForEachMissionType([_level](MissionType& type) { type.level = std::max(type.level, std::min(_level, type.levelMax)); });
}

void MissionManager::HardSetAllMissionLevels(int _level) {
    ForEachMissionType([_level](MissionType& type) { type.level = std::min(_level, type.levelMax); });
}

void MissionManager::SaveTypeLevels() const {
    engine::SettingsStore& settings = engine::Settings::Instance();
    ForEachMissionType([&settings](MissionType& type) { settings.SetInt(TypeLevelKey(type.id), type.level); });
}

void MissionManager::RestoreTypeLevels() const {
    const engine::SettingsStore& settings = engine::Settings::Instance();
    ForEachMissionType([&settings](MissionType& type) {
        const std::string key = TypeLevelKey(type.id);
        if (!settings.HasKey(key)) return;
        const int level = settings.GetInt(key, type.level);
        // The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when the
        // bounds are crossed. With levelMax 5 a stored 9 becomes 5 and is logged.
        type.level = std::clamp(level, 0, std::max(0, type.levelMax));
        if (type.level != level)
            engine::Log::Error("Settings: '{}' holds level {} outside 0..{}; {} is used", key, level, type.levelMax,
                               type.level);
    });
}

// ---- The file ----

void MissionManager::SaveMissions() {
    SaveTypeLevels();
    if (savePath.empty()) return;
    std::vector<SavedMission> saved;
    saved.reserve(missions.size());
    // An empty slot is written as a default record, so the records behind it keep their slot
    // index.
    for (const auto& mission : missions) saved.push_back(mission ? mission->GetSavedMission() : SavedMission{});
    if (!JsonHelper::SaveArray(savePath, saved))
        engine::Log::Error("MissionManager: '{}' could not be saved", savePath.string());
}

// A missing, unreadable or malformed file gives an empty list, and LoadMissions then leaves the
// slots to Create. The error code passed to exists keeps a file system failure from throwing.
std::vector<SavedMission> MissionManager::ReadSavedMissions() {
    std::vector<SavedMission> records;
    if (savePath.empty()) return records;
    std::error_code error;
    if (!std::filesystem::exists(savePath, error)) return records;
    const std::optional<std::string> text = engine::ReadFile(savePath, engine::c_ReadLargeSave);
    if (!text) return records;
    std::string parseError;
    const std::optional<nlohmann::json> json = engine::ParseJson(*text, parseError);
    const nlohmann::json* array = nullptr;
    if (json && json->is_object())
        if (auto member = json->find("array"); member != json->end() && member->is_array()) array = &*member;
    if (!array) {
        engine::SetAside(savePath, json ? std::string("it holds no \"array\" of missions") : parseError);
        return records;
    }
    for (size_t i = 0; i < array->size(); ++i) {
        SavedMission record;
        // A goal missing or not a number reads as none, and its mission is drawn again.
        record.valueGoal = std::nanf("");
        engine::JsonErrors errors;
        // Errors are gathered for each record on its own, and the record is added all the same, so
        // one bad entry neither stops the reading nor shifts the others.
        engine::FromJson((*array)[i], record, &errors, "missions.json: array[" + std::to_string(i) + "]");
        records.push_back(std::move(record));
    }
    return records;
}

void MissionManager::LoadMissions() {
    missions.clear();
    currentActiveMissionNumber = 0;
    const std::vector<SavedMission> records = ReadSavedMissions();
    const int slots = missionSettings ? missionSettings->maxActiveMission : 0;
    if (static_cast<int>(records.size()) > slots)
        engine::Log::Warning("missions.json holds {} missions for {} slots; the extra ones are dropped",
                             records.size(), slots);
    // Every slot is in place before the first notification, so a listener never walks into a missing one.
    std::vector<std::shared_ptr<Mission>> loaded;
    // A refused record still takes its slot as null and is not counted: records A, bad, C for 3
    // slots give A, null, C with a count of 2, and Create below draws one mission into the gap.
    for (int i = 0; i < static_cast<int>(records.size()) && i < slots; ++i) {
        std::shared_ptr<Mission> mission = GetMission(records[static_cast<size_t>(i)]);
        missions.push_back(mission);
        if (mission) {
            ++currentActiveMissionNumber;
            loaded.push_back(mission);
        }
    }
    for (const auto& mission : loaded) OnMissionCreate.Raise(*mission);
    Create();
}

void MissionManager::EraseSavedMissions() {
    // The levels change only in memory here; the save at the end of LoadMissions, through Create,
    // writes them to the settings.
    HardSetAllMissionLevels(1);
    if (savePath.empty()) return;
    std::error_code error;
    std::filesystem::remove(savePath, error);
}

std::shared_ptr<MissionType> MissionManager::FindMissionType(std::string_view _id) const {
    if (!missionSettings) return nullptr;
    for (const auto& type : missionSettings->missionTypes)
        if (type && type->id == _id) return type;
    return nullptr;
}

std::shared_ptr<Mission> MissionManager::GetMission(const SavedMission& _savedMission) {
    const std::string& id = _savedMission.missionType.missionTypeId;
    std::shared_ptr<MissionType> type = FindMissionType(id);
    if (!type) {
        engine::Log::Warning("missions.json: no mission type '{}' any more; a new mission takes its slot", id);
        return nullptr;
    }
    if (!std::isfinite(_savedMission.valueGoal) || _savedMission.valueGoal < 0.0f) {
        engine::Log::Error("missions.json: mission '{}' has no valid goal; a new mission takes its slot", id);
        return nullptr;
    }
    const int level = _savedMission.missionType.missionTypeLevel;
    // Set before the rewards, which are built with type->level. The type object is shared, so when
    // two records name the same type the later one decides its level.
    type->level = std::clamp(level, 0, std::max(0, type->levelMax));
    if (type->level != level)
        engine::Log::Error("missions.json: mission '{}' has level {} outside 0..{}; {} is used", id, level,
                           type->levelMax, type->level);

    auto mission = std::make_shared<Mission>();
    mission->missionType = type;
    // missionSettings cannot be null from here on, as the type was found in it; the fallback draw
    // below relies on that.
    const auto& own = type->rewardTypes.empty() && missionSettings ? missionSettings->baseRewardTypes
                                                                   : type->rewardTypes;
    // Only the reward type's id is taken from the record; the reward is built anew for the type's
    // level. A reward whose type is gone gets a random available one, and is dropped when there is
    // none.
    for (const SavedReward& saved : _savedMission.rewards) {
        auto match = std::find_if(own.begin(), own.end(),
                                  [&](const auto& reward) { return reward && reward->id == saved.rewardTypeId; });
        std::shared_ptr<RewardType> rewardType = match != own.end() ? *match : nullptr;
        if (!rewardType) {
            rewardType = RandomElement(
                MissionUtility::GetAvailableRewardTypes(*missionSettings, *type));
            engine::Log::Warning("missions.json: no reward type '{}' for mission '{}'; '{}' is used",
                                 saved.rewardTypeId, id, rewardType ? rewardType->id : std::string());
        }
        if (rewardType) mission->rewards.emplace_back(rewardType, type->level);
    }
    mission->valueGoal = _savedMission.valueGoal;
    float current = _savedMission.currentValue;
    if (!std::isfinite(current) || current < 0.0f) {
        engine::Log::Error("missions.json: mission '{}' has progress {}; 0 is used", id, current);
        current = 0.0f;
    }
    mission->currentValue = current;
    mission->creationDate = ReadDate(_savedMission.creationDate, "creation date", id);
    mission->collectDate = ReadDate(_savedMission.collectDate, "collect date", id);
    mission->IsCompleted = _savedMission.IsCompleted();
    // The action is not part of the record, and a mission loaded without it would have no way back
    // to Collect.
    mission->collectAction = CollectAction();
    return mission;
}

void RegisterMissions() {
    using engine::Resources;
    // Each record type is registered only if it is not known yet, so one registered earlier
    // elsewhere is left as it is.
    if (!Resources::IsRegistered<RewardType>()) Resources::RegisterRecordType<RewardType>("mission reward type");
    if (!Resources::IsRegistered<MissionType>()) Resources::RegisterRecordType<MissionType>("mission type");
    if (!Resources::IsRegistered<MissionSettings>())
        Resources::RegisterRecordType<MissionSettings>("mission settings");
    engine::ComponentRegistry::Register<MissionManager>("MissionManager");
}

}  // namespace OstrelPackages::Tool
