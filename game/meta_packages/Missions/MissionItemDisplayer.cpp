/*
 * Keeps the rows on screen in step with the slots of the MissionManager. Enabling the component
 * calls Display(), which settles the mode through DisplayType and then refreshes the rows slot by
 * slot; GetMissionItem makes missing rows and wires their events to the handlers further down.
 * Those handlers ask the manager to collect or replace a mission, and a replacement comes back
 * through OnMissionCreate, which refreshes its slot. Init has to run first, since it finds the
 * manager and subscribes. A slot's index is also its row's index, so neither list may be
 * reordered.
 */
#include "game/meta_packages/Missions/MissionItemDisplayer.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/meta_packages/Missions/MissionCountDown.h"
#include "game/meta_packages/Missions/MissionManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace OstrelPackages::Tool {

void MissionItemDisplayer::Awake() {
    ViewComponent::Awake();
    Init();
    if (engine::UiButton* button = m_ReplaceAllButton.Get())
        button->OnClick.Add<&MissionItemDisplayer::ResetAllMissionsWithRV>(this);
}

void MissionItemDisplayer::OnEnable() { Display(); }

void MissionItemDisplayer::OnDestroy() {
    if (engine::UiButton* button = m_ReplaceAllButton.Get())
        button->OnClick.Remove<&MissionItemDisplayer::ResetAllMissionsWithRV>(this);
    if (MissionManager* manager = missionManager.Get(); manager && m_Subscribed)
        manager->OnMissionCreate.Remove<&MissionItemDisplayer::OnMissionCreated>(this);
    m_Subscribed = false;
}

// Can run again: the old subscription is dropped through the old handle before missionManager is
// overwritten, so one creation does not reach OnMissionCreated twice. Without a manager
// m_Subscribed stays false, and the methods that need one return early.
void MissionItemDisplayer::Init() {
    missionItems.clear();
    if (MissionManager* manager = missionManager.Get(); manager && m_Subscribed)
        manager->OnMissionCreate.Remove<&MissionItemDisplayer::OnMissionCreated>(this);
    m_Subscribed = false;
    missionManager = MissionManager::Instance();
    MissionManager* manager = missionManager.Get();
    if (!manager) {
        engine::Log::Warning("MissionItemDisplayer: no MissionManager in the scene; the list stays empty");
        return;
    }
    manager->OnMissionCreate.Add<&MissionItemDisplayer::OnMissionCreated>(this);
    m_Subscribed = true;
}

// ---- Modes ----

MissionDisplayType MissionItemDisplayer::CheckDisplayType() const {
    // Without a manager the answer is MISSION, so the countdown starts only for a list known to be
    // complete.
    const MissionManager* manager = missionManager.Get();
    return manager && manager->IsAllMissionCompleted() ? MissionDisplayType::COUNTDOWN : MissionDisplayType::MISSION;
}

void MissionItemDisplayer::DisplayType(MissionDisplayType _Type) {
    // Stored before anything else: BeginCount can lead back here through new missions and set
    // MISSION, and that inner value must be the one left standing when the outer call returns.
    m_DisplayType = _Type;
    ::MissionCountDown* countDown = m_CountDown.Get();
    if (_Type == MissionDisplayType::COUNTDOWN) {
        if (countDown) countDown->ShowGroupByDefault();
        HideGroup();
        // Last: the count may already be over, and its end replaces every mission through this list.
        if (countDown) countDown->BeginCount();
    } else {
        if (countDown) {
            countDown->StopCount();
            countDown->HideGroup();
        }
        ShowGroupByDefault();
    }
}

// ---- Rows ----

int MissionItemDisplayer::SlotOf(const Mission* _mission) const {
    // Matches by address, not by id, so two missions of one type stay distinct and a replaced
    // mission is no longer found.
    const MissionManager* manager = missionManager.Get();
    if (!manager || !_mission) return -1;
    const auto& slots = manager->GetMissions();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].get() == _mission) return static_cast<int>(i);
    return -1;
}

int MissionItemDisplayer::IndexOf(const MissionItem& _missionItem) const {
    for (size_t i = 0; i < missionItems.size(); ++i)
        if (missionItems[i].Get() == &_missionItem) return static_cast<int>(i);
    return -1;
}

void MissionItemDisplayer::ShowRow(int _missionIndex) {
    MissionManager* manager = missionManager.Get();
    if (!manager) return;
    // A copy of the pointer keeps the mission alive while its row is drawn, even if the slot is
    // emptied meanwhile.
    const std::shared_ptr<Mission> mission = manager->GetMissions()[static_cast<size_t>(_missionIndex)];
    if (!mission) {
        // An empty slot shows nothing: a row it had is cleared and put away until the slot is filled.
        if (_missionIndex < static_cast<int>(missionItems.size()))
            if (MissionItem* row = missionItems[static_cast<size_t>(_missionIndex)].Get()) {
                row->Display(nullptr);
                row->GetObject().SetActive(false);
            }
        return;
    }
    if (MissionItem* row = GetMissionItem(mission, _missionIndex)) {
        if (!row->GetObject().ActiveSelf()) row->GetObject().SetActive(true);
        row->Display(mission);
    }
}

