/*
 * Eases from the transform's current scale, not a stored copy, so a scale written elsewhere
 * between frames becomes the next starting point.
 */
#include "game/core/Helpers/ScaleObjectComponent.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

bool ScaleObjectComponent::Advance(float dt) {
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(engine::Math::SmoothDamp(transform.LocalScale(), NewScale, velocity, SmoothTime, dt));
    if (glm::length(NewScale - transform.LocalScale()) > 0.01f) return false;
    transform.SetLocalScale(NewScale);
    return true;
}
