#include "game/foundation/Delay/Delay.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>

namespace OstrelPackages::Tool {

Delay& Delay::SetDelay(float seconds) {
    m_Delay = seconds;
    return *this;
}

Delay& Delay::Frequency(float interval) {
    m_Interval = interval;
    return *this;
}

Delay& Delay::SkipIf(std::function<bool()> predicate) {
    m_SkipAction = std::move(predicate);
    return *this;
}

Delay& Delay::CancelIf(std::function<bool()> predicate) {
    m_CancelAction = std::move(predicate);
    return *this;
}

Delay& Delay::Timescale(TimeScale timeScale) {
    if (m_State == DelayState::Running) {
        engine::Log::Error("Can't modify Delay's timescale while timer is running.");
        return *this;
    }
    m_ScaleTime = timeScale;
    return *this;
}

float Delay::CurrentTime() const {
    const engine::TimeState& time = engine::Time::State();
    // Real time, not the fixed-step clock: no fixed step runs at time scale 0, and an unscaled delayer must
    // keep counting then.
    return static_cast<float>(m_ScaleTime == TimeScale::Scaled ? time.FixedTime : time.RealTime);
}

void Delay::SetState(DelayState state) {
    m_State = state;
    switch (state) {
        case DelayState::Undefined:
        case DelayState::WaitToStart:
            GetObject().SetName("Delayer Pending");
            break;
        case DelayState::Running:
            break;  // the routine names it at each tick
        case DelayState::Paused:
            GetObject().SetName(fmt::format("Delayer Paused At : {}", TotalElapsedTime()));
            break;
        case DelayState::End:
            GetObject().SetName("Delayer Ended");
            break;
    }
}

void Delay::Begin() {
    if (m_Finished || (m_State != DelayState::WaitToStart && m_State != DelayState::Paused)) {
        engine::Log::Error("Delayer can't start (it's either ended or already running)");
        return;
    }
    m_State = DelayState::Running;
    m_Timer = StartRoutine(Run());
}

engine::Routine Delay::Run() {
    m_StartTime = CurrentTime();
    for (;;) {
        const float remaining = m_Delay - TotalElapsedTime();
        if (!(remaining > 0.0f)) break;
        GetObject().SetName(fmt::format("Delayer Running : {}", remaining));
        OnDelayRunning.Raise(remaining);
        // The wait is measured on the very clock the remaining time is read from: frame time and the
        // fixed-step clock differ by part of a step, which would put the time-out a whole interval late.
        const float wait = std::max(m_Interval, 0.0f);
        const float delay = m_Delay;
        const float due = TotalElapsedTime() + wait;
        // When this wait reaches the delay, rounding of the clock must not add another interval.
        const bool last = delay - TotalElapsedTime() <= wait;
        do {
            co_await engine::NextFrame{};
        } while (TotalElapsedTime() < due);
        if (last && m_Delay == delay) break;
    }
    m_InRoutine = true;
    OnTimeOut();
    m_InRoutine = false;
}

void Delay::Pause() {
    if (m_State != DelayState::Running) {
        engine::Log::Error("Delayer can't pause, it's not running");
        return;
    }
    // The stretch is counted before the state change names the object after the total.
    m_ElapsedTime += ElapsedTime();
    m_StartTime = CurrentTime();
    SetState(DelayState::Paused);
    StopTimer();
}

void Delay::Resume() {
    if (m_State != DelayState::Paused) {
        engine::Log::Error("Delayer can't resume, it's not paused)");
        return;
    }
    Begin();
}

void Delay::Skip() {
    if (m_Finished) return;
    StopTimer();
    OnDelaySkipped.Raise();
    OnTimeOut();
}

void Delay::Cancel() {
    if (m_Finished) return;
    StopTimer();
    OnDelayCancelled.Raise();
    Finish();
}

void Delay::End() {
    SetState(DelayState::End);
    StopTimer();
}

void Delay::Update() {
    if (m_Finished) return;
    if (m_SkipAction && m_SkipAction()) Skip();
    // A skipped delayer has timed out: cancelling it as well would report both endings.
    if (m_Finished) return;
    if (m_CancelAction && m_CancelAction()) Cancel();
}

void Delay::OnTimeOut() {
    End();
    OnDelayCompleted.Raise();
    Finish();
}

void Delay::Finish() {
    m_Finished = true;
    GetWorld().Destroy(&GetObject());
}

void Delay::StopTimer() {
    // From inside the routine there is nothing to stop: it finishes on its own right after.
    if (m_Timer && !m_InRoutine) StopRoutine(m_Timer);
    m_Timer = {};
}

}  // namespace OstrelPackages::Tool
