/*
 * Plays the game's effects along three routes. Coin bursts, wreck bursts and wall bricks come from
 * fixed pools that Init creates, and they go back on their own timers. PlayPooled keeps one pool
 * per template and records each copy in m_Timed, which Update walks to put finished ones back,
 * while one-off effects are simply instantiated. HideLater shares that list, a null pool meaning
 * that the object is only switched off. Init has to run before the first route is used, since
 * BreakWall places bricks only at the positions it recorded.
 */
#include "game/core/Effects/FxManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/course/MagnetCollectable.h"

#include <typeindex>

using OstrelPackages::Tool::PoolManager;

namespace {

// Copies a break effect's pool starts with; it grows when more play at once.
constexpr int c_EffectCopies = 4;

// A pooled copy goes back to its pool: it must not destroy itself when its particles end.
void KeepWhenOver(engine::Transform& at) {
    // Only the Destroy action is replaced, so an effect with another stop action keeps it. The
    // change stays on the copy, and later uses find nothing left to alter.
    if (auto* particles = at.GetObject().GetComponent<engine::ParticleSystem>())
        if (particles->StopAction == engine::ParticleStopAction::Destroy)
            particles->StopAction = engine::ParticleStopAction::None;
    // Nested particle systems count as well: one child that destroyed itself would leave the
    // pooled copy incomplete for its next use.
    for (size_t i = 0; i < at.ChildCount(); ++i) KeepWhenOver(*at.Child(i));
}

}  // namespace

// Room for 128 entries up front keeps ordinary play from reallocating the list; it can still grow
// beyond that.
void FxManager::AwakeSpecific() { m_Timed.reserve(c_TimedRoom); }

// The handle set on the component wins, and the global instance serves when it is unset or its
// target is gone. The result can still be null, so callers test it.
PoolManager* FxManager::Pools() const {
    if (PoolManager* pools = m_PoolManager.Get()) return pools;
    return PoolManager::Instance();
}

void FxManager::Init() {
    if (PoolManager* pools = Pools()) {
        pools->CreatePool(c_CoinCollectPool, m_CoinCollectRef, c_CoinCollectCount, true);
        pools->CreatePool(c_WreckCollectPool, m_CollectWreckFxRef, c_WreckCollectCount, true);
        pools->CreatePool(c_BrickPool, m_BrickRef, c_BrickCount, false);
        // Made now so that the first fountain does not have to build its copies during play. A
        // missing template is passed over silently here and logged when a fountain is asked for.
        ReservePool(m_CoinGenerator);
    } else {
        engine::Log::Error("FxManager has no PoolManager: no pooled effects this scene");
    }

    // Emptied first, so that running Init again replaces the layout instead of doubling the bricks
    // of every wall.
    m_OriginalBrickPos.clear();
    if (!m_BrokenWallRef) {
        engine::Log::Warning("FxManager has no broken wall template: walls break into no bricks");
        return;
    }
    // The wall's layout is read from the template itself: nothing is built to measure it.
    const std::type_index rigidBody = typeid(engine::RigidBody);
    // Each node holding a rigid body adds one position, and the break stops a node with two bodies
    // from counting twice. A template with 12 such nodes makes BreakWall ask for 12 bricks. Node
    // positions are taken as stored, with no parent offset added.
    for (const engine::Template::Node& node : m_BrokenWallRef->Nodes())
        for (const engine::Template::ComponentEntry& entry : node.Components)
            if (entry.Type && entry.Type->Type == rigidBody) {
                m_OriginalBrickPos.push_back(node.Position);
                break;
            }
}

engine::Object* FxManager::TakeAt(std::string_view pool, const engine::Vector3& position) {
    PoolManager* pools = Pools();
    engine::Object* effect = pools ? pools->GetInstance(pool) : nullptr;
    if (effect) effect->GetTransform().SetPosition(position);
    return effect;
}

void FxManager::CoinCollectFx(const engine::Vector3& _Pos) { TakeAt(c_CoinCollectPool, _Pos); }

void FxManager::CollectWreckFx(const engine::Vector3& _Pos) { TakeAt(c_WreckCollectPool, _Pos); }

void FxManager::BreakWall(const engine::Transform& _WallTrans, float _BrickMass) {
    const engine::Vector3 origin = _WallTrans.Position();
    const engine::Quaternion rotation = _WallTrans.Rotation();
    for (const engine::Vector3& local : m_OriginalBrickPos) {
        // Turns the template position by the wall's rotation, then moves it to the wall. With the
        // wall at (10, 0, 5) turned 90 degrees about y, a local (1, 0, 0) becomes (0, 0, -1) and
        // the brick lands at (10, 0, 4). The wall's scale plays no part.
        engine::Object* brick = TakeAt(c_BrickPool, origin + rotation * local);
        if (!brick) continue;
        brick->GetTransform().SetRotation(rotation);
        if (auto* magnet = brick->GetComponent<MagnetCollectable>()) magnet->StartMagnet(1.0f, nullptr);
        // A mass of 0 or less leaves the body's present mass alone.
        if (_BrickMass > 0.0f)
            if (auto* body = brick->GetComponent<engine::RigidBody>()) body->SetMass(_BrickMass);
    }
}

