/*
 * Takes a piece through one flight, with Update as the clock: StartMagnet arms a countdown,
 * StartPull lifts the body when it runs out, and Pull then steers it frame by frame until Collect
 * switches the object off. Awake reads the cohort flag that gates the flight and takes the handles
 * and scale the later steps rely on. OnEnable undoes what a flight changed, so it needs Awake's
 * values.
 */
#include "game/course/MagnetCollectable.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/FxManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

using engine::Vector3;

namespace {

constexpr Vector3 c_WorldUp{0.0f, 1.0f, 0.0f};
constexpr Vector3 c_WorldForward{0.0f, 0.0f, 1.0f};
constexpr Vector3 c_PullKick{10.0f, 10.0f, 10.0f};
constexpr float c_ShrunkScale = 0.4f;
// Pieces behind the chisel fly this much faster, so they catch up with it.
constexpr float c_CatchUpSpeed = 6.0f;
// A lifetime of 0.23 s is about 14 points at 60 frames a second and about 28 at 120, so 32 holds
// both.
constexpr int c_TrailPoints = 32;

}  // namespace

void MagnetCollectable::SetSpeed(float speed) { m_Speed = std::clamp(speed, 0.0f, c_MaxSpeed); }

// The subtraction is done in double and only the small difference is narrowed, so a long session
// costs no precision. Before the first pull the start is 0 and this returns the game time itself.
float MagnetCollectable::TimeSinceStart() const {
    return static_cast<float>(static_cast<double>(engine::Time::GameTime()) - m_MagnetStartTimer);
}

void MagnetCollectable::Awake() {
    m_Rigidbody = GetComponent<engine::RigidBody>();
    m_Colliders.clear();
    for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>(true))
        m_Colliders.emplace_back(collider);
    m_AbActif = OstrelVeyra::GetPlayerCohort() == "MagnetWrecks";
    // Both the shrinking in Pull and the restores in Collect and OnEnable start from this scale.
    m_OriginalScale = GetTransform().LocalScale();
    if (!m_AbActif) return;
    // Made once with the piece and switched on for each pull: a pull adds nothing mid-play.
    auto& trail = GetObject().AddComponent<engine::TrailRenderer>();
    trail.NumCornerVertices = 14;
    trail.Lifetime = 0.23f;
    trail.MinVertexDistance = 0.03f;
    trail.StartColor = m_ColorStart;
    trail.EndColor = m_ColorEnd;
    trail.WidthCurve = engine::Curve::Linear(0.0f, 0.2f, 1.0f, 0.0f);
    if (m_TrailMaterial) trail.SetSharedMaterial(m_TrailMaterial);
    trail.Emitting = false;
    // A point a frame while the piece flies, for its lifetime at 60 frames a second and some to spare: the
    // pulls draw it without growing anything.
    trail.Reserve(c_TrailPoints);
    trail.SetEnabled(false);
    m_TrailRenderer = &trail;
}

