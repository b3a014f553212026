/*
 * Builds a Bullet capsule from the radius, tip-to-tip height and axis fields; the setters ask for
 * a rebuild after storing a new value.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    Radius = radius;
    RebuildShape();
}

void CapsuleCollider::SetHeight(float height) {
    Height = height;
    RebuildShape();
}

void CapsuleCollider::SetDirection(int axis) {
    Direction = axis;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    int axis = Direction;
    if (axis < 0 || axis > 2) {
        Log::Warning("Capsule collider on '{}': direction {} is not 0, 1 or 2; using 1 (y)", GetObject().Name(), axis);
        axis = 1;
    }
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    // The caps stay round, so the larger of the two cross-axis scales sets the radius; the floor
    // keeps it above zero.
    const float radius = std::max(std::abs(Radius) * std::max(scale[a], scale[b]), 1e-4f);
    const float height = std::abs(Height) * scale[axis];
    // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 give 1, and height 0.8
    // gives 0, a ball.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace engine
