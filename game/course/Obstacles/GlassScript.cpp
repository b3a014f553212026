/*
 * Shows one of two looks for a pane and, on a break, swaps it for loose pieces and throws pieces
 * and breaker apart. Awake and ResetForReuse both choose the look through ChooseLook, so a reused
 * pane follows the cohort of that moment. Break moves the parts and turns the collider off;
 * ResetForReuse puts both back before the look is chosen again.
 */
#include "game/course/Obstacles/GlassScript.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/course/PhysicsLayers.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <glm/geometric.hpp>

namespace {
// Zero for a zero vector: a breaker at the pane's very position is not sent anywhere.
engine::Vector3 Direction(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : engine::Vector3(0.0f);
}
}  // namespace

// The poses are recorded before a break can move the parts; ResetParts returns to them.
void GlassVisual::Awake() {
    BrokenParts = obstacles::BodiesUnder(GetObject());
    m_Built.Clear();
    m_Built.AddAll(BrokenParts);
}

void GlassVisual::InitDisplay(bool active) {
    if (engine::Object* intact = m_IntactObject.Get()) intact->SetActive(active);
    if (engine::Object* broken = m_BrokenObject.Get()) broken->SetActive(false);
}

void GlassVisual::ShowBroken() {
    if (engine::Object* intact = m_IntactObject.Get()) intact->SetActive(false);
    if (engine::Object* broken = m_BrokenObject.Get()) broken->SetActive(true);
}

void GlassScript::Awake() {
    PathObjectScript::Awake();
    m_Collider = GetObject().GetComponentInChildren<engine::Collider>(true);
    ChooseLook();
    SetResistance(c_Resistance);
}

// The two calls get opposite flags, so one look is shown and the other hidden, and both broken
// models are put away.
void GlassScript::ChooseLook() {
    m_IsIce = !OstrelVeyra::GetPlayerCohort().empty();
    if (GlassVisual* ice = m_Ice.Get()) ice->InitDisplay(m_IsIce);
    if (GlassVisual* glass = m_Glass.Get()) glass->InitDisplay(!m_IsIce);
}

void GlassScript::Break(Breaker& _Breaker) {
    GlassVisual* visual = Visual();
    if (visual) visual->ShowBroken();
    if (engine::Collider* collider = m_Collider.Get()) collider->SetEnabled(false);
    const engine::Vector3 pane = GetTransform().Position();
    const engine::Vector3 breaker = _Breaker.GetTransform().Position();
    const engine::Vector3 away = Direction(breaker, pane);
    const engine::Vector3 back = Direction(pane, breaker);
    if (visual)
        for (const auto& handle : visual->BrokenParts) {
            engine::RigidBody* part = handle.Get();
            if (!part) continue;
            // Old motion is cleared first, so the impulse alone decides the flight. Each part
            // draws its own strength, which spreads the pieces.
            part->SetVelocity(engine::Vector3(0.0f));
            part->AddForce(away * engine::Random::Range(30.0f, 60.0f), engine::ForceMode::Impulse);
        }
    if (auto* body = _Breaker.GetComponent<engine::RigidBody>()) {
        body->SetVelocity(engine::Vector3(0.0f));
        // The unit vector back is small beside 15 times the pane's reversed forward, so the bounce
        // follows the pane's facing more than the point of contact. VelocityChange makes it
        // independent of the breaker's mass.
        body->AddForce(back - GetTransform().Forward() * c_BounceBack, engine::ForceMode::VelocityChange);
    }
    // The layer changes before the event, so handlers find the breaker already bounced.
    _Breaker.GetObject().SetLayer(PhysicsLayers::c_BouncedBreaker);
    Breaker::OnBreak.Raise(_Breaker, *this);
}

void GlassScript::ReserveForReuse() {
    // Both looks are readied, since a later ChooseLook may pick the other one.
    for (GlassVisual* visual : {m_Glass.Get(), m_Ice.Get()})
        if (visual) obstacles::WakeHidden(visual->m_BrokenObject.Get());
}

void GlassScript::ResetForReuse() {
    for (GlassVisual* visual : {m_Glass.Get(), m_Ice.Get()})
        if (visual) visual->ResetParts();
    if (engine::Collider* collider = m_Collider.Get()) collider->SetEnabled(true);
    ChooseLook();
}
