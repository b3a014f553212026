#pragma once
// A pendulum swinging across (or along) the track: its bob hangs from a kinematic hinge on the element by a
// joint, gets one push after a delay and an extra downward pull every physics step, kept swinging by a small
// push on every way down. It breaks like an obstacle of resistance 2, and any shaving still held by the chisel
// breaks it too (without a break notification: only a free, unbroken thrown shaving earns that). The bob's
// own breaker (PendulumBreaker, on the same object) breaks chests, targets and the held shaving it meets.
//
// The component sits on the bob: its rigid body is `TargetRB`, its collider (a trigger) the one the chisel,
// the shavings and the breaker meet. `SetTargetScale` resizes the bob and keeps the rope's size and the joint's
// pivot where they are. The first push and the random size are drawn when the pendulum first plays, and again
// when its element is reused; the push's delay counts once the element has come to rest, and until the push the
// bob hangs still.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/physics/RigidBody.h"
#include "game/carving/ReusablePart.h"
#include "game/course/Obstacles/ObstacleFx.h"
#include "game/course/Obstacles/PathObstacle.h"

#include <vector>

class Pendulum : public PathObstacle, public ReusablePart {
public:
    enum class PendulumType { Xaxis = 0, Zaxis = 1, IDLE = 2, FIXED = 3 };

    static constexpr int c_Resistance = 2;
    static constexpr float c_MinScaleFactor = 0.5f;
    static constexpr float c_InterpolationDelay = 2.0f;  // seconds

    bool RandomScale = false;
    float ScaleFactor = 1.0f;
    PendulumType PendulumMode = PendulumType::Xaxis;
    float Delay = 1.0f;
    bool RandomDelay = true;
    int Sens = 0;
    engine::Handle<engine::Object> TargetUnbroken;
    engine::Handle<engine::Object> TargetBroken;
    engine::Handle<engine::RigidBody> TargetRB;
    engine::Handle<engine::Object> Rope;
    engine::Handle<engine::Object> RopeAttach;
    obstacles::TemplateRef TargetExplosionRef;
    float SustainedOscillationForce = 1.0f;
    float InitVelocity = 10.0f;
    float Gravity = 30.0f;
    bool Broken = false;
    engine::Vector3 InitScale{0.18f};
    engine::Vector3 PreviousScale{1.0f};

    void Break(Breaker& _Breaker) override;
    // A shaving still held by the chisel.
    bool IsForceBreaker(const Breaker& _Breaker) const override;

    // Nothing unless both the rope and its fixing point exist.
    void SetTargetScale(float NewScaleFactor);
    void SetInterpolation(engine::RigidBodyInterpolation mode, float delay);
    void GiveInitVelocity(const engine::Vector3& velocity, float delay);

    // The push drawn when the pendulum began (zero before).
    const engine::Vector3& FirstPush() const { return m_Push; }

    void ReserveForReuse() override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("RandomScale", RandomScale);
        v.Field("ScaleFactor", ScaleFactor);
        v.Field("PendulumMode", PendulumMode);
        v.Field("Delay", Delay);
        v.Field("RandomDelay", RandomDelay);
        v.Field("Sens", Sens);
        v.Field("TargetUnbroken", TargetUnbroken);
        v.Field("TargetBroken", TargetBroken);
        v.Field("TargetRB", TargetRB);
        v.Field("Rope", Rope);
        v.Field("RopeAttach", RopeAttach);
        v.Field("TargetExplosionRef", TargetExplosionRef);
        v.Field("SustainedOscillationForce", SustainedOscillationForce);
        v.Field("InitVelocity", InitVelocity);
        v.Field("Gravity", Gravity);
        v.Field("InitScale", InitScale);
    }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Begin();
    // After a resize: the joint's anchor on the bob follows, so the pivot stays where it was.
    void KeepPivot(const engine::Vector3& pivotWorld);
    // Until its push the bob hangs still with its element (kinematic), so the element's slide into place does
    // not tear it from its hinge; at the push it swings free from where it hangs.
    void Hold();
    void Release();

    bool m_Begun = false;
    bool m_Held = false;
    engine::Vector3 m_LastPosition{0.0f};
    float m_SustainedForce = 1.0f;  // the designer's value, which IDLE and FIXED set to 0 while they play
    engine::Vector3 m_Push{0.0f};
    float m_PushIn = -1.0f;
    engine::RigidBodyInterpolation m_Interpolation = engine::RigidBodyInterpolation::None;
    float m_InterpolationIn = -1.0f;

    obstacles::BuiltPoses m_Built;
    std::vector<engine::Handle<engine::RigidBody>> m_BrokenBodies;
    engine::Vector3 m_BuiltScale{1.0f};
    engine::Vector3 m_BuiltRopeScale{1.0f};
    engine::Vector3 m_BuiltRopePosition{0.0f};
    engine::Vector3 m_BuiltAnchor{0.0f};
    engine::RigidBodyInterpolation m_BuiltInterpolation = engine::RigidBodyInterpolation::None;
};
