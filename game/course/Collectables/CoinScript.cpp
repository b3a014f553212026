/*
 * Handles a coin from pickup to reuse. A touch by the chisel leads to Collect, which pays, hangs
 * the coin under the camera and lets Update fly it to the counter until PutAway switches it off.
 * Before that, FixedUpdate may pull an uncollected coin towards the chisel. Awake records the
 * parent, pose and colliders that PutAway and ResetForReuse later rely on, so it has to run before
 * them.
 */
#include "game/course/Collectables/CoinScript.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Helpers/MyLib.h"
#include "game/course/Collectables/CoinsTarget.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/ABTestLoader.h"

using engine::Vector3;

void CoinScript::Awake() {
    PathObjectScript::Awake();
    engine::Transform& transform = GetTransform();
    // Kept apart from the handle so that a coin built without a parent can be told from one whose
    // parent is gone; the second kind is destroyed.
    m_HadHome = transform.Parent() != nullptr;
    if (m_HadHome) m_Home = &transform.Parent()->GetObject();
    m_BuiltPosition = transform.LocalPosition();
    m_BuiltRotation = transform.LocalRotation();
    m_BuiltScale = transform.LocalScale();
    CoinMeshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (const engine::MeshRenderer* mesh = CoinMeshRenderer.Get()) m_MeshScale = mesh->GetTransform().LocalScale();
    m_Colliders.clear();
    for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>(true))
        m_Colliders.emplace_back(collider);
    // Turning from the first frame, as a coin back from the pool does.
    MyLib::StartConstantRotation(transform, Vector3(0.0f, RotationSpeed, 0.0f));
}

void CoinScript::Start() { CoinsTarget = Collectables::FindCoinsTarget(GetWorld()); }

void CoinScript::OnTriggerEnter(engine::Collider& other) {
    if (collected || GameStateManager::Current() != GameState::PLAY) return;
    if (!Collectables::IsChisel(other.GetObject())) return;
    Collect();
}

void CoinScript::SetSolid(bool solid) {
    for (const auto& collider : m_Colliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(solid);
}

void CoinScript::Collect() {
    if (collected) return;
    // The chisel has several colliders and the coin flies on past them: it pays once and touches nothing more.
    collected = true;
    SetSolid(false);
    if (GameScript* game = GameScript::Instance()) game->SetCredits(game->Credits() + 1);

    engine::Transform& transform = GetTransform();
    const Vector3 at = transform.Position();
    Collectables::PlayPickUpEffects(at, at + Vector3(0.0f, 0.5f, 0.0f));

    // Looked up again in case the counter was not found in Start or has gone since.
    if (!CoinsTarget) CoinsTarget = Collectables::FindCoinsTarget(GetWorld());
    engine::Camera* camera = engine::Camera::Main();
    const engine::Object* target = CoinsTarget.Get();
    Vector3 world;
    if (!camera || !target || !Collectables::CoinsTargetWorldPoint(*target, world)) {
        // Nowhere to fly to: paid where it lies.
        PutAway();
        return;
    }
    transform.SetParent(&camera->GetTransform(), true);
    // Stored in camera space, matching the new parent, so the flight stays on course while the
    // camera moves.
    m_Destination = camera->GetTransform().InverseTransformPoint(world);
    m_FlightVelocity = Vector3(0.0f);
    m_ScaleVelocity = Vector3(0.0f);
    m_Since = 0.0f;
    m_Flying = true;
    m_Detached = true;
}

void CoinScript::FixedUpdate() {
    if (collected || GameStateManager::Current() != GameState::PLAY) return;
    // The power-up first: it is off most of the time, and the remote records are looked up only while it runs.
    const WOFManager* wheel = WOFManager::Instance();
    if (!wheel || !wheel->HoopMagneticActive()) return;
    if (!ABTestLoader::Wheel().TraditionalMagnet) return;
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel) return;
    engine::Transform& transform = GetTransform();
    const Vector3 to = chisel->ChiselTransform().Position();
    const Vector3 d = to - transform.Position();
    // Compares squares to save a root: 50 means a reach of about 7.07 units.
    if (glm::dot(d, d) >= c_MagnetSqrDistance) return;
    if (transform.Parent()) transform.SetParent(nullptr, true);
    m_Detached = true;
    // Covers a share of the remaining distance per step, so the pull eases off near the chisel.
    // With a fixed step of 0.02 s the share is 0.1.
    transform.SetPosition(glm::mix(transform.Position(), to, engine::Time::FixedDeltaTime() * c_MagnetPull));
}

void CoinScript::Update() {
    if (m_Flying) {
        Fly(engine::Time::DeltaTime());
        return;
    }
    // A coin the magnet took off its element leaves with that element.
    if (m_Detached && m_HadHome && !m_Home) GetWorld().Destroy(&GetObject());
}

// The whole coin shrinks towards half size while the mesh has its own, later shrink: from 1.2 s to
// 1.3 s it bounces down to nothing, and the clamp on u holds it there until the coin is put away
// at 2 s.
void CoinScript::Fly(float dt) {
    m_Since += dt;
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(
        engine::Math::SmoothDamp(transform.LocalPosition(), m_Destination, m_FlightVelocity, c_FlightSmoothTime, dt));
    transform.SetLocalScale(
        engine::Math::SmoothDamp(transform.LocalScale(), m_BuiltScale * 0.5f, m_ScaleVelocity, c_ShrinkSmoothTime, dt));
    if (engine::MeshRenderer* mesh = CoinMeshRenderer.Get(); mesh && m_Since >= c_MeshVanishDelay) {
        const float u = std::min(1.0f, (m_Since - c_MeshVanishDelay) / c_MeshVanishTime);
        mesh->GetTransform().SetLocalScale(m_MeshScale * (1.0f - engine::EaseValue(engine::Ease::InBounce, u)));
    }
    if (m_Since >= c_Lifetime) PutAway();
}

// A coin whose element is gone has nothing to be reused with, so it is destroyed. Otherwise it
// goes back under its element, switched off, and its pose is left for ResetForReuse to restore.
void CoinScript::PutAway() {
    m_Flying = false;
    engine::Object* home = m_Home.Get();
    if (m_HadHome && !home) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    GetObject().SetActive(false);
    GetTransform().SetParent(home ? &home->GetTransform() : nullptr, false);
    m_Detached = false;
}

void CoinScript::ResetForReuse() {
    collected = false;
    m_Flying = false;
    m_Detached = false;
    engine::Transform& transform = GetTransform();
    engine::Object* home = m_Home.Get();
    // The parent comes back before the pose, because the built position, rotation and scale are
    // local to it.
    if (home && transform.Parent() != &home->GetTransform()) transform.SetParent(&home->GetTransform(), false);
    transform.SetLocalPosition(m_BuiltPosition);
    transform.SetLocalRotation(m_BuiltRotation);
    transform.SetLocalScale(m_BuiltScale);
    if (engine::MeshRenderer* mesh = CoinMeshRenderer.Get()) mesh->GetTransform().SetLocalScale(m_MeshScale);
    SetSolid(true);
    GetObject().SetActive(true);
}
