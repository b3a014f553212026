/*
 * Ties a collider component to its world's physics: enabling registers it, disabling and
 * destroying withdraw it, and the setters store a value and tell the simulation only while
 * m_Physics is set.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine {

Collider::Collider() : m_Id(PhysicsWorld::NewId()) {}

Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Of(GetWorld()).AddCollider(*this); }

void Collider::OnDisable() {
    if (m_Physics) m_Physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* physics = PhysicsWorld::Find(GetWorld())) physics->ForgetCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (IsTrigger == trigger) return;
    IsTrigger = trigger;
    if (m_Physics) m_Physics->ColliderChanged(*this);
}

void Collider::SetCenter(const Vector3& center) {
    Center = center;
    RebuildShape();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    Material = material;
    if (m_Physics) m_Physics->MaterialChanged(*this);
}

RigidBody* Collider::AttachedBody() const {
    // A collider that is registered but not in the simulation does not rely on m_Body; its body is
    // looked up instead.
    if (m_InSimulation || !m_Physics) return m_Body;
    return PhysicsWorld::FindBodyFor(*this);
}

void Collider::RebuildShape() {
    // Only marks the shape, so several changes before a sync cost one rebuild.
    if (m_Physics) m_ShapeDirty = true;
}

}  // namespace engine
