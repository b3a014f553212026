/*
 * Plays a run's mission progress on the end-of-run list in two steps. UpdateMissionProgressViews
 * copies the progress from the manager, sets each row to its starting state and starts a routine
 * holding that copy. After the delay, AfterDelay passes each entry to the displayer, which shows
 * the mission and then its progress. m_Delayed tracks the one pending routine, so a new call
 * replaces the old wait. The last function registers the mission widgets under the names content
 * uses.
 */
#include "game/meta_packages/Missions/MissionView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/meta_packages/Missions/MissionCountDown.h"
#include "game/meta_packages/Missions/MissionItem.h"
#include "game/meta_packages/Missions/MissionItemDisplayer.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/meta_packages/Missions/SkipRVButton.h"

#include <algorithm>

using OstrelPackages::Tool::Mission;
using OstrelPackages::Tool::MissionItem;
using OstrelPackages::Tool::MissionItemDisplayer;
using OstrelPackages::Tool::MissionManager;
using OstrelPackages::Tool::MissionProgression;

void MissionView::Awake() {
    ViewComponent::Awake();
    m_MissionManager = MissionManager::Instance();
}

bool MissionView::IsMissionOnProgress(const std::vector<MissionProgression>& _MissionProgress,
                                      const Mission& _Mission) {
    // Matches the mission object itself, not its type, so a new mission of the same type doesn't
    // count as having advanced.
    return std::any_of(_MissionProgress.begin(), _MissionProgress.end(),
                       [&](const MissionProgression& entry) { return entry.mission.get() == &_Mission; });
}

void MissionView::UpdateMissionProgressViews(float _Delay) {
    // Looks the manager up again in case it wasn't there yet at Awake.
    if (!m_MissionManager) m_MissionManager = MissionManager::Instance();
    MissionManager* manager = m_MissionManager.Get();
    MissionItemDisplayer* displayer = m_ItemDisplayer.Get();
    if (!manager || !displayer) return;
    ShowGroupByDefault();
    FadeTo(0.0f, 1.0f, c_FadeInDuration, c_FadeInDelay);

    // Taken now: the screen clears the run's progress right after this call.
    std::vector<MissionProgression> progress = manager->GetMissionProgression();
    const std::vector<engine::Handle<MissionItem>> rows = displayer->MissionItems();
    const auto& slots = manager->GetMissions();
    // Slot i belongs to row i, so an empty slot leaves its row untouched, and slots or rows beyond
    // the shorter list are skipped.
    for (size_t i = 0; i < slots.size() && i < rows.size(); ++i) {
        const Mission* mission = slots[i].get();
        MissionItem* row = rows[i].Get();
        if (!mission || !row) continue;
        if (!IsMissionOnProgress(progress, *mission)) {
            row->SetProgressValue(mission->currentValue, mission->valueGoal, mission->IsGoalReach());
            continue;
        }
        // Until the delay is over the bar stands where this run began.
        for (const MissionProgression& entry : progress)
            if (entry.mission.get() == mission)
                row->SetProgressValue(entry.startValue, entry.goalValue, entry.startValue >= entry.goalValue);
    }
    // Stops a wait left from an earlier call, which would otherwise play its old progress over the
    // new. Clearing the handle matters when nothing advanced, since no new routine then overwrites
    // it.
    if (m_Delayed) StopRoutine(m_Delayed);
    m_Delayed = {};
    if (!progress.empty()) m_Delayed = StartRoutine(AfterDelay(_Delay, std::move(progress)));
}

// The progress is taken by value so that the coroutine owns it across the wait; a reference to the
// caller's local would dangle.
engine::Routine MissionView::AfterDelay(float _Delay, std::vector<MissionProgression> _Progress) {
    co_await engine::WaitRealSeconds(_Delay);
    // Cleared before the rows update, so Waiting() is already false then and a new
    // UpdateMissionProgressViews call made from there won't try to stop this routine.
    m_Delayed = {};
    for (const MissionProgression& entry : _Progress) UpdateMissionProgressView(entry);
}

// A set handle isn't enough, so the scheduler is also asked whether the routine still runs.
bool MissionView::Waiting() const { return m_Delayed && GetWorld().Routines().IsRunning(m_Delayed); }

void MissionView::UpdateMissionView(const std::shared_ptr<Mission>& _Mission) {
    if (MissionItemDisplayer* displayer = m_ItemDisplayer.Get()) displayer->Display(_Mission);
}

void MissionView::UpdateMissionProgressView(const MissionProgression& _MissionProgression) {
    MissionItemDisplayer* displayer = m_ItemDisplayer.Get();
    if (!displayer) return;
    displayer->Display(_MissionProgression.mission);
    displayer->UpdateMissionProgressView(_MissionProgression);
}

// The strings are the names content refers to: renaming a class or method in code is harmless
// while its string stays the same, but changing a string breaks content that uses it.
void RegisterMissionWidgets() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MissionView>("MissionView");
    ComponentRegistry::Register<MissionItem>("MissionItem");
    ComponentRegistry::Register<MissionItemDisplayer>("MissionItemDisplayer");
    ComponentRegistry::Register<MissionCountDown>("MissionCountDown");
    ComponentRegistry::Register<SkipRVButton>("SkipRVButton");
    ComponentRegistry::RegisterMethod<&MissionItem::OnRVClicked>("OnRVClicked");
    ComponentRegistry::RegisterMethod<&MissionItem::SkipMissionWithRV>("SkipMissionWithRV");
    ComponentRegistry::RegisterMethod<&MissionItem::CollectRewards>("CollectRewards");
    ComponentRegistry::RegisterMethod<&MissionItemDisplayer::ResetAllMissionsWithRV>("ResetAllMissionsWithRV");
    ComponentRegistry::RegisterMethod<&SkipRVButton::CALLBACK_buttonClicked>("CALLBACK_buttonClicked");
}
