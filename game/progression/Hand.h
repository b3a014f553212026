#pragma once
// The hand of the "HandCharacter" cohort. Hand plays the grip of the skin in use on its animator and, when the
// chisel breaks, lets go: detached where it is, its animator stopped, thrown up and forward as a ragdoll.
// RagdollController keeps the hand's bodies kinematic under the animation until then.
//
// The skin controller (game/carving) creates the hand and drives it; the hand needs nothing of the chisel.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/physics/RigidBody.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Joint;
}  // namespace engine

class RagdollController : public engine::Component {
public:
    // Bodies kinematic, without gravity, asleep and at rest: the animation moves them.
    void SetDollToAnimation();
    // Joints re-anchored where the animation left the bodies, then every body dynamic, at rest, awake, with
    // gravity, and given `_InitVelocity` as `_ForceMode` says.
    void SetDollToPhysics(const engine::Vector3& _InitVelocity, engine::ForceMode _ForceMode);

    size_t JointCount() const { return m_Joints.size(); }
    size_t BodyCount() const { return m_Rigidbodies.size(); }

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<engine::Joint>> m_Joints;
    std::vector<engine::Handle<engine::RigidBody>> m_Rigidbodies;
};

class Hand : public engine::Component {
public:
    // The grip played for a skin without an entry of its own.
    static constexpr const char* c_DefaultAnimation = "Standard";
    static constexpr float c_ThrowUp = 0.3f;
    static constexpr float c_ThrowStrength = 15.0f;

    // Skin id to the animator state of its grip.
    std::map<int, std::string> m_ChiselHandSkinMatch;

    // Plays the grip of that skin; an id without one plays "Standard" (a warning, once per hand).
    void SetHandAnimation(int _ChiselSkinID);
    // Drops off the chisel: detached where it stands, its animation stopped, the ragdoll thrown with
    // (up x 0.3 + forward) x 15 in world axes as an impulse.
    void RagdollHand();

    const std::string& CurrentAnimation() const { return m_CurrentAnimation; }
    RagdollController* Ragdoll() const { return m_Ragdoll.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<RagdollController> m_Ragdoll;
    engine::Handle<engine::Animator> m_Animator;
    std::string m_CurrentAnimation;
    bool m_WarnedUnmapped = false;
};
