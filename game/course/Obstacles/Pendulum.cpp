/*
 * Holds a jointed body still, lets it swing after a delay and, on a break, swaps it for pieces
 * that carry on its velocity. The first Update runs Begin, which settles scale, push and delays;
 * Updates then count down to Release, and FixedUpdate drives the free body. Awake records the
 * built state before Begin changes it, and ResetForReuse restores it and clears m_Begun, so the
 * next Update begins afresh with new random draws.
 */
#include "game/course/Obstacles/Pendulum.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Effects/VibrationsScript.h"

#include <algorithm>

namespace {
const engine::Vector3 c_Down{0.0f, -1.0f, 0.0f};
}

void Pendulum::Awake() {
    // SetTargetScale divides by this to find how much the scale changed, so it must hold the
    // current scale from the start.
    PreviousScale = GetTransform().LocalScale();
    PathObjectScript::Awake();
    SetResistance(c_Resistance);
    // Begin draws a scale between the minimum and ScaleFactor, so a smaller ScaleFactor would turn
    // that range round.
    if (ScaleFactor < c_MinScaleFactor) {
        engine::Log::Warning("Pendulum '{}': ScaleFactor {} is below {}; it is raised to {}", GetObject().Name(),
                             ScaleFactor, c_MinScaleFactor, c_MinScaleFactor);
        ScaleFactor = c_MinScaleFactor;
    }
    // Begin zeroes the working value in the IDLE and FIXED modes; this copy lets a reset bring it
    // back.
    m_SustainedForce = SustainedOscillationForce;
    if (!TargetRB) engine::Log::Error("Pendulum '{}' has no TargetRB: it neither swings nor hangs", GetObject().Name());

    m_Built.Clear();
    m_BrokenBodies.clear();
    // The poses are taken before Hold makes the body kinematic; recorded later, a reset would take
    // the held mode for the built one.
    m_Built.Add(GetObject());
    if (engine::Object* intact = TargetUnbroken.Get()) m_Built.Add(*intact);
    if (engine::Object* broken = TargetBroken.Get()) {
        m_Built.Add(*broken);
        m_BrokenBodies = obstacles::BodiesUnder(*broken);
        m_Built.AddAll(m_BrokenBodies);
    } else {
        engine::Log::Error("Pendulum '{}' has no TargetBroken: it breaks into no pieces", GetObject().Name());
    }
    // BuiltPoses keeps no scale, so the pendulum's and the rope's are kept here.
    m_BuiltScale = GetTransform().LocalScale();
    if (engine::Object* rope = Rope.Get()) {
        m_BuiltRopeScale = rope->GetTransform().LocalScale();
        m_BuiltRopePosition = rope->GetTransform().LocalPosition();
    }
    if (const auto* joint = GetComponent<engine::Joint>()) m_BuiltAnchor = joint->Anchor;
    if (const engine::RigidBody* body = TargetRB.Get()) m_BuiltInterpolation = body->Interpolation;
    Hold();
}

// m_Held is true only if this call froze the body. One built kinematic is not marked as held, so
// Release does not switch it to dynamic.
void Pendulum::Hold() {
    engine::RigidBody* body = TargetRB.Get();
    m_Held = body && !body->IsKinematic;
    if (m_Held) body->SetKinematic(true);
    m_LastPosition = GetTransform().Position();
}

void Pendulum::Release() {
    engine::RigidBody* body = TargetRB.Get();
    if (!body) return;
    if (m_Held) {
        m_Held = false;
        body->SetKinematic(false);
        // Leftover speed is cleared, so the swing starts from the push alone.
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
        // The joint starts from where the element came to rest.
        if (auto* joint = GetComponent<engine::Joint>(); joint && joint->IsActive())
            joint->SetConnectedBody(joint->ConnectedBody.Get());
    }
    body->AddForce(m_Push, engine::ForceMode::VelocityChange);
}

