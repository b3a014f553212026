#include "game/foundation/Time/Timer.h"

#include "engine/core/World.h"
#include "game/foundation/Time/TimeManager.h"

#include <algorithm>

namespace OstrelPackages::Tech {

Timer::~Timer() {
    if (TimeManager* manager = m_Manager.Get()) manager->Forget(*this);
}

void Timer::Start(float newDuration) {
    if (isRunning) ForceStop();
    if (newDuration > 0.0f) duration = newDuration;
    if (!(duration > 0.0f)) {
        Stop();
        return;
    }
    engine::World* world = engine::World::CurrentOrNull();
    startTime = world ? static_cast<float>(world->GetTime().RealTime) : 0.0f;
    isRunning = true;
    if (TimeManager* manager = TimeManager::Instance()) manager->AddTimer(*this);
    Started.Raise(*this);
}

namespace {

// The counted time is a sum of fixed steps whose float value is not the step meant (0.02 is stored a little
// short, 1/30 a little long), so a threshold reached in exactly n steps would move by one step either way. A
// thousandth of a step is far above that drift over minutes of counting, and far below a step.
double Tolerance(float delta) { return delta > 0.0f ? static_cast<double>(delta) * 1e-3 : 0.0; }

}  // namespace

void Timer::Update(float delta) {
    if (!isRunning) return;
    past += delta;
    const double tolerance = Tolerance(delta);
    const bool tick =
        tickRate <= 0.0f || past > static_cast<double>(tickRate) * static_cast<double>(tickCount + 1) + tolerance;
    if (tick) {
        ++tickCount;
        // A handler may have destroyed the timer, or stopped it.
        if (!Ticked.Raise(*this)) return;
    }
    if (!isRunning || past + tolerance < static_cast<double>(duration)) return;
    if (loop) {
        if (static_cast<int>((past + tolerance) / static_cast<double>(duration)) > loopCount) {
            ++loopCount;
            Looped.Raise(*this);
        }
    } else {
        Stop();
    }
}

void Timer::Stop() {
    ForceStop();
    Stopped.Raise(*this);
}

void Timer::ForceStop() {
    isRunning = false;
    startTime = 0.0f;
    past = 0.0;
    tickCount = loopCount = 0;
    if (TimeManager* manager = m_Manager.Get()) manager->RemoveTimer(*this);
}

void Timer::Reset() {
    isRunning = false;
    startTime = 0.0f;
    past = 0.0;
    tickCount = loopCount = 0;
}

void Timer::Unbind() {
    Started.Clear();
    Ticked.Clear();
    Paused.Clear();
    Resumed.Clear();
    Looped.Clear();
    Stopped.Clear();
}

void Timer::Dispose() {
    Unbind();
    Reset();
}

float Timer::PastNormalized() const {
    if (!(duration > 0.0f)) return 1.0f;
    return std::clamp(Past() / duration, 0.0f, 1.0f);
}

void Timer::SetIsRunning(bool value) {
    if (isRunning == value) return;
    isRunning = value;
    if (value)
        Resumed.Raise(*this);
    else
        Paused.Raise(*this);
}

}  // namespace OstrelPackages::Tech
