/*
 * Supplies the shared side effects of a break and the record that undoes one. Effects go through
 * MakeEffect, which borrows a pooled copy from the FxManager when there is one and otherwise
 * instantiates a copy and schedules its destruction. BuiltPoses is filled while an element is
 * still as built; Restore then replays the entries in the order they were added and leaves the
 * record intact for the next reuse.
 */
#include "game/course/Obstacles/ObstacleFx.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Flow/GameScript.h"

namespace obstacles {

namespace {
constexpr float c_EffectLifetime = 2.0f;

// Returns null when the template is missing, so a caller that goes on to use the object must check
// it. The owner gives the log its name and the fallback its world; the field name serves the log
// message alone.
engine::Object* MakeEffect(const TemplateRef& effect, const engine::Vector3& position,
                           const engine::Quaternion& rotation, const engine::Component& owner,
                           std::string_view field) {
    if (!effect) {
        engine::Log::Error("'{}' has no {}: the effect is skipped", owner.GetObject().Name(), field);
        return nullptr;
    }
    if (FxManager* fx = FxManager::Instance()) return fx->PlayPooled(effect, position, rotation, c_EffectLifetime);
    engine::Object* made = engine::Instantiate(effect, position, rotation);
    if (made) owner.GetWorld().Destroy(made, c_EffectLifetime);
    return made;
}
}  // namespace

void Explode(const TemplateRef& explosion, const engine::Component& obstacle, std::string_view field) {
    const engine::Transform& at = obstacle.GetTransform();
    engine::Object* made =
        MakeEffect(explosion, at.Position() + engine::Vector3(0.0f, 0.5f, 0.0f), at.Rotation(), obstacle, field);
    if (made) made->GetTransform().Rotate(engine::Vector3(1.0f, 0.0f, 0.0f), 90.0f, engine::Space::Self);
}

void MakeForTwoSeconds(const TemplateRef& effect, const engine::Vector3& position, const engine::Component& owner,
                       std::string_view field) {
    // The quaternion takes w first, so this is no rotation.
    MakeEffect(effect, position, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), owner, field);
}

void MakeForTwoSeconds(const TemplateRef& effect, const engine::Vector3& position, const engine::Quaternion& rotation,
                       const engine::Component& owner, std::string_view field) {
    MakeEffect(effect, position, rotation, owner, field);
}

void ReserveEffect(const TemplateRef& effect) {
    // Without a manager there is no pool to fill, and MakeEffect instantiates at the moment of
    // use.
    if (FxManager* fx = FxManager::Instance()) fx->ReservePool(effect);
}

void WakeHidden(engine::Object* part) {
    // A part that is already on is left alone, because the closing SetActive(false) would hide it.
    if (!part || part->ActiveSelf()) return;
    part->SetActive(true);
    part->SetActive(false);
}

// The side factor is multiplied by the forward strength, so a body leaves at most about 27° off
// forward: u = 0.5 and v = 10 give the impulse (5, 0, 10). A negative w reverses the spin. Each
// live body takes four random draws and an empty handle takes none, so the order of the draws
// matters to whatever shares the stream.
void Fling(const std::vector<engine::Handle<engine::RigidBody>>& bodies) {
    const engine::Vector3 forward(0.0f, 0.0f, 1.0f), right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    for (const auto& handle : bodies) {
        engine::RigidBody* body = handle.Get();
        if (!body) continue;
        const float u = engine::Random::Range(-0.5f, 0.5f);
        const float v = engine::Random::Range(5.0f, 10.0f);
        body->AddForce((forward + right * u) * v, engine::ForceMode::Impulse);
        const float u2 = engine::Random::Range(-0.5f, 0.5f);
        const float w = engine::Random::Range(-10.0f, 10.0f);
        body->AddTorque((forward + up * u2) * w, engine::ForceMode::Impulse);
    }
}

std::vector<engine::Handle<engine::RigidBody>> BodiesUnder(const engine::Object& root) {
    std::vector<engine::RigidBody*> found;
    root.GetComponentsInChildren(found, true);
    // The iterator pair turns each raw pointer into a handle, which holders test before use.
    return {found.begin(), found.end()};
}

void PlayBreakSound(const engine::Vector3& position) {
    const float pitch = 1.0f + engine::Random::Range(-0.2f, 0.2f);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(Sounds::WALL_DESTRUCTION, position, 1.0f, pitch);
}

// The credits are paid first and do not depend on the fountain: without an effects manager the
// player still gets the coins and just the show is missing.
void PayCoins(int coins, const engine::Vector3& burstAt) {
    if (GameScript* game = GameScript::Instance()) game->SetCredits(game->Credits() + coins);
    FxManager* fx = FxManager::Instance();
    engine::Object* fountain = fx ? fx->CreateCoinGenerator(burstAt, coins) : nullptr;
    if (!fountain) return;
    if (auto* particles = fountain->GetComponentInChildren<engine::ParticleSystem>(true)) particles->Play();
}

// Call this before anything moves the object or changes its body's mode. Scale is not recorded, so
// an owner that changes it has to put it back itself, as Pendulum does.
void BuiltPoses::Add(engine::Object& object) {
    Entry entry;
    entry.Object = &object;
    engine::Transform& transform = object.GetTransform();
    if (engine::Object* parent = object.Parent()) entry.Parent = parent;
    entry.Sibling = transform.SiblingIndex();
    entry.Position = transform.LocalPosition();
    entry.Rotation = transform.LocalRotation();
    entry.Active = object.ActiveSelf();
    if (auto* body = object.GetComponent<engine::RigidBody>()) entry.Kinematic = body->IsKinematic;
    m_Entries.push_back(entry);
}

void BuiltPoses::AddAll(const std::vector<engine::Handle<engine::RigidBody>>& bodies) {
    for (const auto& body : bodies)
        if (body) Add(body->GetObject());
}

void BuiltPoses::Restore() const {
    for (const Entry& entry : m_Entries) {
        engine::Object* object = entry.Object.Get();
        if (!object) continue;
        engine::Transform& transform = object->GetTransform();
        engine::Object* parent = entry.Parent.Get();
        // Reparenting and the sibling place are touched only if the object has left its recorded
        // parent. An object recorded without a parent is not moved back to the root.
        if (parent && object->Parent() != parent) {
            transform.SetParent(&parent->GetTransform(), false);
            transform.SetSiblingIndex(entry.Sibling);
        }
        // Local values count from the parent, so they are written after the parent is back.
        transform.SetLocalPosition(entry.Position);
        transform.SetLocalRotation(entry.Rotation);
        if (auto* body = object->GetComponent<engine::RigidBody>()) {
            // The built mode returns before the speeds are cleared, so a body that becomes dynamic
            // again starts at rest.
            if (body->IsKinematic != entry.Kinematic) body->SetKinematic(entry.Kinematic);
            body->SetVelocity(engine::Vector3(0.0f));
            body->SetAngularVelocity(engine::Vector3(0.0f));
        }
        // The active flag comes last: an object switched on here already stands in its built pose.
        object->SetActive(entry.Active);
    }
}

}  // namespace obstacles
