#pragma once
// The countdown shown once every mission is collected: 2 x the designers' curve over the share of 50 completed
// missions, in hours, from the manager's collect date. Its end, or a skip for a rewarded video, replaces all
// missions. The text counts down in real time, once a second, as "1:5" (1 h 0 min 5 s).

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"
#include "game/meta_packages/Missions/MissionTypes.h"
#include "game/screens/ViewComponent.h"

#include <cstdint>
#include <string>

class SkipRVButton;

class MissionCountDown : public ViewComponent {
public:
    static constexpr int c_CompletedForLongestWait = 50;

    static inline engine::Event<> OnCountDownOver;

    engine::Handle<engine::UiText> m_CountDownText;
    OstrelPackages::Tool::MissionDate m_EndTime = 0;
    engine::Curve m_ProgressWaitingTime;
    int m_NbMissionCompleted = 0;
    // In ticks of 100 ns.
    int64_t m_WaitingTime = 0;
    engine::Handle<SkipRVButton> m_SkipButton;

    void BeginCount();
    void Refresh();
    void EndTimer();
    void StopCount();
    bool Counting() const { return static_cast<bool>(m_Repeat); }

    // The wait for `_NbMissionCompleted` missions completed, in ticks.
    int64_t WaitingTicks(int _NbMissionCompleted) const;
    // Hours and minutes only when above 0, days left out: "1:5" for 1 h 0 min 5 s, "0" once over.
    static std::string CountDownText(int64_t _RemainingTicks);

    template <class V>
    void Visit(V& v) {
        v.Field("m_CountDownText", m_CountDownText);
        v.Field("m_ProgressWaitingTime", m_ProgressWaitingTime);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine EverySecond();
    engine::RoutineHandle m_Repeat;
};
