#pragma once
// The packages' time manager: advances every running Timer at each fixed step, and counts days and sessions
// in the typed preferences when it is created. A scene object that survives scene loads.
//
// Changes to the set of advanced timers are queued and applied at the start of the next step. For each timer
// the last request wins: a timer stopped and restarted within one step stays registered, and one started and
// stopped within one step is never advanced.

#include "game/foundation/Pool/SingletonMB.h"

#include <string_view>
#include <vector>

namespace OstrelPackages::Tech {

class Timer;

class TimeManager : public SingletonMB<TimeManager> {
public:
    static constexpr std::string_view c_LastDayKey = "TimeManager_LastDay";
    static constexpr std::string_view c_DayCountKey = "TimeManager_DayCount";
    static constexpr std::string_view c_SessionCountKey = "TimeManager_SessionCount";
    static constexpr std::string_view c_DailySessionCountKey = "TimeManager_DailySessionCount";

    static constexpr std::string_view suffixDays = "days";
    static constexpr std::string_view suffixHours = "h";
    static constexpr std::string_view suffixMinutes = "m";
    static constexpr std::string_view suffixSeconds = "s";

    void AddTimer(Timer& timer);
    void RemoveTimer(Timer& timer);
    // Drops a timer from every list now (a timer being destroyed).
    void Forget(Timer& timer);

    // Applies the queued changes, then advances every registered timer by `delta`. FixedUpdate calls it.
    void Step(float delta);

    static int DayCount();
    static int SessionCount();
    static int DailySessionCount();

    size_t RegisteredCount() const;
    bool IsRegistered(const Timer& timer) const;

    std::vector<int> pausedContext;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroySpecific() override;

private:
    void CountLaunch();

    std::vector<Timer*> timers;
    std::vector<Timer*> timersToAdd;
    std::vector<Timer*> timersToRemove;
    bool m_Stepping = false;
};

}  // namespace OstrelPackages::Tech