void MagnetCollectable::OnEnable() {
    // A request left from an earlier use must not fire when the object is switched on again.
    m_MagnetRequested = false;
    m_PendingPull = -1.0f;
    if (!m_AbActif) {
        m_State = MagnetState::Waiting;
        return;
    }
    m_State = MagnetState::Waiting;
    StopTrail();
    if (engine::RigidBody* body = m_Rigidbody.Get()) body->SetUseGravity(true);
    for (const auto& collider : m_Colliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(true);
    SetSpeed(c_StartSpeed);
    GetTransform().SetLocalScale(m_OriginalScale);
}

// A null target leaves an earlier one in place. Delay and request are noted before the cohort
// check, so their getters answer outside the cohort too. Negative delays become 0 because a value
// below 0 means that nothing is pending; a delay of 0 starts the pull in the next Update.
void MagnetCollectable::StartMagnet(float _Delay, engine::Transform* _Target) {
    if (_Target) m_Target = &_Target->GetObject();
    m_MagnetDelay = _Delay;
    m_MagnetRequested = true;
    if (!m_AbActif) return;
    m_PendingPull = std::max(0.0f, _Delay);
}

engine::Transform* MagnetCollectable::AimedAt() const {
    if (engine::Transform* target = Target()) return target;
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    return chisel ? &chisel->ChiselTransform() : nullptr;
}

void MagnetCollectable::StartPull() {
    if (!m_AbActif) return;
    if (engine::TrailRenderer* trail = m_TrailRenderer.Get()) {
        trail->Clear();
        trail->Emitting = true;
        trail->SetEnabled(true);
    }
    m_State = MagnetState::Levitate;
    if (engine::RigidBody* body = m_Rigidbody.Get()) {
        // Gravity goes off and the old motion is cleared before the kick, so the debris's own
        // speed does not add to the rise.
        body->SetUseGravity(false);
        body->SetVelocity(Vector3(0.0f));
        body->AddForce(c_PullKick);
    }
    for (const auto& collider : m_Colliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
    m_MagnetStartTimer = engine::Time::GameTime();
}

// The countdown takes precedence over steering. A delay of 0.05 s at 0.02 s frames goes 0.03,
// 0.01, -0.01 and starts the pull in the third frame. That frame returns without steering, so Pull
// does not overwrite the velocity at once.
void MagnetCollectable::Update() {
    const float dt = engine::Time::DeltaTime();
    if (m_PendingPull >= 0.0f) {
        m_PendingPull -= dt;
        if (m_PendingPull > 0.0f) return;
        m_PendingPull = -1.0f;
        StartPull();
        return;
    }
    if (m_State != MagnetState::Waiting) Pull(dt);
}

void MagnetCollectable::Pull(float dt) {
    engine::Transform* target = AimedAt();
    if (!target) return;  // no chisel to fly to: it stays where it hovers until one comes
    if (TimeSinceStart() > c_LevitateSeconds) m_State = MagnetState::Attracted;
    // Speed grows by 3 a second, so going from 25 to the cap of 35 takes about 3.3 s.
    SetSpeed(m_Speed + dt * c_Acceleration);

    engine::Transform& transform = GetTransform();
    // The forward offsets combine with the one on the piece's side: while levitating, d leads to a
    // point 2 above and 4 behind the target; once attracted they cancel and d leads to 2 straight
    // above it.
    Vector3 aim = target->Position() + c_WorldUp * 2.0f;
    aim += (m_State == MagnetState::Levitate ? -c_WorldForward : c_WorldForward) * 2.0f;
    const Vector3 d = aim - (transform.Position() + c_WorldForward * 2.0f);
    const float s = glm::dot(d, d);
    // Distances stay squared: the default 5 is a reach of about 2.24 units.
    if (s < m_CollectionSqrDistance && m_State == MagnetState::Attracted) {
        Collect();
        return;
    }

    // k is 1 at or beyond the outer distance and 0 at the reach. With the defaults 50 and 5, s =
    // 27.5 gives k = 0.5, so a piece of scale 1 is drawn at 0.7. If the two distances leave no
    // span, k stays 1 and nothing is divided by zero.
    const float reach = m_StartShrinkSqrDistance - m_CollectionSqrDistance;
    const float k = reach > 0.0f ? std::clamp((s - m_CollectionSqrDistance) / reach, 0.0f, 1.0f) : 1.0f;
    transform.SetLocalScale(glm::mix(m_OriginalScale, Vector3(c_ShrunkScale), 1.0f - k));

    engine::RigidBody* body = m_Rigidbody.Get();
    if (!body) return;
    const Vector3 toward = s > 0.0f ? d / std::sqrt(s) : Vector3(0.0f);
    // A fifth of the current velocity is blended in, so the piece curves instead of snapping
    // round: at speed 25 it weighs 5 against the unit vector toward the target.
    Vector3 direction = toward + body->Velocity() * 0.2f;
    const float length = glm::length(direction);
    direction = length > 0.0f ? direction / length : Vector3(0.0f);
    const bool ahead = transform.Position().z > target->Position().z;
    // The catch-up bonus comes on top of the capped speed, so a piece behind the target can fly at
    // up to 41.
    body->SetVelocity(direction * (ahead ? m_Speed : m_Speed + c_CatchUpSpeed));
}

void MagnetCollectable::StopTrail() {
    engine::TrailRenderer* trail = m_TrailRenderer.Get();
    if (!trail) return;
    trail->Emitting = false;
    trail->Clear();
    trail->SetEnabled(false);
}

void MagnetCollectable::Collect() {
    m_State = MagnetState::Waiting;
    if (engine::RigidBody* body = m_Rigidbody.Get()) body->SetVelocity(Vector3(0.0f));
    StopTrail();
    GetTransform().SetLocalScale(m_OriginalScale);
    // The position is copied before the object is switched off, since a pool may take it back from
    // then on.
    const Vector3 at = GetTransform().Position();
    GetObject().SetActive(false);
    if (FxManager* fx = FxManager::Instance()) fx->CollectWreckFx(at);
}
