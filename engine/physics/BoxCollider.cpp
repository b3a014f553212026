#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <glm/common.hpp>

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    Size = size;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // Bullet keeps the margin inside a box and shrinks it for thin ones, so a 0.1 wall stays 0.1 thick.
    const Vector3 half = glm::max(0.5f * glm::abs(Size) * scale, Vector3(1e-4f));
    return std::make_unique<btBoxShape>(bullet::ToBt(half));
}

}  // namespace engine
