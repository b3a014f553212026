#pragma once
// Particle effects: pooled bursts and bricks that come back by themselves, effects of a break (explosions,
// confetti, coin fountains) taken from a pool of their template and put back by the manager, and one-off
// effects created on the spot (spiral puffs, signs) that remove themselves.
//
//     fx->Init();                               // the pools and the broken wall's brick layout, once
//     fx->CoinCollectFx(position);              // a pooled burst, back in its pool 4 s later
//     fx->BreakWall(wall.GetTransform(), 0.5f); // one pooled brick per brick of the broken wall
//     fx->PlayPooled(explosion, position, rotation, 2.0f);  // a copy from the template's pool, back 2 s later
//
// A missing template is logged (by the pool, or when a one-off effect is asked for) and the effect skipped.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/foundation/Pool/PoolManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class ParticleSystem;
class Transform;
}  // namespace engine

class FxManager : public SingletonMB<FxManager> {
public:
    static constexpr std::string_view c_BrickPool = "Brick";
    static constexpr std::string_view c_CoinCollectPool = "CoinCollect";
    static constexpr std::string_view c_WreckCollectPool = "WreckCollect";
    static constexpr int c_CoinCollectCount = 50;
    static constexpr int c_WreckCollectCount = 50;
    static constexpr int c_BrickCount = 140;

    using TemplateRef = std::shared_ptr<engine::Template>;
    TemplateRef m_CoinCollectRef;
    TemplateRef m_CoinGenerator;
    TemplateRef m_BrokenWallRef;  // only the local positions of its rigid bodies are used
    TemplateRef m_BrickRef;
    TemplateRef m_PerfectRef;  // not used
    TemplateRef m_PerfectSignRef;
    TemplateRef m_MagnetFxRef;
    TemplateRef m_CollectWreckFxRef;
    TemplateRef m_SpiralCollisionRef;
    engine::Handle<OstrelPackages::Tool::PoolManager> m_PoolManager;  // the scene's pool manager when unset

    void Init();
    void CoinCollectFx(const engine::Vector3& _Pos);
    void CollectWreckFx(const engine::Vector3& _Pos);
    engine::Object* SignPerfect(engine::Transform& _Parent, const engine::Vector3& _LocalPos);
    // Every recorded brick position becomes a pooled brick around the wall, its magnet starting a second
    // later; a mass above 0 becomes each brick's mass.
    void BreakWall(const engine::Transform& _WallTrans, float _BrickMass);
    engine::Object* CreateSpiralCollisionFX(const engine::Vector3& _Pos);
    engine::Object* CreateMagnetFx(const engine::Vector3& _Pos);
    // The fountain's first burst becomes _NbCoins particles at once; pooled, back once its coins have fallen.
    engine::Object* CreateCoinGenerator(const engine::Vector3& _Pos, int _NbCoins);
    // A copy of `effect` from the pool of that template (made on first use), playing at the pose, put back
    // `seconds` later in scaled time, or once its particles are over when `seconds` is 0. Without a pool
    // manager a fresh copy is made and destroyed as late. Null for no template.
    engine::Object* PlayPooled(const TemplateRef& effect, const engine::Vector3& position,
                               const engine::Quaternion& rotation, float seconds);
    // Makes the pool PlayPooled takes `effect` from, if there is none yet: at level start rather than mid-play.
    void ReservePool(const TemplateRef& effect);
    // Switches `object` off `seconds` later (scaled time): debris that must leave the scene but is kept.
    void HideLater(engine::Object& object, float seconds);

    const std::vector<engine::Vector3>& OriginalBrickPositions() const { return m_OriginalBrickPos; }
    OstrelPackages::Tool::PoolManager* Pools() const;
    // A pooled effect going back: to its pool, or simply switched off without a pool manager.
    static void ReturnToPool(std::string_view pool, engine::Object& effect);

    template <class V>
    void Visit(V& v) {
        v.Field("m_CoinCollectRef", m_CoinCollectRef);
        v.Field("m_CoinGenerator", m_CoinGenerator);
        v.Field("m_BrokenWallRef", m_BrokenWallRef);
        v.Field("m_BrickRef", m_BrickRef);
        v.Field("m_PerfectRef", m_PerfectRef);
        v.Field("m_PerfectSignRef", m_PerfectSignRef);
        v.Field("m_MagnetFxRef", m_MagnetFxRef);
        v.Field("m_CollectWreckFxRef", m_CollectWreckFxRef);
        v.Field("m_SpiralCollisionRef", m_SpiralCollisionRef);
        v.Field("m_PoolManager", m_PoolManager);
    }

protected:
    void AwakeSpecific() override;
    void Update() override;

private:
    // What the manager puts back or switches off by itself: into `Pool`, or only off when it has none.
    struct Timed {
        engine::Handle<engine::Object> Object;
        const engine::Template* Pool = nullptr;
        double At = 0.0;  // game time; below 0: when its particles are over
        engine::Handle<engine::ParticleSystem> Particles;
    };
    static constexpr size_t c_TimedRoom = 128;

    engine::Object* TakeAt(std::string_view pool, const engine::Vector3& position);
    engine::Object* CreateAt(const TemplateRef& effect, std::string_view what, const engine::Vector3& position);

    std::vector<engine::Vector3> m_OriginalBrickPos;
    std::vector<Timed> m_Timed;
};
