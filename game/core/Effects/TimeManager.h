#pragma once
// Slow motion: the time scale eases toward a target, and scaled tweens and the physics step follow it so tweens
// keep their real-time speed and physics stays as smooth as at full speed.
//
//     TimeManager::Instance()->StartSlowMotion(0.1f, 0.1f);   // toward 0.1, at 1/0.1 scale units a second
//     TimeManager::Instance()->StopSlowMotion(0.5f);          // back toward 1
//
// The ramp steps by real frame time ÷ reach time and stops on the target, never past it, so a long frame or a
// short reach time cannot throw the scale below the target or leave it swinging. The scale never goes below
// c_MinTimeScale: at 0 the tween factor (1/s) would be infinite and the physics step 0, and nothing scaled
// could move again.

#include "game/core/Flow/SingletonMB.h"

class TimeManager : public SingletonMB<TimeManager> {
public:
    static constexpr float c_MinTimeScale = 0.01f;
    static constexpr float c_SnapDistance = 0.02f;

    float slowMotionFactor = 1.0f;
    float slowDownTime = 0.0f;
    float slowUpTime = 0.0f;
    float targetTimeScale = 1.0f;
    float timeForReaching = 1.0f;
    float initFixedDeltaTime = 0.02f;
    bool Running = false;

    // Takes the physics step as it is now as the full-speed step.
    void Init();
    // Errors, changing nothing: a reach time of 0 or less, or a factor that is not a number.
    void StartSlowMotion(float SlowMoFactor, float TimeToSlowDown);
    void StopSlowMotion(float TimeToSlowUp);
    // The time scale, the tweens' time factor 1/s and the physics step initFixedDeltaTime × s at once; s below
    // c_MinTimeScale is raised to it, and a value that is not a number is refused with an error.
    void SetTimeScale(float newTimeScale);

protected:
    void AwakeSpecific() override;
    void Update() override;
    // Full speed again for whatever comes after this manager (a reloaded scene starts unslowed).
    void OnDestroySpecific() override;

private:
    void RampTo(float target, float reachTime);
    bool m_Changed = false;
};
