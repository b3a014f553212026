/*
 * Moves a saw back and forth along world x as a sine of game time and measures its velocity on the
 * way, for the pieces to inherit when it breaks. Start or the first Update calls Begin, which
 * draws the phase and the facing; Break runs Shatter, which takes its pieces from MakeBrokenCopy.
 * ResetForReuse clears m_Begun, so the next Update draws again.
 */
#include "game/course/Obstacles/SawScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/course/MagnetCollectable.h"

#include <cmath>
#include <numbers>

namespace {
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void SawScript::Awake() {
    PathObjectScript::Awake();
    SetResistance(c_Resistance);
    // Written as a negated comparison so that NaN is caught too, which `Frequence <= 0` would let
    // through.
    if (!(Frequence > 0.0f)) {
        engine::Log::Error("Saw '{}': Frequence {} is not above 0; it swings at {} Hz", GetObject().Name(), Frequence,
                           c_MinFrequence);
        Frequence = c_MinFrequence;
    }
    // Recorded before Begin may add its half turn, so a reset undoes that turn instead of stacking
    // another on it.
    m_BuiltPosition = GetTransform().LocalPosition();
    m_BuiltRotation = GetTransform().LocalRotation();
}

void SawScript::Start() {
    if (!m_Begun) Begin();
}

void SawScript::Begin() {
    m_Begun = true;
    Dephasage = engine::Random::Range(0.0f, 360.0f);
    PreviousPos = GetTransform().Position();
    if (engine::Random::Bool()) GetTransform().Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), 180.0f, engine::Space::Self);
}

void SawScript::Update() {
    if (!m_Begun) Begin();
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.Position();
    // With Dephasage 0, Amplitude 3 and 0.5 Hz, at 0.5 s the phase is 0.5 * 2 * pi * 0.5 = pi/2,
    // so x becomes 3. Only x is replaced; y and z stay as the transform has them.
    const double phase =
        static_cast<double>(Frequence) * 2.0 * std::numbers::pi * engine::Time::GameTime() + Dephasage;
    position.x = Amplitude * static_cast<float>(std::sin(phase));
    transform.SetPosition(position);

    const float dt = engine::Time::DeltaTime();
    if (dt > 0.0f) {
        const engine::Vector3 speed = (position - PreviousPos) / dt;
        if (Finite(speed)) Speed = speed;
    }
    PreviousPos = position;
}

void SawScript::Break(Breaker& _Breaker) {
    if (IsBroke) return;
    IsBroke = true;
    // Comes before the saw is switched off: the broken copy is its child, and Shatter detaches the
    // pieces so that they stay visible after that.
    Shatter();
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.1f);
    obstacles::Explode(SawExplosionRef, *this, "SawExplosionRef");
    Breaker::OnBreak.Raise(_Breaker, *this);
    // Switched off rather than destroyed: its element may be reused.
    const engine::Vector3 position = GetTransform().Position();
    GetObject().SetActive(false);
    obstacles::PlayBreakSound(position);
}

bool SawScript::MakeBrokenCopy() {
    if (engine::Object* copy = m_BrokenCopy.Get()) {
        bool whole = true;
        for (const auto& piece : m_Pieces) whole = whole && piece.Get();
        if (whole) return true;
        GetWorld().Destroy(copy);  // a piece was destroyed by someone else: made again whole
    }
    m_BrokenCopy.Reset();
    m_Pieces.clear();
    m_BrokenBuilt.Clear();
    if (!BrokenSawRef) return false;
    engine::Object* copy = engine::Instantiate(*BrokenSawRef, &GetTransform());
    if (!copy) return false;
    copy->SetActive(false);
    m_BrokenCopy = copy;
    m_Pieces = obstacles::BodiesUnder(*copy);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    // Each pair is visited once, as j starts past i: 4 pieces with colliders give 6 ignored pairs.
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        if (const engine::Collider* mine = m_Pieces[i]->GetObject().GetComponent<engine::Collider>())
            for (size_t j = i + 1; j < m_Pieces.size(); ++j)
                if (const engine::Collider* later = m_Pieces[j]->GetObject().GetComponent<engine::Collider>())
                    physics.IgnoreCollision(*mine, *later);
    m_BrokenBuilt.Add(*copy);
    m_BrokenBuilt.AddAll(m_Pieces);
    return true;
}

void SawScript::ReserveForReuse() {
    MakeBrokenCopy();
    obstacles::ReserveEffect(SawExplosionRef);
}

void SawScript::Shatter() {
    if (!MakeBrokenCopy()) {
        // A template that is set but yields no copy ends the shattering without pieces and without
        // this message.
        if (!BrokenSawRef) engine::Log::Error("Saw '{}' has no BrokenSawRef: it breaks into no pieces", GetObject().Name());
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Transform& model = transform.ChildCount() > 0 ? *transform.Child(0) : transform;
    engine::Object& copy = *m_BrokenCopy;
    copy.GetTransform().SetPosition(model.Position());
    copy.GetTransform().SetRotation(model.Rotation());
    copy.GetTransform().SetLocalScale(model.LocalScale());
    copy.SetActive(true);

    FxManager* fx = FxManager::Instance();
    for (const auto& handle : m_Pieces) {
        // No null check is needed here, since MakeBrokenCopy has just found every handle alive or
        // filled the list anew.
        engine::RigidBody* body = handle.Get();
        engine::Object& piece = body->GetObject();
        piece.SetActive(true);
        piece.GetTransform().SetParent(nullptr, true);
        // VelocityChange ignores mass, so heavy and light pieces alike gain the saw's Speed.
        body->AddForce(Speed, engine::ForceMode::VelocityChange);
        if (auto* magnet = piece.GetComponentInChildren<MagnetCollectable>(true)) magnet->StartMagnet(1.0f, nullptr);
        // Hiding keeps the pieces for the next break. Without an FxManager they are destroyed
        // after 5 seconds, and a later MakeBrokenCopy finds the dead handles and builds a new
        // copy.
        if (fx)
            fx->HideLater(piece, c_PieceLifetime);
        else
            GetWorld().Destroy(&piece, c_PieceLifetime);
    }
}

void SawScript::ResetForReuse() {
    // The pieces come back onto the copy, which waits switched off for the next break.
    m_BrokenBuilt.Restore();
    GetTransform().SetLocalPosition(m_BuiltPosition);
    GetTransform().SetLocalRotation(m_BuiltRotation);
    GetObject().SetActive(true);
    IsBroke = false;
    Speed = engine::Vector3(0.0f);
    Dephasage = 0.0f;
    m_Begun = false;
}
