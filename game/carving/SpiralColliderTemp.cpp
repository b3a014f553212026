/*
 * The object gets its own trigger capsule on waking, and each call of UpdateCollider fits that
 * capsule to the shaving given by Init. Whatever enters it is passed on through OnTempSpiralEnter.
 */
#include "game/carving/SpiralColliderTemp.h"

#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/carving/SpiralScrit.h"

void SpiralColliderTemp::Awake() {
    engine::Object& object = GetObject();
    engine::CapsuleCollider& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.SetTrigger(true);
    m_CapsuleCollider = &capsule;
    engine::RigidBody& body = object.AddComponent<engine::RigidBody>();
    // Kinematic, so that forces and gravity do not move the body.
    body.SetKinematic(true);
}

void SpiralColliderTemp::UpdateCollider() {
    const SpiralScrit* spiral = m_Spiral.Get();
    // With no shaving, or once it is gone, the capsule keeps its last centre and radius.
    if (!spiral) return;
    // The capsule's centre is in this object's local space, so the shaving's world position is
    // converted first.
    SetCenter(GetTransform().InverseTransformPoint(spiral->GetTransform().Position()));
    SetRadius(spiral->GetRadius());
}

engine::Vector3 SpiralColliderTemp::Center() const {
    const engine::CapsuleCollider* capsule = m_CapsuleCollider.Get();
    // Before Awake has added the capsule, reads give zero and the setters do nothing.
    return capsule ? capsule->Center : engine::Vector3(0.0f);
}

void SpiralColliderTemp::SetCenter(const engine::Vector3& center) {
    if (engine::CapsuleCollider* capsule = m_CapsuleCollider.Get()) capsule->SetCenter(center);
}

float SpiralColliderTemp::Radius() const {
    const engine::CapsuleCollider* capsule = m_CapsuleCollider.Get();
    return capsule ? capsule->Radius : 0.0f;
}

void SpiralColliderTemp::SetRadius(float radius) {
    if (engine::CapsuleCollider* capsule = m_CapsuleCollider.Get()) capsule->SetRadius(radius);
}

void SpiralColliderTemp::OnTriggerEnter(engine::Collider& other) { OnTempSpiralEnter.Raise(other); }