engine::Object* FxManager::CreateAt(const TemplateRef& effect, std::string_view what, const engine::Vector3& position) {
    if (!effect) {
        engine::Log::Error("FxManager has no {} template: the effect is skipped", what);
        return nullptr;
    }
    return engine::Instantiate(effect, position, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

engine::Object* FxManager::CreateSpiralCollisionFX(const engine::Vector3& _Pos) {
    return CreateAt(m_SpiralCollisionRef, "spiral collision", _Pos);
}

engine::Object* FxManager::CreateMagnetFx(const engine::Vector3& _Pos) {
    return CreateAt(m_MagnetFxRef, "magnet", _Pos);
}

engine::Object* FxManager::PlayPooled(const TemplateRef& effect, const engine::Vector3& position,
                                      const engine::Quaternion& rotation, float seconds) {
    if (!effect) return nullptr;
    PoolManager* pools = Pools();
    if (!pools) {
        engine::Object* made = engine::Instantiate(effect, position, rotation);
        if (made && seconds > 0.0f) GetWorld().Destroy(made, seconds);
        return made;
    }
    // Has to come before GetInstance, which looks the pool up by the template's path. Once the
    // pool exists this does nothing.
    ReservePool(effect);
    engine::Object* copy = pools->GetInstance(effect->Source());
    if (!copy) return nullptr;
    engine::Transform& transform = copy->GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    KeepWhenOver(transform);
    auto* particles = copy->GetComponentInChildren<engine::ParticleSystem>(true);
    // With no set duration, Update takes a copy whose particles are not playing as finished, so
    // one left idle here would go straight back to its pool.
    if (seconds <= 0.0f && particles && !particles->IsPlaying()) particles->Play();
    Timed timed;
    timed.Object = copy;
    // A plain pointer that does not keep the template alive: the template must outlast the entry,
    // because Update reads its path to find the pool.
    timed.Pool = effect.get();
    // At game time 20, a duration of 2 gives 22, while 0 gives -1, which tells Update to watch the
    // particles instead of the clock.
    timed.At = seconds > 0.0f ? engine::Time::State().GameTime + seconds : -1.0;
    timed.Particles = particles;
    m_Timed.push_back(timed);
    return copy;
}

void FxManager::ReservePool(const TemplateRef& effect) {
    PoolManager* pools = Pools();
    // The template's path names its pool: finding it takes no string.
    if (pools && effect && !pools->PoolExists(effect->Source()))
        pools->CreatePool(effect->Source(), effect, c_EffectCopies, false);
}

void FxManager::HideLater(engine::Object& object, float seconds) {
    const double at = engine::Time::State().GameTime + seconds;
    // Hidden again before its last hide came: the new time holds.
    for (Timed& timed : m_Timed)
        if (!timed.Pool && timed.Object.Refers(&object)) {
            timed.At = at;
            return;
        }
    Timed timed;
    timed.Object = &object;
    timed.At = at;
    m_Timed.push_back(timed);
}

void FxManager::Update() {
    const double now = engine::Time::State().GameTime;
    // The index moves on only past entries that stay. If A is due in A, B, C, then C takes its
    // slot, and the same index is examined again so that C is not missed.
    for (size_t i = 0; i < m_Timed.size();) {
        const Timed timed = m_Timed[i];
        engine::Object* object = timed.Object.Get();
        bool due = !object;
        if (object && timed.At >= 0.0)
            due = now >= timed.At;
        else if (object)
            due = !timed.Particles.Get() || !timed.Particles->IsPlaying();
        if (!due) {
            ++i;
            continue;
        }
        // The entry leaves the list before its object is switched off or returned, so code that
        // runs in response may add entries without disturbing this one. The local copy still holds
        // what is needed.
        m_Timed[i] = m_Timed.back();
        m_Timed.pop_back();
        if (!object) continue;
        if (timed.Pool)
            ReturnToPool(timed.Pool->Source(), *object);
        else
            object->SetActive(false);
    }
}

engine::Object* FxManager::CreateCoinGenerator(const engine::Vector3& _Pos, int _NbCoins) {
    if (!m_CoinGenerator) {
        engine::Log::Error("FxManager has no coin fountain template: the effect is skipped");
        return nullptr;
    }
    engine::Object* fountain = PlayPooled(m_CoinGenerator, _Pos, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    if (!fountain) return nullptr;
    if (auto* particles = fountain->GetComponentInChildren<engine::ParticleSystem>(true)) {
        if (particles->Bursts.empty()) particles->Bursts.emplace_back();
        engine::ParticleBurst& burst = particles->Bursts.front();
        burst.Time = 0.0f;
        // A negative number of coins becomes 0, so -3 gives an empty burst.
        burst.Count = std::max(_NbCoins, 0);
        burst.Cycles = 1;
        burst.Interval = 0.01f;
    }
    return fountain;
}

engine::Object* FxManager::SignPerfect(engine::Transform& _Parent, const engine::Vector3& _LocalPos) {
    if (!m_PerfectSignRef) {
        engine::Log::Error("FxManager has no perfect sign template: the sign is skipped");
        return nullptr;
    }
    engine::Object* sign = engine::Instantiate(m_PerfectSignRef, &_Parent);
    if (sign) sign->GetTransform().SetLocalPosition(_LocalPos);
    return sign;
}

// Static, so a pooled effect can return itself without holding the manager. With no FxManager
// alive it still tries the global pool manager before merely switching the effect off.
void FxManager::ReturnToPool(std::string_view pool, engine::Object& effect) {
    FxManager* fx = Instance();
    if (PoolManager* pools = fx ? fx->Pools() : PoolManager::Instance())
        pools->FreeInstance(pool, &effect);
    else
        effect.SetActive(false);
}
