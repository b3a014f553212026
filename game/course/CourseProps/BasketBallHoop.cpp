/*
 * Pays coins and plays a celebration when a shaving enters the hoop, and animates the points text
 * that floats up and vanishes. AnimationRuning is the hoop's latch: StartAllAnimations sets it
 * before paying, the magnet in FixedUpdate rests while it is set, and StopAllAnimations or
 * ResetForReuse clears it. The points text runs by itself: Start schedules its destruction and
 * Update moves it through its phases.
 */
#include "game/course/CourseProps/BasketBallHoop.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/WorldText.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/progression/WOFManager.h"

#include <string>

// ---- Basket-ball hoop -----------------------------------------------------------------------------------------

void BasketBallHoop::Awake() {
    // Both lists are filled from the hierarchy; Visit does not offer them to content.
    Animators.clear();
    Particles.clear();
    for (engine::Animator* animator : GetObject().GetComponentsInChildren<engine::Animator>(true))
        Animators.emplace_back(animator);
    for (engine::ParticleSystem* particles : GetObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        Particles.emplace_back(particles);
    if (engine::WorldText* sign = SignText.Get()) sign->SetText(std::to_string(CoinsInside));
    // Room for eight hits, so that a usual query need not grow the list during a physics step.
    m_Near.reserve(8);
}

// The handle may stay empty; FixedUpdate then takes the magnet as off.
void BasketBallHoop::Start() { wofManager = WOFManager::Instance(); }

void BasketBallHoop::OnTriggerEnter(engine::Collider& other) {
    const engine::RigidBody* body = other.AttachedBody();
    // The script may sit on the collider's own object or on the object of the body it belongs to,
    // so both are tried.
    if (other.GetObject().GetComponent<SpiralScrit>() || (body && body->GetObject().GetComponent<SpiralScrit>()))
        StartAllAnimations();
}

void BasketBallHoop::StartAllAnimations() {
    if (AnimationRuning) return;
    AnimationRuning = true;
    for (const auto& handle : Animators)
        if (engine::Animator* animator = handle.Get()) animator->SetTrigger("StartMainAnimation");
    for (const auto& handle : Particles)
        if (engine::ParticleSystem* particles = handle.Get()) particles->Play();
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.25f);
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlaySound(Sounds::LOOTBOX, GetTransform().Position(), 1.0f, 1.0f);
    // Adds to the current credits: 120 with 25 coins inside becomes 145. The latch above keeps a
    // second shaving from adding them again during the celebration.
    if (GameScript* game = GameScript::Instance()) game->SetCredits(game->Credits() + CoinsInside);
}

void BasketBallHoop::StopAllAnimations() {
    if (!AnimationRuning) return;
    AnimationRuning = false;
    for (const auto& handle : Animators)
        if (engine::Animator* animator = handle.Get()) animator->SetTrigger("ResetAnimation");
    for (const auto& handle : Particles)
        if (engine::ParticleSystem* particles = handle.Get()) particles->Stop();
}

void BasketBallHoop::Update() {
#ifdef SHAVINGS_DEBUG_BUILD
    // Developer keys only: in a shipped build Escape then Space would pay the hoop again and again.
    if (engine::Input::KeyDown(engine::Key::Space)) StartAllAnimations();
    if (engine::Input::KeyDown(engine::Key::Escape)) StopAllAnimations();
#endif
}

void BasketBallHoop::FixedUpdate() {
    const WOFManager* wheel = wofManager.Get();
    if (!wheel || !wheel->HoopMagneticActive() || AnimationRuning) return;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(GetWorld());
    if (!physics) return;
    const engine::Vector3 hoop = GetTransform().Position();
    // The raw pointers in m_Near are used within this step and found anew in the next, so none is
    // kept across a collider's destruction.
    physics->OverlapSphere(hoop, c_MagnetRadius, m_Near, spiralLayers);
    for (engine::Collider* collider : m_Near) {
        engine::RigidBody* body = collider->AttachedBody();
        // A collider without a body cannot be pushed, and a kinematic body does not respond to
        // forces.
        if (!body || body->IsKinematic) continue;
        const engine::Vector3 toward = hoop - collider->GetTransform().Position();
        const float distance = glm::length(toward);
        // The pull is equally strong at any distance: an offset of (3, 0, 4) has length 5, so the
        // force is (30, 0, 40). At distance zero the division would give NaN. A body with several
        // colliders in range is pushed once for each.
        if (distance > 0.0f) body->AddForce(toward / distance * c_MagnetForce);
    }
}

void BasketBallHoop::ResetForReuse() {
    // The latch is cleared directly rather than through StopAllAnimations: animators go straight
    // to their default pose instead of playing a reset, and Clear removes particles still in the
    // air.
    AnimationRuning = false;
    for (const auto& handle : Animators)
        if (engine::Animator* animator = handle.Get()) animator->ResetToDefaultPose();
    for (const auto& handle : Particles)
        if (engine::ParticleSystem* particles = handle.Get()) particles->Clear();
}

// ---- Points text ----------------------------------------------------------------------------------------------

void AddPointScript::Awake() { TextPoint = GetComponent<engine::WorldText>(); }

void AddPointScript::Start() { GetWorld().Destroy(&GetObject(), c_Lifetime); }

void AddPointScript::Update() {
    using engine::Math::SmoothDamp;
    const float dt = engine::Time::DeltaTime();
    Temps += dt;
    // Scale heads for 6 until 0.1 s and for 1 afterwards; the fade starts at 0.6 s, leaving 0.4 s
    // before the object is destroyed.
    if (Temps < 0.1f) {
        // Velocity2 belongs to the transparency and Velocity1 to the scale. Both carry over
        // between phases, so the motion bends toward a new target without a jump in speed.
        Transparency = SmoothDamp(Transparency, 1.0f, Velocity2, 0.08f, dt);
        Scale = SmoothDamp(Scale, 6.0f, Velocity1, 0.1f, dt);
    } else if (Temps < 0.6f) {
        Scale = SmoothDamp(Scale, 1.0f, Velocity1, 0.1f, dt);
        Transparency = SmoothDamp(Transparency, 1.0f, Velocity2, 0.08f, dt);
    } else {
        Transparency = SmoothDamp(Transparency, 0.0f, Velocity2, 0.2f, dt);
        Scale = SmoothDamp(Scale, 1.0f, Velocity1, 0.1f, dt);
    }
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(engine::Vector3(Scale));
    if (engine::WorldText* text = TextPoint.Get()) text->SetAlpha(Transparency);
    // World space keeps the rise vertical although the text is turned to the camera; at the
    // default speed it climbs 5 units in its second.
    transform.Translate(engine::Vector3(0.0f, VitesseMontee * dt, 0.0f), engine::Space::World);
    if (const engine::Transform* camera = CameraScript::MainCameraTransform())
        transform.SetEulerAngles(camera->EulerAngles());
}
