/*
 * Smooths the three local euler angles separately and writes them back together. The base step
 * calls Capture once the delay has passed, then Advance each frame until it returns true.
 */
#include "game/core/Helpers/RotateObjectComponent.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

void RotateObjectComponent::Awake() { Orientation = GetTransform().LocalEulerAngles(); }

// Runs after the delay, so turns made while waiting are part of the starting pose.
void RotateObjectComponent::Capture() {
    const engine::Vector3 angles = GetTransform().LocalEulerAngles();
    AngleX = angles.x;
    AngleY = angles.y;
    AngleZ = angles.z;
}

bool RotateObjectComponent::Advance(float dt) {
    using engine::Math::DeltaAngle;
    using engine::Math::SmoothDampAngle;
    AngleX = SmoothDampAngle(AngleX, Orientation.x, velocityX, SmoothTime, dt);
    AngleY = SmoothDampAngle(AngleY, Orientation.y, velocityY, SmoothTime, dt);
    AngleZ = SmoothDampAngle(AngleZ, Orientation.z, velocityZ, SmoothTime, dt);
    engine::Transform& transform = GetTransform();
    transform.SetLocalEulerAngles({AngleX, AngleY, AngleZ});
    // Whole turns count as reached, axis by axis.
    const engine::Vector3 angles = transform.LocalEulerAngles();
    const engine::Vector3 left{DeltaAngle(angles.x, Orientation.x), DeltaAngle(angles.y, Orientation.y),
                               DeltaAngle(angles.z, Orientation.z)};
    // One length over the three gaps, in degrees: 0.006 on each axis gives about 0.0104, so easing
    // goes on.
    if (glm::length(left) > 0.01f) return false;
    transform.SetLocalEulerAngles(Orientation);
    return true;
}