void Pendulum::Begin() {
    m_Begun = true;
    // The scale is settled while the body is still held, before the countdown to the push starts.
    if (RandomScale) SetTargetScale(engine::Random::Range(c_MinScaleFactor, ScaleFactor));
    SetInterpolation(engine::RigidBodyInterpolation::Interpolate, c_InterpolationDelay);

    const engine::Transform& transform = GetTransform();
    engine::Vector3 push{0.0f};
    // Directions are taken from the pose at this moment. IDLE gets a small random sideways nudge
    // and FIXED no push at all; neither is fed by the sustaining force afterwards.
    switch (PendulumMode) {
        case PendulumType::Xaxis: push = transform.Right() * InitVelocity; break;
        case PendulumType::Zaxis: push = transform.Forward() * InitVelocity; break;
        case PendulumType::IDLE:
            push = transform.Right() * engine::Random::Range(0.25f, 1.0f);
            SustainedOscillationForce = 0.0f;
            break;
        case PendulumType::FIXED: SustainedOscillationForce = 0.0f; break;
    }
    // Sens is a factor, not just a sign: with InitVelocity 4 a Sens of -1 gives -4 along the axis
    // and 2 gives 8. At 0 a coin toss picks the side.
    if (Sens != 0)
        push *= static_cast<float>(Sens);
    else
        push *= engine::Random::Bool() ? 1.0f : -1.0f;
    m_Push = push;
    GiveInitVelocity(push, RandomDelay ? engine::Random::Range(0.0f, Delay) : Delay);
}

void Pendulum::SetInterpolation(engine::RigidBodyInterpolation mode, float delay) {
    m_Interpolation = mode;
    // Delays below 0 are raised to 0, because a negative timer means that nothing is waiting.
    m_InterpolationIn = std::max(delay, 0.0f);
}

void Pendulum::GiveInitVelocity(const engine::Vector3& velocity, float delay) {
    m_Push = velocity;
    m_PushIn = std::max(delay, 0.0f);
}

void Pendulum::Update() {
    if (!m_Begun) Begin();
    const float dt = engine::Time::DeltaTime();
    // The first test keeps an idle timer from being decremented. A delay of 0 fires in this same
    // Update.
    if (m_InterpolationIn >= 0.0f && (m_InterpolationIn -= dt) <= 0.0f) {
        m_InterpolationIn = -1.0f;
        if (engine::RigidBody* body = TargetRB.Get()) body->SetInterpolation(m_Interpolation);
    }
    // The delay runs once the element has come to rest (it slides into place when it is added).
    const engine::Vector3 position = GetTransform().Position();
    // While the body is held, a frame in which the element moved does not count. The countdown
    // pauses and does not restart: with 0.4 s of a 1 s delay used up, 0.6 s remain once it rests.
    // A body that is not held counts down regardless.
    const bool still = !m_Held || position == m_LastPosition;
    m_LastPosition = position;
    if (m_PushIn >= 0.0f && still && (m_PushIn -= dt) <= 0.0f) {
        m_PushIn = -1.0f;
        Release();
    }
#ifdef SHAVINGS_DEBUG_BUILD
    // A developer's key only: in a shipped build a key must not break the course.
    if (engine::Input::KeyDown(engine::Key::Space))
        if (ChiselScript* chisel = ChiselScript::CurrentChisel()) Break(*chisel);
#endif
}

void Pendulum::FixedUpdate() {
    engine::RigidBody* body = TargetRB.Get();
    // A held body is kinematic, so no force is applied to it before its release.
    if (!body || body->IsKinematic) return;
    body->AddForce(c_Down * Gravity, engine::ForceMode::Acceleration);
    // The extra pull acts on the way down only, where it feeds the swing; on the way up it would
    // brake it. It ends with the break.
    if (body->Velocity().y < 0.0f && !Broken)
        body->AddForce(c_Down * SustainedOscillationForce, engine::ForceMode::Acceleration);
}

void Pendulum::SetTargetScale(float NewScaleFactor) {
    engine::Object* rope = Rope.Get();
    engine::Object* attach = RopeAttach.Get();
    if (!rope || !attach) return;
    engine::Transform& transform = GetTransform();
    const auto* joint = GetComponent<engine::Joint>();
    // The anchor is local, so scaling would shift the hanging point; its world place is taken
    // before the scale changes.
    const engine::Vector3 pivot = joint ? transform.TransformPoint(joint->Anchor) : engine::Vector3(0.0f);

    // The factor applies to InitScale, not to the current scale, so repeated calls do not
    // compound.
    const engine::Vector3 scale = InitScale * NewScaleFactor;
    transform.SetLocalScale(scale);
    engine::Transform& ropeTransform = rope->GetTransform();
    // The attach point may have moved with the new scale, so the rope is set on it again.
    ropeTransform.SetPosition(attach->GetTransform().Position());
    // The rope's local scale is divided by the change, which cancels what it would inherit as a
    // child: a doubled pendulum halves it. A zero on any axis skips this and avoids the division.
    const engine::Vector3 ratio = scale / PreviousScale;
    if (ratio.x != 0.0f && ratio.y != 0.0f && ratio.z != 0.0f) ropeTransform.SetLocalScale(ropeTransform.LocalScale() / ratio);
    PreviousScale = scale;
    if (joint) KeepPivot(pivot);
}

