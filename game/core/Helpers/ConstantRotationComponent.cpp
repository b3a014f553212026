/*
 * Advances the world euler angles on each Update: 90 degrees per second over 0.02 s adds 1.8.
 */
#include "game/core/Helpers/ConstantRotationComponent.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ConstantRotationComponent::Update() {
    engine::Transform& transform = GetTransform();
    transform.SetEulerAngles(transform.EulerAngles() + Speed * engine::Time::DeltaTime());
}
