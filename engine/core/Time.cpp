/*
 * Static access to the time values of whichever world is current; the world is looked up on each
 * call, so nothing is cached here.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

TimeState& Time::State() { return World::Current().GetTime(); }
float Time::DeltaTime() { return State().DeltaTime; }
float Time::UnscaledDeltaTime() { return State().UnscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().FixedDeltaTime; }
// The floor keeps the step above zero: 0 becomes 0.0001 s.
void Time::SetFixedDeltaTime(float seconds) { State().FixedDeltaTime = std::max(seconds, 1e-4f); }
// The total is kept as a double and narrowed on reading, so rounding to float does not build up in
// it.
float Time::GameTime() { return static_cast<float>(State().GameTime); }
float Time::UnscaledTime() { return static_cast<float>(State().UnscaledTime); }
float Time::RealTimeSinceStartup() { return static_cast<float>(State().RealTime); }
float Time::TimeScale() { return State().TimeScale; }
void Time::SetTimeScale(float scale) { State().TimeScale = std::max(scale, 0.0f); }
uint64_t Time::FrameCount() { return State().FrameCount; }
bool Time::InFixedStep() { return State().InFixedStep; }

}  // namespace engine