void Pendulum::KeepPivot(const engine::Vector3& pivotWorld) {
    auto* joint = GetComponent<engine::Joint>();
    if (!joint) return;
    // Converted under the new scale, the local anchor names the same world point again. Setting
    // the same connected body once more makes an active joint take up the change.
    joint->Anchor = GetTransform().InverseTransformPoint(pivotWorld);
    if (joint->IsActive()) joint->SetConnectedBody(joint->ConnectedBody.Get());
}

// Among the breakers, just a spiral that is still held counts; for other types the cast gives
// null.
bool Pendulum::IsForceBreaker(const Breaker& _Breaker) const {
    const auto* spiral = dynamic_cast<const SpiralScrit*>(&_Breaker);
    return spiral && spiral->IsHeld();
}

void Pendulum::Break(Breaker& _Breaker) {
    if (Broken) return;
    if (engine::Object* intact = TargetUnbroken.Get()) intact->SetActive(false);
    const engine::Vector3 velocity = TargetRB ? TargetRB->Velocity() : engine::Vector3(0.0f);
    if (engine::Object* broken = TargetBroken.Get()) {
        broken->SetActive(true);
        // The pieces move to the pendulum's own parent and keep their world pose, so they no
        // longer follow the swinging body.
        broken->GetTransform().SetParent(GetTransform().Parent(), true);
        // Each piece gets the body's velocity as a change of speed, whatever its mass, so the
        // wreck flies on in the direction of the swing.
        for (const auto& handle : m_BrokenBodies)
            if (engine::RigidBody* piece = handle.Get()) piece->AddForce(velocity, engine::ForceMode::VelocityChange);
    }
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.1f);
    obstacles::Explode(TargetExplosionRef, *this, "TargetExplosionRef");
    Broken = true;  // before the notification: a handler breaking it again finds it broken
    const auto* spiral = dynamic_cast<const SpiralScrit*>(&_Breaker);
    // The event and the sound are kept for a free spiral not itself broken by an obstacle. Other
    // breakers still get the pieces, the vibration and the explosion.
    if (spiral && !spiral->BrokenByObstacle() && !spiral->IsHeld()) {
        Breaker::OnBreak.Raise(_Breaker, *this);
        obstacles::PlayBreakSound(GetTransform().Position());
    }
}

void Pendulum::ReserveForReuse() {
    obstacles::WakeHidden(TargetBroken.Get());
    obstacles::ReserveEffect(TargetExplosionRef);
}

void Pendulum::ResetForReuse() {
    // Restore brings the broken model back under its old parent and returns the recorded bodies to
    // their built mode.
    m_Built.Restore();
    GetTransform().SetLocalScale(m_BuiltScale);
    PreviousScale = m_BuiltScale;
    if (engine::Object* rope = Rope.Get()) {
        rope->GetTransform().SetLocalScale(m_BuiltRopeScale);
        rope->GetTransform().SetLocalPosition(m_BuiltRopePosition);
    }
    if (auto* joint = GetComponent<engine::Joint>()) joint->Anchor = m_BuiltAnchor;
    if (engine::RigidBody* body = TargetRB.Get()) body->SetInterpolation(m_BuiltInterpolation);
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
    Broken = false;
    SustainedOscillationForce = m_SustainedForce;
    m_Begun = false;
    m_Push = engine::Vector3(0.0f);
    m_PushIn = -1.0f;
    m_InterpolationIn = -1.0f;
    // Hold comes last: it needs the built mode to decide whether to freeze the body, and the
    // restored position as the start of the rest check.
    Hold();
}
