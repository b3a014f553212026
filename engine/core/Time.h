#pragma once
// Frame time of the current world. Inside FixedUpdate (and the fixed-step phase) DeltaTime() is the fixed step.

#include <cstdint>

namespace engine {

struct TimeState {
    float DeltaTime = 0.0f;           // scaled, of this frame (or the fixed step inside fixed steps)
    float UnscaledDeltaTime = 0.0f;   // real frame time, clamped to MaximumDeltaTime
    double GameTime = 0.0;            // scaled seconds since start-up
    double UnscaledTime = 0.0;        // unscaled seconds since start-up (clamped frames)
    double RealTime = 0.0;            // real seconds since start-up, never clamped
    float FixedDeltaTime = 0.02f;
    double FixedTime = 0.0;
    float TimeScale = 1.0f;
    float MaximumDeltaTime = 1.0f / 3.0f;
    uint64_t FrameCount = 0;
    bool InFixedStep = false;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float GameTime();          // scaled seconds since start-up
    static float UnscaledTime();
    static float RealTimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static uint64_t FrameCount();
    static bool InFixedStep();
    static TimeState& State();
};

}  // namespace engine
