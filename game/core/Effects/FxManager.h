#pragma once
// Particle effects: pooled bursts and bricks that come back by themselves, and one-off effects created on the
// spot (spiral puffs, coin fountains, signs) that remove themselves.
//
//     fx->Init();                               // the pools and the broken wall's brick layout, once
//     fx->CoinCollectFx(position);              // a pooled burst, back in its pool 4 s later
//     fx->BreakWall(wall.GetTransform(), 0.5f); // one pooled brick per brick of the broken wall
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
    // The fountain's first burst becomes _NbCoins particles at once.
    engine::Object* CreateCoinGenerator(const engine::Vector3& _Pos, int _NbCoins);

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

private:
    engine::Object* TakeAt(std::string_view pool, const engine::Vector3& position);
    engine::Object* CreateAt(const TemplateRef& effect, std::string_view what, const engine::Vector3& position);

    std::vector<engine::Vector3> m_OriginalBrickPos;
};