void MissionItemDisplayer::Display() {
    DisplayType(CheckDisplayType());
    // The countdown's end may have replaced every mission and brought the list back already.
    MissionManager* manager = missionManager.Get();
    if (m_DisplayType != MissionDisplayType::MISSION || !manager) return;
    for (int i = 0; i < static_cast<int>(manager->GetMissions().size()); ++i) ShowRow(i);
}

// Refreshes each slot whose mission points to this very MissionType object. Slots may share a
// type: if 0 and 2 do, both rows are redrawn.
void MissionItemDisplayer::Display(const MissionType& _missionType) {
    DisplayType(CheckDisplayType());
    MissionManager* manager = missionManager.Get();
    if (m_DisplayType != MissionDisplayType::MISSION || !manager) return;
    const auto& slots = manager->GetMissions();
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (slots[static_cast<size_t>(i)] && slots[static_cast<size_t>(i)]->missionType.get() == &_missionType)
            ShowRow(i);
}

void MissionItemDisplayer::Display(const std::shared_ptr<Mission>& _mission) {
    DisplayType(CheckDisplayType());
    if (m_DisplayType != MissionDisplayType::MISSION) return;
    if (MissionItem* row = GetMissionItem(_mission)) {
        if (!row->GetObject().ActiveSelf()) row->GetObject().SetActive(true);
        row->Display(_mission);
    }
}

// The notice carries a plain reference while the rows take a shared_ptr, so the mission is looked
// up in the slots; the manager therefore has to place it before raising the event. Display also
// checks the mode again, so the first new mission among completed ones brings the list back from
// the countdown.
void MissionItemDisplayer::OnMissionCreated(Mission& _mission) {
    MissionManager* manager = missionManager.Get();
    const int slot = SlotOf(&_mission);
    if (!manager || slot < 0) return;
    Display(manager->GetMissions()[static_cast<size_t>(slot)]);
}

// Makes rows in order until the index exists, since a row's place in missionItems is its slot.
// With no rows and index 2 it makes rows 0 and 1 inactive, then row 2. Null comes back for a
// negative index, a missing or unfit template, or a row destroyed since.
MissionItem* MissionItemDisplayer::GetMissionItem(const std::shared_ptr<Mission>& _mission, int _missionIndex) {
    if (_missionIndex < 0) return nullptr;
    while (static_cast<int>(missionItems.size()) <= _missionIndex) {
        if (!missionItemTemplate) {
            engine::Log::Error("MissionItemDisplayer '{}' has no row template: its missions are not shown",
                               GetObject().Name());
            return nullptr;
        }
        engine::Object* object = engine::Instantiate(missionItemTemplate, &GetTransform());
        MissionItem* row = object ? object->GetComponent<MissionItem>() : nullptr;
        if (!row) {
            engine::Log::Error("MissionItemDisplayer: the row template '{}' holds no MissionItem",
                               missionItemTemplate->Source());
            // An instance without a MissionItem would stay under this transform with nothing
            // pointing to it, and each further call would add another.
            if (object) GetWorld().Destroy(object);
            return nullptr;
        }
        object->SetName(c_DefaultRowName);
        // A row made on the way to a later slot stays put away until its own slot is shown.
        if (static_cast<int>(missionItems.size()) != _missionIndex) object->SetActive(false);
        // Wired once, when the row is made; later calls return the same row and must not add the
        // handlers again.
        row->OnTimerEnd.Add<&MissionItemDisplayer::AskForNewMissionWithLevelUp>(this);
        row->OnMissionReset.Add<&MissionItemDisplayer::AskForNewMission>(this);
        row->OnMissionCollect.Add<&MissionItemDisplayer::CollectRewards>(this);
        row->OnRVButtonClicked.Add<&MissionItemDisplayer::OnRvButtonClicked>(this);
        missionItems.emplace_back(row);
    }
    MissionItem* row = missionItems[static_cast<size_t>(_missionIndex)].Get();
    if (row && _mission && _mission->missionType) row->GetObject().SetName(_mission->missionType->id);
    return row;
}

MissionItem* MissionItemDisplayer::GetMissionItem(const std::shared_ptr<Mission>& _mission) {
    const int slot = SlotOf(_mission.get());
    if (slot < 0) {
        engine::Log::Warning("The mission {} doesn't exist in the MissionManager missions list.",
                             _mission ? _mission->ToString() : std::string("none"));
        return nullptr;
    }
    return GetMissionItem(_mission, slot);
}

