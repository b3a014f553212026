/*
 * Turns Radius and the given scale into a Bullet sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    Radius = radius;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    const float radius = std::abs(Radius) * std::max({scale.x, scale.y, scale.z});
    // A zero Radius still yields a ball of 1e-4 rather than one of no size.
    return std::make_unique<btSphereShape>(std::max(radius, 1e-4f));
}

}  // namespace engine
