#pragma once
// A delayer: a component on a scene object of its own that waits a number of seconds, ticking at an interval,
// then times out. The plain Delay raises OnDelayCompleted and destroys its object; DelayAction also runs an
// action. Creating one does not start it: call Begin on what DelayManager returns.
//
//     DelayManager::CreateDelayer(2.0f).Frequency(0.5f).SkipIf([&] { return tapped; }).Begin();
//
// Unscaled delayers count real time and so keep counting while the game's time scale is 0; scaled ones count
// the game's fixed-step time and stand still with it. Keep a Handle to a delayer across frames: it destroys
// itself when it ends.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <functional>

namespace OstrelPackages::Tool {

enum class DelayState { Undefined = 0, WaitToStart = 1, Running = 2, Paused = 3, End = 4 };

enum class TimeScale { Scaled = 0, Unscaled = 1 };

class Delay : public engine::Component {
public:
    engine::Event<float> OnDelayRunning;  // the remaining seconds, at each tick
    engine::Event<> OnDelayCompleted;
    engine::Event<> OnDelaySkipped;
    engine::Event<> OnDelayCancelled;

    Delay& SetDelay(float seconds);
    Delay& Frequency(float interval);
    Delay& SkipIf(std::function<bool()> predicate);
    Delay& CancelIf(std::function<bool()> predicate);
    // Refused while running.
    Delay& Timescale(TimeScale timeScale);

    // From waiting or paused: starts counting. Refused otherwise.
    void Begin();
    // Only while running.
    void Pause();
    void Resume();
    // Times out now.
    void Skip();
    // Destroys the delayer without timing out.
    void Cancel();
    // Stops without destroying.
    void End();

    DelayState State() const { return m_State; }
    void SetState(DelayState state);
    float Interval() const { return m_Interval; }
    void SetInterval(float interval) { m_Interval = interval; }
    float GetDelay() const { return m_Delay; }
    TimeScale GetTimeScale() const { return m_ScaleTime; }

    // Scaled: the game's fixed-step clock. Unscaled: real time since start-up.
    float CurrentTime() const;
    float ElapsedTime() const { return CurrentTime() - m_StartTime; }
    float TotalElapsedTime() const { return CurrentTime() - m_StartTime + m_ElapsedTime; }
    float RemainingTime() const { return m_Delay - TotalElapsedTime(); }
    // Skipped, cancelled or timed out: nothing more will happen.
    bool IsFinished() const { return m_Finished; }

protected:
    void Update() override;
    virtual void OnTimeOut();
    // Ends the delayer for good and destroys its object.
    void Finish();

    std::function<bool()> m_SkipAction;
    std::function<bool()> m_CancelAction;
    float m_Delay = 0.0f;
    float m_StartTime = 0.0f;
    float m_ElapsedTime = 0.0f;
    float m_Interval = 1.0f;
    engine::RoutineHandle m_Timer;
    TimeScale m_ScaleTime = TimeScale::Unscaled;
    DelayState m_State = DelayState::WaitToStart;

private:
    engine::Routine Run();
    void StopTimer();

    bool m_Finished = false;
    bool m_InRoutine = false;
};

}  // namespace OstrelPackages::Tool