MissionItem* MissionItemDisplayer::GetMissionItem(int _missionIndex) {
    MissionManager* manager = missionManager.Get();
    const auto* slots = manager ? &manager->GetMissions() : nullptr;
    if (!slots || _missionIndex < 0 || _missionIndex >= static_cast<int>(slots->size()) ||
        !(*slots)[static_cast<size_t>(_missionIndex)]) {
        engine::Log::Warning("There is no mission at index {} in the MissionManager missions list.", _missionIndex);
        return nullptr;
    }
    return GetMissionItem((*slots)[static_cast<size_t>(_missionIndex)], _missionIndex);
}

void MissionItemDisplayer::UpdateMissionProgressView(const MissionProgression& _MissionProgression) {
    MissionItem* row = GetMissionItem(_MissionProgression.mission);
    if (!row) return;
    // The row is put at the start value first and then sent to the end value, so the gain shows:
    // with start 4, end 7 and goal 10 it goes from 4 to 7 out of 10.
    row->SetProgressValue(_MissionProgression.startValue, _MissionProgression.goalValue, false);
    row->UpdateProgressValue(_MissionProgression.startValue, _MissionProgression.endValue,
                             _MissionProgression.goalValue, [] { engine::Log::Info("Mission Is Goal Reached"); });
}

// ---- What the rows ask ----

void MissionItemDisplayer::CollectRewards(MissionItem& _missionItem) {
    MissionManager* manager = missionManager.Get();
    const int index = IndexOf(_missionItem);
    if (!manager || index < 0 || index >= static_cast<int>(manager->GetMissions().size())) return;
    const std::shared_ptr<Mission> mission = manager->GetMissions()[static_cast<size_t>(index)];
    if (!mission) {
        engine::Log::Warning("MissionItemDisplayer: slot {} is empty, there is nothing to collect", index);
        return;
    }
    // The goal is tested here because CollectMission refuses only null or completed missions.
    if (!mission->IsGoalReach()) {
        engine::Log::Info("goal isn't reach for this mission type : {}/{}", mission->currentValue, mission->valueGoal);
        return;
    }
    // The manager refuses a mission already collected: it is paid once, whoever asks again.
    if (!manager->CollectMission(mission, &_missionItem)) return;
    // Either overload checks the mode again, so the collect that completes the last mission
    // switches to the countdown.
    if (mission->missionType)
        Display(*mission->missionType);
    else
        Display();
}

// The mission levels up before the manager draws its replacement. An unknown row gives index -1,
// which ResetMission ignores; AskForNewMission relies on the same.
void MissionItemDisplayer::AskForNewMissionWithLevelUp(MissionItem& _missionItem) {
    if (MissionManager* manager = missionManager.Get()) manager->ResetMission(IndexOf(_missionItem), true);
}

void MissionItemDisplayer::AskForNewMission(MissionItem& _missionItem) {
    if (MissionManager* manager = missionManager.Get()) manager->ResetMission(IndexOf(_missionItem), false);
}

// The row is held by a handle and the mission by a shared_ptr, because either can be replaced
// before the video answers: a destroyed row ends the claim silently, while the mission stays valid
// for the slot check in Claim.
void MissionItemDisplayer::OnRvButtonClicked(const std::shared_ptr<Mission>& _MissionToClaim,
                                             MissionItem& _MissionItem) {
    AskMissionVideo(*this, m_VideoPending,
                    [this, row = engine::Handle<MissionItem>(&_MissionItem), mission = _MissionToClaim](bool watched) {
                        if (!watched)
                            ToastManager::NewToast(c_MissionVideoNotReady);
                        else if (MissionItem* item = row.Get())
                            Claim(mission, *item);
                    });
}

// Pays without testing the goal, unlike CollectRewards: a watched video is enough, whatever the
// progress.
void MissionItemDisplayer::Claim(const std::shared_ptr<Mission>& _mission, MissionItem& _missionItem) {
    // The mission may have been replaced while the video played: a mission no slot holds pays nothing.
    if (SlotOf(_mission.get()) < 0) {
        engine::Log::Warning("MissionItemDisplayer: the claimed mission has been replaced; nothing is paid");
        return;
    }
    MissionManager* manager = missionManager.Get();
    if (!manager || !manager->CollectMission(_mission, &_missionItem)) return;
    Display(_mission);
}

void MissionItemDisplayer::ResetAllMissions() {
    // A row's reset replaces its slot's mission, which refreshes the rows through the creation notices.
    const std::vector<engine::Handle<MissionItem>> rows = missionItems;
    for (const auto& handle : rows)
        if (MissionItem* row = handle.Get()) row->ResetMission();
}

void MissionItemDisplayer::ResetAllMissionsWithRV() {
    AskMissionVideo(*this, m_VideoPending, [this](bool watched) { ResetAllMissions(watched); });
}

void MissionItemDisplayer::ResetAllMissions(bool _completed) {
    if (_completed) ResetAllMissions();
}

}  // namespace OstrelPackages::Tool
