#pragma once
// The tween system in one include, and its world-wide switches for game code. Each call goes to the runner of
// World::Current() (see TweenRunner.h for how a world gets one).
//
// Time factor: scaled tweens advance by Time::DeltaTime() x factor, and DeltaTime already carries
// Time::TimeScale, so slow motion at scale s with a factor of 1/s keeps them in real time. Unscaled tweens
// (SetUnscaled) ignore both the scale and the factor.

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

#include <cstddef>

namespace engine {

class Tweens {
public:
    // Finite and >= 0; anything else is logged and ignored. 1 by default.
    static void SetTimeFactor(float factor) { TweenRunner::Current().SetTimeFactor(factor); }
    static float TimeFactor() { return TweenRunner::Current().TimeFactor(); }

    // Every tween aimed at target, or with that id, or every tween at all; see TweenRunner. Return how many.
    static int KillAll(const Instance& target, bool complete = false) {
        return TweenRunner::Current().KillAll(target, complete);
    }
    static int KillById(const void* id, bool complete = false) { return TweenRunner::Current().KillById(id, complete); }
    static int KillAll() { return TweenRunner::Current().KillAll(); }

    static size_t ActiveCount() { return TweenRunner::Current().ActiveCount(); }
};

}  // namespace engine
