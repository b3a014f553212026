/*
 * Breaks two things a course element can carry. A target swaps its models, moves the broken one
 * out to its own parent and can pass its measured velocity to the pieces; a chest frees its
 * bodies, pays credits and sets off its box. Both record their built state in Awake, and
 * ResetForReuse depends on that record to bring them back.
 */
#include "game/course/Obstacles/Target.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/course/LootBoxes/IBox.h"

#include <cmath>

void Target::Awake() {
    PreviousPosition = GetTransform().Position();
    SetResistance(0);
    m_Built.Clear();
    m_BrokenBodies.clear();
    if (engine::Object* intact = TargetUnbroken.Get()) m_Built.Add(*intact);
    if (engine::Object* broken = TargetBroken.Get()) {
        m_Built.Add(*broken);
        m_BrokenBodies = obstacles::BodiesUnder(*broken);
        m_Built.AddAll(m_BrokenBodies);
    } else {
        engine::Log::Error("Target '{}' has no TargetBroken: it breaks into no pieces", GetObject().Name());
    }
}

void Target::Update() {
    if (!InheritsSpeed) return;
    const engine::Vector3 position = GetTransform().Position();
    const float dt = engine::Time::DeltaTime();
    if (dt > 0.0f) {
        // Moving 0.2 units in a 0.02 s frame gives 10 units per second.
        const engine::Vector3 speed = (position - PreviousPosition) / dt;
        if (std::isfinite(speed.x) && std::isfinite(speed.y) && std::isfinite(speed.z)) InheritedSpeed = speed;
    }
    PreviousPosition = position;
}

void Target::Break(Breaker& _Breaker) {
    if (Broken) return;
    if (engine::Object* intact = TargetUnbroken.Get()) intact->SetActive(false);
    if (engine::Object* broken = TargetBroken.Get()) {
        broken->SetActive(true);
        // Taken out from under the target with its world pose kept, so the pieces no longer follow
        // the target's own movement.
        broken->GetTransform().SetParent(GetTransform().Parent(), true);
    }
    // Pushed only once the broken model is active. Each handle is tested because a piece may have
    // been destroyed since Awake.
    if (InheritsSpeed)
        for (const auto& body : m_BrokenBodies)
            if (body) body->AddForce(InheritedSpeed, engine::ForceMode::VelocityChange);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.1f);
    obstacles::Explode(TargetExplosionRef, *this, "TargetExplosionRef");
    Broken = true;  // before the notification: a handler breaking it again finds it broken
    Breaker::OnBreak.Raise(_Breaker, *this);
    obstacles::PlayBreakSound(GetTransform().Position());
}

void Target::ReserveForReuse() {
    obstacles::WakeHidden(TargetBroken.Get());
    obstacles::ReserveEffect(TargetExplosionRef);
}

void Target::ResetForReuse() {
    m_Built.Restore();
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
    Broken = false;
    InheritedSpeed = engine::Vector3(0.0f);
    // Read after the restore, so the next Update measures from where the target stands now and not
    // from its last place before the reset.
    PreviousPosition = GetTransform().Position();
}

void ChestScript::Awake() {
    Box = nullptr;
    // Box stays null when no object is set or the object has no IBox, and Break then does nothing.
    if (engine::Object* box = AssociateBox.Get()) Box = box->GetComponent<IBox>();
    SetResistance(0);
    m_Built.Clear();
    m_Bodies = obstacles::BodiesUnder(GetObject());
    for (const auto& body : m_Bodies) m_Built.Add(body->GetObject());
    for (const auto& handle : ObjectsToRemove)
        if (engine::Object* object = handle.Get()) m_Built.Add(*object);
    std::vector<engine::Collider*> colliders;
    GetObject().GetComponentsInChildren(colliders, true);
    m_BuiltColliders.clear();
    // Disabled colliders are listed too, each with its built state: Break enables every one still
    // alive, and the reset needs to know which ones were off.
    for (engine::Collider* collider : colliders) m_BuiltColliders.emplace_back(collider, collider->Enabled());
}

void ChestScript::Break(Breaker&) {
    if (!Box || !Box->Openable()) return;
    for (const auto& handle : m_Bodies)
        if (engine::RigidBody* body = handle.Get()) body->SetKinematic(false);
    for (const auto& [collider, enabled] : m_BuiltColliders)
        if (collider) collider->SetEnabled(true);
    if (auto* particles = GetObject().GetComponentInChildren<engine::ParticleSystem>(true)) particles->Play();
    // With 40 credits and a CoinsTogive of 15, the total becomes 55.
    if (GameScript* game = GameScript::Instance()) game->SetCredits(game->Credits() + CoinsTogive);
    // Hidden rather than destroyed: the element may be reused.
    for (const auto& handle : ObjectsToRemove)
        if (engine::Object* object = handle.Get()) object->SetActive(false);
    Box->PlayOpenable();
}

void ChestScript::ResetForReuse() {
    m_Built.Restore();
    for (const auto& [collider, enabled] : m_BuiltColliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(enabled);
}
