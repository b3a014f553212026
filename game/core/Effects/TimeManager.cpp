/*
 * Ramps the game's time scale. StartSlowMotion and StopSlowMotion only record a target through
 * RampTo; Update then moves the scale a step each frame and hands it to SetTimeScale, which writes
 * the scale, the tween factor and the physics step together. The physics step is derived from
 * initFixedDeltaTime each time, so that value must be taken at full speed.
 */
#include "game/core/Effects/TimeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRunner.h"

#include <cmath>

void TimeManager::AwakeSpecific() { initFixedDeltaTime = engine::Time::FixedDeltaTime(); }

void TimeManager::Init() {
    initFixedDeltaTime = engine::Time::FixedDeltaTime();
    // Drops a ramp in progress but leaves the current time scale as it is.
    targetTimeScale = 1.0f;
    timeForReaching = 1.0f;
    Running = false;
}

void TimeManager::StartSlowMotion(float SlowMoFactor, float TimeToSlowDown) {
    // Written as a negation so that NaN is refused too, since NaN > 0 is false.
    if (!(TimeToSlowDown > 0.0f)) {
        engine::Log::Error("TimeToSlowDown can't be <= 0");
        return;
    }
    if (!std::isfinite(SlowMoFactor)) {
        engine::Log::Error("Slow motion factor {} is not a number: slow motion not started", SlowMoFactor);
        return;
    }
    slowMotionFactor = SlowMoFactor;
    slowDownTime = TimeToSlowDown;
    RampTo(SlowMoFactor, TimeToSlowDown);
}

void TimeManager::StopSlowMotion(float TimeToSlowUp) {
    if (!(TimeToSlowUp > 0.0f)) {
        engine::Log::Error("TimeToSlowUp can't be <= 0");
        return;
    }
    slowUpTime = TimeToSlowUp;
    RampTo(1.0f, TimeToSlowUp);
}

void TimeManager::RampTo(float target, float reachTime) {
    targetTimeScale = std::max(target, c_MinTimeScale);
    timeForReaching = reachTime;
    Running = true;
}

void TimeManager::Update() {
    if (!Running) return;
    const float current = engine::Time::TimeScale();
    // Unscaled time keeps the ramp from slowing itself. The reach time covers a whole unit of
    // scale: going from 0.1 to 1 with 0.5 takes about 0.45 s.
    const float step = engine::Time::UnscaledDeltaTime() / timeForReaching;
    float scale = current;
    if (std::abs(targetTimeScale - current) <= step)
        scale = targetTimeScale;
    else
        scale += targetTimeScale > current ? step : -step;
    if (std::abs(scale - targetTimeScale) <= c_SnapDistance) {
        scale = targetTimeScale;
        Running = false;
    }
    SetTimeScale(scale);
}

void TimeManager::SetTimeScale(float newTimeScale) {
    if (!std::isfinite(newTimeScale)) {
        engine::Log::Error("Time scale {} is not a number: kept at {}", newTimeScale, engine::Time::TimeScale());
        return;
    }
    const float scale = std::max(newTimeScale, c_MinTimeScale);
    engine::Time::SetTimeScale(scale);
    engine::TweenRunner::Of(GetWorld()).SetTimeFactor(1.0f / scale);
    engine::Time::SetFixedDeltaTime(initFixedDeltaTime * scale);
    m_Changed = true;
}

void TimeManager::OnDestroySpecific() {
    // A manager that never changed the scale leaves the global time values alone.
    if (!m_Changed) return;
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(initFixedDeltaTime);
    engine::TweenRunner::Of(GetWorld()).SetTimeFactor(1.0f);
}
