/*
 * Runs the wait before new missions: BeginCount derives an end time from the last collect date and
 * the number of completed missions, and a routine then refreshes the text until that time has
 * passed. Running out and skipping both go through EndTimer, which stops the routine and raises
 * the shared OnCountDownOver event. The remaining time is recomputed from the clock at each
 * refresh, so late ticks do not add up to drift.
 */
#include "game/meta_packages/Missions/MissionCountDown.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/meta_packages/Missions/SkipRVButton.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t c_TicksPerSecond = 10'000'000;
constexpr double c_TicksPerHour = 3600.0 * 1e7;

}  // namespace

void MissionCountDown::Awake() {
    ViewComponent::Awake();
    m_SkipButton = GetComponentInChildren<SkipRVButton>();
    if (SkipRVButton* skip = m_SkipButton.Get()) skip->OnSkipCountdown.Add<&MissionCountDown::EndTimer>(this);
}

void MissionCountDown::OnDestroy() {
    if (SkipRVButton* skip = m_SkipButton.Get()) skip->OnSkipCountdown.Remove<&MissionCountDown::EndTimer>(this);
}

// With 25 missions completed the share is 0.5; if the curve gives 1.5 there, the wait is 3 hours,
// or 108,000,000,000 ticks. Beyond 50 missions the share stays 1.
int64_t MissionCountDown::WaitingTicks(int _NbMissionCompleted) const {
    const float share = std::clamp(static_cast<float>(_NbMissionCompleted) / c_CompletedForLongestWait, 0.0f, 1.0f);
    const float hours = 2.0f * m_ProgressWaitingTime.Evaluate(share);
    if (!std::isfinite(hours) || hours < 0.0f) {
        engine::Log::Error("MissionCountDown '{}': the waiting curve gives {} hours; there is no wait",
                           GetObject().Name(), hours);
        return 0;
    }
    return static_cast<int64_t>(std::llround(static_cast<double>(hours) * c_TicksPerHour));
}

// A time already past reads "0". 26 hours read "2:0", as whole days are dropped and zero minutes
// are skipped.
std::string MissionCountDown::CountDownText(int64_t _RemainingTicks) {
    const int64_t seconds = std::max<int64_t>(0, _RemainingTicks / c_TicksPerSecond);
    const int64_t hours = seconds / 3600 % 24;
    const int64_t minutes = seconds / 60 % 60;
    std::string text;
    if (hours > 0) text += fmt::format("{}:", hours);
    if (minutes > 0) text += fmt::format("{}:", minutes);
    text += fmt::format("{}", seconds % 60);
    return text;
}

void MissionCountDown::BeginCount() {
    // Stops an earlier routine, so that two never tick side by side.
    StopCount();
    // The end time comes first: a first refresh against last count's (or no) end would end this one at once.
    OstrelPackages::Tool::MissionManager* manager = OstrelPackages::Tool::MissionManager::Instance();
    m_NbMissionCompleted = manager ? manager->NbMissionCompleted() : 0;
    m_WaitingTime = WaitingTicks(m_NbMissionCompleted);
    m_EndTime = (manager ? manager->LastMissionCompleteDate() : OstrelPackages::Tool::MissionNow()) + m_WaitingTime;
    Refresh();
    // When the end has already passed, Refresh has raised the event; a routine started now would
    // raise it again a second later.
    if (m_EndTime >= OstrelPackages::Tool::MissionNow()) m_Repeat = StartRoutine(EverySecond());
}

engine::Routine MissionCountDown::EverySecond() {
    for (;;) {
        co_await engine::WaitRealSeconds(1.0f);
        Refresh();
    }
}

void MissionCountDown::Refresh() {
    const OstrelPackages::Tool::MissionDate now = OstrelPackages::Tool::MissionNow();
    if (engine::UiText* text = m_CountDownText.Get()) text->SetText(CountDownText(m_EndTime - now));
    if (m_EndTime < now) EndTimer();
}

void MissionCountDown::EndTimer() {
    StopCount();
    if (!OnCountDownOver.Empty()) OnCountDownOver.Raise();
}

void MissionCountDown::StopCount() {
    if (m_Repeat) StopRoutine(m_Repeat);
    m_Repeat = {};
}
