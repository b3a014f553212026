#include "game/course/Obstacles/SawScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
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
    if (!(Frequence > 0.0f)) {
        engine::Log::Error("Saw '{}': Frequence {} is not above 0; it swings at {} Hz", GetObject().Name(), Frequence,
                           c_MinFrequence);
        Frequence = c_MinFrequence;
    }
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
    Shatter();
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.1f);
    obstacles::Explode(SawExplosionRef, *this, "SawExplosionRef");
    Breaker::OnBreak.Raise(_Breaker, *this);
    // Switched off rather than destroyed: its element may be reused.
    const engine::Vector3 position = GetTransform().Position();
    GetObject().SetActive(false);
    obstacles::PlayBreakSound(position);
}

void SawScript::Shatter() {
    if (!BrokenSawRef) {
        engine::Log::Error("Saw '{}' has no BrokenSawRef: it breaks into no pieces", GetObject().Name());
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Transform& model = transform.ChildCount() > 0 ? *transform.Child(0) : transform;
    engine::Object* copy = engine::Instantiate(BrokenSawRef, model.Position(), model.Rotation(), &transform);
    if (!copy) return;
    m_BrokenCopy = copy;
    copy->GetTransform().SetLocalScale(model.LocalScale());

    std::vector<engine::RigidBody*> pieces;
    copy->GetComponentsInChildren(pieces, true);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    for (size_t i = 0; i < pieces.size(); ++i) {
        engine::Object& piece = pieces[i]->GetObject();
        piece.GetTransform().SetParent(nullptr, true);
        if (const engine::Collider* mine = piece.GetComponent<engine::Collider>())
            for (size_t j = i; j < pieces.size(); ++j)
                if (const engine::Collider* later = pieces[j]->GetObject().GetComponent<engine::Collider>())
                    physics.IgnoreCollision(*mine, *later);
        pieces[i]->AddForce(Speed, engine::ForceMode::VelocityChange);
        if (auto* magnet = piece.GetComponentInChildren<MagnetCollectable>(true)) magnet->StartMagnet(1.0f, nullptr);
        GetWorld().Destroy(&piece, c_PieceLifetime);
    }
}

void SawScript::ResetForReuse() {
    // The pieces left with their own lifetime; what is left of the copy goes.
    if (engine::Object* copy = m_BrokenCopy.Get()) GetWorld().Destroy(copy);
    m_BrokenCopy.Reset();
    GetTransform().SetLocalPosition(m_BuiltPosition);
    GetTransform().SetLocalRotation(m_BuiltRotation);
    GetObject().SetActive(true);
    IsBroke = false;
    Speed = engine::Vector3(0.0f);
    Dephasage = 0.0f;
    m_Begun = false;
}
