/*
 * Gives pooled effects their return timer. Enabling one schedules a deadline in game time, Update
 * compares the clock with it, and FxManager::ReturnToPool takes the object back under the pool
 * name its class reports. Disabling stops its particles or its motion, ready for the next use.
 */
#include "game/core/Effects/PooledFx.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/carving/GameplayManager.h"
#include "game/core/Effects/FxManager.h"

namespace {

constexpr float c_BrickLifetime = 4.0f;
constexpr float c_BoxingGloveBrickLifetime = 1.0f;
constexpr float c_BurstLifetime = 4.0f;

}  // namespace

// ---- Return to the pool ----

void PooledReturn::Schedule(float seconds) {
    // Stored as an absolute time: taken at 10 s for 4 s, it is due at 14 s. Scheduling again
    // replaces the deadline.
    m_ReturnAt = engine::Time::State().GameTime + seconds;
    m_Scheduled = true;
}

float PooledReturn::TimeLeft() const {
    return m_Scheduled ? static_cast<float>(m_ReturnAt - engine::Time::State().GameTime) : 0.0f;
}

void PooledReturn::Update() {
    if (!m_Scheduled || engine::Time::State().GameTime < m_ReturnAt) return;
    // Cleared before the return, so a new Schedule made during that call is not wiped out.
    m_Scheduled = false;
    FxManager::ReturnToPool(PoolName(), GetObject());
}

// ---- Bricks ----

void Brick::Awake() { m_Body = GetComponent<engine::RigidBody>(); }

void Brick::OnEnable() {
    const GameplayManager* gameplay = GameplayManager::Instance();
    // Without a gameplay manager the longer lifetime applies.
    const bool glove = gameplay && gameplay->CurrentGameplay() == GameplayType::BOXING_GLOVE;
    Schedule(glove ? c_BoxingGloveBrickLifetime : c_BrickLifetime);
}

void Brick::OnDisable() {
    if (engine::RigidBody* body = m_Body.Get()) body->SetVelocity(engine::Vector3(0.0f));
}

std::string_view Brick::PoolName() const { return FxManager::c_BrickPool; }

// ---- Bursts ----

void PooledBurst::Awake() { m_Particles = GetComponentInChildren<engine::ParticleSystem>(true); }

void PooledBurst::OnEnable() {
    if (engine::ParticleSystem* particles = m_Particles.Get()) particles->Play();
    Schedule(c_BurstLifetime);
}

void PooledBurst::OnDisable() {
    if (engine::ParticleSystem* particles = m_Particles.Get()) particles->Stop();
}

std::string_view CoinExplosion::PoolName() const { return FxManager::c_CoinCollectPool; }
std::string_view WreckCollectExplosion::PoolName() const { return FxManager::c_WreckCollectPool; }

// ---- One-off effects ----

void Fx::Awake() { m_Particles = GetComponentInChildren<engine::ParticleSystem>(true); }

Fx* Fx::Play() {
    if (engine::ParticleSystem* particles = m_Particles.Get()) particles->Play();
    return this;
}
