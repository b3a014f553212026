/*
 * Poses the hand by skin and hands it over from animation to physics when it lets go.
 * RagdollController gathers the bodies and joints once in Awake and puts the bodies under the
 * animation straight away. Hand finds that controller and the animator among its children, plays
 * grips through the one and throws through the other. The parts are held by handle and checked at
 * each use, so a missing one skips its own step and not the rest.
 */
#include "game/progression/Hand.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"

// ---- RagdollController -----------------------------------------------------------------------------------

void RagdollController::Awake() {
    for (engine::RigidBody* body : GetObject().GetComponentsInChildren<engine::RigidBody>(true))
        m_Rigidbodies.emplace_back(body);
    for (engine::Joint* joint : GetObject().GetComponentsInChildren<engine::Joint>(true)) m_Joints.emplace_back(joint);
    if (m_Rigidbodies.empty())
        engine::Log::Warning("The ragdoll '{}' has no rigid body: it cannot fall", GetObject().Name());
    SetDollToAnimation();
}

void RagdollController::SetDollToAnimation() {
    for (const engine::Handle<engine::RigidBody>& handle : m_Rigidbodies) {
        engine::RigidBody* body = handle.Get();
        if (!body) continue;
        // At rest first: a kinematic body refuses velocities.
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
        body->Sleep();
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
}

void RagdollController::SetDollToPhysics(const engine::Vector3& _InitVelocity, engine::ForceMode _ForceMode) {
    // The anchors are set while the bodies still stand in the animated pose, before gravity and
    // the throw can move them.
    for (const engine::Handle<engine::Joint>& joint : m_Joints)
        if (joint) joint->ConfigureConnectedAnchor();
    for (const engine::Handle<engine::RigidBody>& handle : m_Rigidbodies) {
        engine::RigidBody* body = handle.Get();
        if (!body) continue;
        // Dynamic first, since a kinematic body refuses the velocities set next; zeroing them
        // leaves the throw as the only starting motion.
        body->SetKinematic(false);
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
        body->WakeUp();
        body->SetUseGravity(true);
        body->AddForce(_InitVelocity, _ForceMode);
    }
}

// ---- Hand ------------------------------------------------------------------------------------------------

void Hand::Awake() {
    // The map is replaced whole, so entries added before Awake are lost and a SetHandAnimation
    // call before it finds no grip.
    m_ChiselHandSkinMatch = {{285, "Standard"}, {287, "Standard"}, {535, "Standard"}, {630, "Flat"},
                             {631, "Pirate"},   {632, "Celt"},     {633, "Cutter"},   {634, "Saw"},
                             {635, "Dragon"}};
    m_Ragdoll = GetComponentInChildren<RagdollController>(true);
    m_Animator = GetComponentInChildren<engine::Animator>(true);
    if (!m_Animator || !m_Ragdoll)
        engine::Log::Warning("The hand '{}' lacks parts (animator {}, ragdoll {}): it keeps one pose or lets go "
                             "without falling",
                             GetObject().Name(), m_Animator ? "found" : "missing", m_Ragdoll ? "found" : "missing");
}

void Hand::SetHandAnimation(int _ChiselSkinID) {
    // Skin 631 gives "Pirate"; an unlisted id such as 1 gives the default. The name is kept even
    // when there is no animator to play it.
    const auto found = m_ChiselHandSkinMatch.find(_ChiselSkinID);
    if (found != m_ChiselHandSkinMatch.end()) {
        m_CurrentAnimation = found->second;
    } else {
        if (!m_WarnedUnmapped) {
            m_WarnedUnmapped = true;
            engine::Log::Warning("The hand has no grip for skin {}: it plays '{}'", _ChiselSkinID, c_DefaultAnimation);
        }
        m_CurrentAnimation = c_DefaultAnimation;
    }
    if (engine::Animator* animator = m_Animator.Get()) animator->Play(m_CurrentAnimation);
}

void Hand::RagdollHand() {
    GetTransform().SetParent(nullptr, true);
    // Stopped before the bodies turn dynamic, so that animation and physics do not both move them.
    if (engine::Animator* animator = m_Animator.Get()) animator->SetEnabled(false);
    // (0, 0.3, 1) x 15 gives (0, 4.5, 15); each body receives that whole vector, not a share of
    // it.
    const engine::Vector3 impulse =
        (engine::Vector3(0.0f, 1.0f, 0.0f) * c_ThrowUp + engine::Vector3(0.0f, 0.0f, 1.0f)) * c_ThrowStrength;
    if (RagdollController* ragdoll = m_Ragdoll.Get()) ragdoll->SetDollToPhysics(impulse, engine::ForceMode::Impulse);
}
