/*
 * Drives two holders of the chisel. Hand fills its table of skin grips in Awake, so
 * SetHandAnimation finds no grip until that has run; RagdollHand later passes the same object from
 * animation to physics. WoodmanCharacterController switches its own object on or off by player
 * cohort and remembers the skin.
 */
#include "game/carving/Hand.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/carving/SkinController.h"
#include "game/sdk_bridge/OstrelVeyra.h"

void Hand::Awake() {
    m_ChiselHandSkinMatch = {{285, "Standard"}, {287, "Standard"}, {535, "Standard"}, {630, "Flat"},
                             {631, "Pirate"},   {632, "Celt"},     {633, "Cutter"},   {634, "Saw"},
                             {635, "Dragon"}};
}

void Hand::SetHandAnimation(int _ChiselSkinID) {
    const auto found = m_ChiselHandSkinMatch.find(_ChiselSkinID);
    if (found == m_ChiselHandSkinMatch.end()) {
        engine::Log::Warning("The hand has no grip for skin {}: it keeps '{}'", _ChiselSkinID, m_CurrentAnimation);
        return;
    }
    m_CurrentAnimation = found->second;
    if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->Play(m_CurrentAnimation);
}

void Hand::RagdollHand() {
    engine::Transform& transform = GetTransform();
    transform.SetParent(nullptr, true);
    if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->SetEnabled(false);
    // Comes to 4.5 straight up plus 15 along the hand's forward. Each body gets the same impulse,
    // so lighter parts leave faster.
    const engine::Vector3 impulse = (engine::Vector3(0.0f, 1.0f, 0.0f) * 0.3f + transform.Forward()) * 15.0f;
    for (engine::RigidBody* body : GetObject().GetComponentsInChildren<engine::RigidBody>()) {
        // A kinematic body ignores forces, so this comes before AddForce.
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->AddForce(impulse, engine::ForceMode::Impulse);
    }
}

void WoodmanCharacterController::Init(Skin* currentSkin) {
    if (OstrelVeyra::GetPlayerCohort() != "QuibrelCharacter") {
        if (GetObject().ActiveSelf()) GetObject().SetActive(false);
        return;
    }
    GetObject().SetActive(true);
    _currentSkin = currentSkin;
}
