#include "game/foundation/Time/TimeManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/foundation/Time/AutomationDate.h"
#include "game/foundation/Time/Timer.h"

#include <algorithm>
#include <cmath>

namespace OstrelPackages::Tech {
namespace {

bool Contains(const std::vector<Timer*>& list, const Timer* timer) {
    return std::find(list.begin(), list.end(), timer) != list.end();
}

void Erase(std::vector<Timer*>& list, const Timer* timer) {
    const auto it = std::find(list.begin(), list.end(), timer);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void TimeManager::Awake() {
    GetWorld().DontDestroyOnLoad(GetObject());
    CountLaunch();
}

void TimeManager::CountLaunch() {
    // The session total goes to disk before the daily count, so a kill between the two files never leaves
    // more sessions today than in all.
    BinaryPrefs::SaveFirst(c_SessionCountKey);
    const double lastDay = BinaryPrefs::GetDouble(c_LastDayKey, 0.0);
    const engine::DateTime now = engine::Clock::LocalNow();
    const bool never = lastDay == 0.0;
    if (never || !AutomationDate::SameDay(lastDay, now)) {
        BinaryPrefs::SetDouble(c_LastDayKey, AutomationDate::FromDateTime(now));
        BinaryPrefs::SetInt(c_DayCountKey, BinaryPrefs::GetInt(c_DayCountKey, 0) + 1);
        BinaryPrefs::SetInt(c_DailySessionCountKey, 1);
    } else {
        BinaryPrefs::SetInt(c_DailySessionCountKey, BinaryPrefs::GetInt(c_DailySessionCountKey, 0) + 1);
    }
    BinaryPrefs::SetInt(c_SessionCountKey, BinaryPrefs::GetInt(c_SessionCountKey, 0) + 1);
    engine::Log::Info("TimeManager: day {}, session {}, session {} of the day{}", DayCount(), SessionCount(),
                      DailySessionCount(), never ? " (first launch)" : "");
}

int TimeManager::DayCount() { return BinaryPrefs::GetInt(c_DayCountKey, 1); }
int TimeManager::SessionCount() { return BinaryPrefs::GetInt(c_SessionCountKey, 0); }
int TimeManager::DailySessionCount() { return BinaryPrefs::GetInt(c_DailySessionCountKey, 0); }

void TimeManager::AddTimer(Timer& timer) {
    timer.m_Manager = this;
    Erase(timersToRemove, &timer);
    if (!Contains(timersToAdd, &timer)) timersToAdd.push_back(&timer);
}

void TimeManager::RemoveTimer(Timer& timer) {
    Erase(timersToAdd, &timer);
    if (!Contains(timersToRemove, &timer)) timersToRemove.push_back(&timer);
}

void TimeManager::Forget(Timer& timer) {
    Erase(timersToAdd, &timer);
    Erase(timersToRemove, &timer);
    const auto it = std::find(timers.begin(), timers.end(), &timer);
    if (it == timers.end()) return;
    // Mid-step the slot is blanked and swept afterwards, so the walk over the list stays valid.
    if (m_Stepping)
        *it = nullptr;
    else
        timers.erase(it);
}

void TimeManager::FixedUpdate() { Step(engine::Time::DeltaTime()); }

void TimeManager::Step(float delta) {
    for (Timer* timer : timersToAdd)
        if (!Contains(timers, timer)) timers.push_back(timer);
    for (Timer* timer : timersToRemove) Erase(timers, timer);
    timersToAdd.clear();
    timersToRemove.clear();

    m_Stepping = true;
    // Timers registered during the walk wait in the queue for the next step.
    for (size_t i = 0; i < timers.size(); ++i)
        if (Timer* timer = timers[i]) timer->Update(delta);
    m_Stepping = false;
    std::erase(timers, nullptr);
}

size_t TimeManager::RegisteredCount() const {
    return static_cast<size_t>(std::count_if(timers.begin(), timers.end(), [](Timer* t) { return t != nullptr; }));
}

bool TimeManager::IsRegistered(const Timer& timer) const { return Contains(timers, &timer); }

void TimeManager::OnDestroySpecific() {
    // Timers hold a weak handle to their manager: they read it as gone from now on.
    timers.clear();
    timersToAdd.clear();
    timersToRemove.clear();
}

}  // namespace OstrelPackages::Tech
