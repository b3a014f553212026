/*
 * Recomputes the scale from InitScale and the summed time each frame, so rounding never builds up
 * in the scale.
 */
#include "game/core/Helpers/StartSizeOscillationsComponent.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

void StartSizeOscillationsComponent::Awake() { InitScale = GetTransform().LocalScale(); }

void StartSizeOscillationsComponent::Step() {
    using engine::Math::Pi;
    Temps += engine::Time::DeltaTime();
    // Frequence 1, Amplitude 0.04 and no phase give 1.04 at 0.25 s.
    Scale = 1.0f + Amplitude * std::sin(2.0f * Pi * Frequence * Temps + DephasageDegres * Pi / 180.0f);
    GetTransform().SetLocalScale(InitScale * Scale);
}
