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

void Timer::Update(float delta) {
    if (!isRunning) return;
    past += delta;
    if (tickRate <= 0.0f) {
        ++tickCount;
        Ticked.Raise(*this);
    } else if (past / tickRate > static_cast<float>(tickCount + 1)) {
        ++tickCount;
        Ticked.Raise(*this);
    }
    // A handler may have stopped it.
    if (!isRunning || past < duration) return;
    if (loop) {
        if (static_cast<int>(past / duration) > loopCount) {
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
    startTime = past = 0.0f;
    tickCount = loopCount = 0;
    if (TimeManager* manager = m_Manager.Get()) manager->RemoveTimer(*this);
}

void Timer::Reset() {
    isRunning = false;
    startTime = past = 0.0f;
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
    return std::clamp(past / duration, 0.0f, 1.0f);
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
