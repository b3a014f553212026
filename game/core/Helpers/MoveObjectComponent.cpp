/*
 * Eases the local position step by step and puts it exactly on Destination at the end.
 */
#include "game/core/Helpers/MoveObjectComponent.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// A component whose Destination is never assigned therefore stays in place instead of heading for
// the local origin.
void MoveObjectComponent::Awake() { Destination = GetTransform().LocalPosition(); }

bool MoveObjectComponent::Advance(float dt) {
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(
        engine::Math::SmoothDamp(transform.LocalPosition(), Destination, velocity, SmoothTime, dt));
    if (glm::length(Destination - transform.LocalPosition()) > 0.01f) return false;
    transform.SetLocalPosition(Destination);
    return true;
}
