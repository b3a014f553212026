#pragma once
// A duration timer with tick, loop and stop events, advanced by the packages' TimeManager at every fixed step
// (so in scaled time, and not at all while the game's time scale is 0). Without a TimeManager it starts and
// stops but never advances.
//
//     m_Timer.Ticked.Add<&Widget::OnTicked>(this);
//     m_Timer.Start(2.0f);

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace OstrelPackages::Tech {

class TimeManager;

class Timer {
public:
    Timer() = default;
    Timer(float duration, bool loop) : Timer(duration, 0.0f, 0.0f, loop, 0) {}
    Timer(float duration, float past, bool loop) : Timer(duration, past, 0.0f, loop, 0) {}
    Timer(float duration, float past, float tickRate, bool loop, int context)
        : duration(duration), tickRate(tickRate), loop(loop), context(context), past(past) {}
    // A timer that dies leaves the manager at once, so it is never advanced again.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    engine::Event<Timer&> Started;
    engine::Event<Timer&> Ticked;
    engine::Event<Timer&> Paused;
    engine::Event<Timer&> Resumed;
    engine::Event<Timer&> Looped;
    engine::Event<Timer&> Stopped;

    // Restarts a running timer; a positive duration replaces the stored one. A timer whose duration is then
    // not positive stops at once (raising Stopped).
    void Start(float newDuration = 0.0f);
    // One fixed step of `delta` seconds; nothing while not running.
    void Update(float delta);
    // ForceStop, then Stopped.
    void Stop();
    // Not running, counters to zero, unregistered; no event.
    void ForceStop();
    // Not running, counters to zero; no event and the registration is kept.
    void Reset();
    // Drops every handler of the six events.
    void Unbind();
    // Unbind and Reset.
    void Dispose();

    float StartTime() const { return startTime; }
    float Past() const { return static_cast<float>(past); }
    float PastNormalized() const;
    float Left() const { return duration - Past(); }
    float LeftNormalized() const { return 1.0f - PastNormalized(); }
    float Duration() const { return duration; }
    float TickRate() const { return tickRate; }
    bool Loop() const { return loop; }
    int Context() const { return context; }
    int TickCount() const { return tickCount; }
    int LoopCount() const { return loopCount; }
    bool IsOver() const { return Past() >= duration; }
    bool IsRunning() const { return isRunning; }
    // Only on a change: Paused when it becomes false, Resumed when it becomes true.
    void SetIsRunning(bool value);

private:
    friend class TimeManager;

    float duration = 0.0f;
    float tickRate = 0.0f;  // seconds between ticks; 0 ticks at every update
    bool loop = false;
    int context = 0;  // the caller's, unused here
    float startTime = 0.0f;
    double past = 0.0;  // summed in double: a float sum of thousands of steps drifts by most of a step
    int tickCount = 0;
    int loopCount = 0;
    bool isRunning = false;

    engine::Handle<TimeManager> m_Manager;  // where it was last registered
};

}  // namespace OstrelPackages::Tech
