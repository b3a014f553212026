#pragma once
// The coin burst: coins of a reward spring out of their source in a disc, wait a moment and gather into the
// counter one after another, the counter counting up as each lands. It plays only when the effect service has
// both a source and a counter for the coins; otherwise the change goes straight to the counter. Its coins are
// the images of a UiSpritePool on its own object, so a warm burst allocates nothing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSpritePool.h"
#include "game/meta_packages/Collectibles/CollectibleFxService.h"

#include <array>
#include <cstdint>
#include <vector>

class CoinBurstFx final : public engine::Component, public OstrelPackages::Meta::Collectibles::ICollectFx {
public:
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;
    using CollectibleFxService = OstrelPackages::Meta::Collectibles::CollectibleFxService;
    using FxTicket = OstrelPackages::Meta::Collectibles::FxTicket;
    static constexpr int c_MaxBursts = 8;

    // Designers set these. The collectible's configuration id (-1: any); at most MaxCoins images per burst;
    // the spread disc's radius in canvas units; seconds of the spread, the wait and each coin's flight; Wave,
    // the seconds between one coin's flight and the next; scales at the start, after the spread and on landing.
    int CollectibleId = 1;
    int MaxCoins = 12;
    float SpreadRadius = 160.0f;
    float SpreadDuration = 0.3f;
    float WaitDuration = 0.1f;
    float GatherDuration = 0.45f;
    float Wave = 0.03f;
    float StartScale = 0.4f;
    float SpreadScale = 1.0f;
    float EndScale = 0.6f;

    int ActiveBursts() const;
    int CoinsInFlight() const;

    engine::Transform* Root() const override { return &GetTransform(); }
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return CollectibleId; }
    bool IsCandidateForCollectible(const ICollectible& collectible) const override;
    void Play(CollectibleFxService& service, ICollectible& collectible, double delta, FxTicket done) override;

    template <class V>
    void Visit(V& v) {
        v.Field("CollectibleId", CollectibleId);
        v.Field("MaxCoins", MaxCoins);
        v.Field("SpreadRadius", SpreadRadius);
        v.Field("SpreadDuration", SpreadDuration);
        v.Field("WaitDuration", WaitDuration);
        v.Field("GatherDuration", GatherDuration);
        v.Field("Wave", Wave);
        v.Field("StartScale", StartScale);
        v.Field("SpreadScale", SpreadScale);
        v.Field("EndScale", EndScale);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Burst {
        bool used = false;
        FxTicket ticket;
        ICollectible* collectible = nullptr;
        double delta = 0.0;
        double given = 0.0;
        int coins = 0;
        int landed = 0;
    };
    struct Coin {
        engine::UiImage* image = nullptr;
        int burst = -1;
        engine::Vector2 from{0.0f};
        engine::Vector2 spread{0.0f};
        float age = 0.0f;
        float flightStart = 0.0f;
    };

    void Attach();
    // Where a transform stands in the pool's element (its anchored position from the element's centre).
    bool PointOf(const engine::Transform* transform, engine::Vector2& point) const;
    bool TargetPoint(int burst, engine::Vector2& point) const;
    void Land(const Coin& coin);
    // Gives the counter what the burst has not given yet and completes its ticket.
    void Finish(Burst& burst);
    float NextRandom();

    OstrelPackages::Meta::Collectibles::FxServiceLink m_Fx;
    engine::Handle<engine::UiSpritePool> m_Pool;
    std::array<Burst, c_MaxBursts> m_Bursts{};
    std::vector<Coin> m_Coins;
    uint32_t m_Random = 0x9e3779b9u;
    bool m_Attached = false;
};
