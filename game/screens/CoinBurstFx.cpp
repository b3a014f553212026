/*
 * Turns a change of a collectible into flying coin images and hands the amount to the counter
 * piece by piece. Play takes a free burst slot and pool images, Update moves each coin by its own
 * age through spread, wait and flight, and Land returns the image and pays out a share. The last
 * coin of a burst leads to Finish, which pays the rest and completes the ticket. Coins refer to
 * their burst by slot index, so a slot must stay in use until its last coin has landed.
 */
#include "game/screens/CoinBurstFx.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

engine::Vector2 Centre(const engine::Rect& rect) { return {rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f}; }

}  // namespace

void CoinBurstFx::Awake() { m_Pool = GetComponent<engine::UiSpritePool>(); }

void CoinBurstFx::OnEnable() { Attach(); }

void CoinBurstFx::OnDisable() {
    if (auto* service = m_Fx.Get()) service->DettachCollectFx(*this);
    m_Attached = false;
    // Coins still flying land at once, so no reward is left half counted and every ticket completes.
    while (!m_Coins.empty()) {
        // The coin leaves the list before Land, because the last one of a burst completes a ticket
        // and so calls code outside this class.
        Coin coin = m_Coins.back();
        m_Coins.pop_back();
        Land(coin);
    }
}

void CoinBurstFx::Attach() {
    m_Attached = false;
    if (auto* service = m_Fx.Find()) {
        service->AttachCollectFx(*this);
        m_Attached = true;
    }
}

int CoinBurstFx::ActiveBursts() const {
    return static_cast<int>(std::count_if(m_Bursts.begin(), m_Bursts.end(), [](const Burst& b) { return b.used; }));
}

int CoinBurstFx::CoinsInFlight() const { return static_cast<int>(m_Coins.size()); }

bool CoinBurstFx::IsCandidateForCollectible(const ICollectible& collectible) const {
    if (!Enabled() || !GetObject().ActiveInHierarchy() || !m_Pool.Get()) return false;
    if (CollectibleId >= 0 && collectible.Id() != CollectibleId) return false;
    const CollectibleFxService* service = m_Fx.Get();
    // Both ends of the flight must exist: the source to spring from and the counter to land in.
    return service && service->GetSourceFor(collectible) && service->GetTargetFor(collectible);
}

float CoinBurstFx::NextRandom() {
    // A small generator of its own: the bursts look the same from run to run, and cost nothing.
    m_Random = m_Random * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1, and a float
    // holds 24 bits without rounding.
    return static_cast<float>(m_Random >> 8) / static_cast<float>(1u << 24);
}

bool CoinBurstFx::PointOf(const engine::Transform* transform, engine::Vector2& point) const {
    const engine::UiRect* own = engine::UiRect::Of(GetObject());
    if (!transform || !own) return false;
    engine::Vector2 screen;
    if (const engine::UiRect* rect = engine::UiRect::Of(transform->GetObject())) {
        engine::Vector2 corners[4];
        rect->ScreenCorners(corners);
        // The midpoint of two opposite corners is the centre of the element on the screen.
        screen = (corners[0] + corners[2]) * 0.5f;
    } else {
        const engine::Camera* camera = engine::Camera::Main();
        if (!camera) return false;
        const engine::Vector3 projected = camera->WorldToScreenPoint(transform->Position());
        // A negative depth means the point lies behind the camera, where its projection is
        // meaningless.
        if (projected.z < 0.0f) return false;
        screen = {projected.x, projected.y};
    }
    engine::Vector2 local;
    if (!own->ScreenToLocalPoint(screen, local)) return false;
    // Anchored positions here count from the element's centre. In a rectangle with X 0 and width
    // 200, a local x of 150 becomes 50.
    point = local - Centre(own->GetRect());
    return true;
}

bool CoinBurstFx::TargetPoint(int burst, engine::Vector2& point) const {
    const CollectibleFxService* service = m_Fx.Get();
    const Burst& b = m_Bursts[static_cast<size_t>(burst)];
    const OstrelPackages::Meta::Collectibles::IFxTarget* target =
        service && b.collectible ? service->GetTargetFor(*b.collectible) : nullptr;
    // Looked up again on each call, so coins in flight follow a counter that moves.
    return target && PointOf(target->Root(), point);
}

void CoinBurstFx::Play(CollectibleFxService& service, ICollectible& collectible, double delta, FxTicket done) {
    auto slot = std::find_if(m_Bursts.begin(), m_Bursts.end(), [](const Burst& b) { return !b.used; });
    engine::UiSpritePool* pool = m_Pool.Get();
    // One coin per started unit up to MaxCoins, which counts as at least 1. With the default 12, a
    // delta of 2.5 gives 3 coins and 100 gives 12; 0.5 gives one, and zero or a negative delta
    // none.
    const int wanted = delta >= 1.0 ? static_cast<int>(std::min<double>(std::ceil(delta), std::max(1, MaxCoins)))
                                    : (delta > 0.0 ? 1 : 0);
    const IFxComponent* source = service.GetSourceFor(collectible);
    engine::Vector2 from{0.0f};
    // A source that cannot be placed lets the coins start from the element's centre.
    if (source && !PointOf(source->Root(), from)) from = engine::Vector2(0.0f);

    int taken = 0;
    if (slot != m_Bursts.end() && pool) {
        // Room for every image of the pool: the first burst reserves it, later ones allocate nothing.
        if (pool->Available() > 0 && m_Coins.capacity() < static_cast<size_t>(pool->Capacity))
            m_Coins.reserve(static_cast<size_t>(std::max(pool->Capacity, pool->Made())));
        const int index = static_cast<int>(slot - m_Bursts.begin());
        // Stopping at the capacity means push_back never reallocates, so a burst may get fewer
        // coins than wanted.
        for (; taken < wanted && m_Coins.size() < m_Coins.capacity(); ++taken) {
            engine::UiImage* image = pool->Take();
            if (!image) break;
            const float angle = 2.0f * std::numbers::pi_v<float> * NextRandom();
            // The square root spreads the coins evenly over the disc's area; a plain random radius
            // would crowd them in the middle.
            const float radius = SpreadRadius * std::sqrt(NextRandom());
            Coin coin;
            coin.image = image;
            coin.burst = index;
            coin.from = from;
            coin.spread = from + engine::Vector2(std::cos(angle), std::sin(angle)) * radius;
            // With the default times the first coin leaves at 0.3 + 0.1 = 0.4 s and the twelfth at
            // 0.4 + 11 * 0.03 = 0.73 s.
            coin.flightStart = SpreadDuration + WaitDuration + Wave * static_cast<float>(taken);
            if (engine::UiRect* rect = engine::UiRect::Of(image->GetObject())) rect->SetAnchoredPosition(from);
            image->GetTransform().SetLocalScale(engine::Vector3(StartScale));
            m_Coins.push_back(coin);
        }
    }
    if (taken == 0) {
        // Nothing to fly (a spend, a full pool): the counter takes the change at once.
        if (auto* target = service.GetTargetFor(collectible)) target->RefreshAmount(delta);
        // The burst slot was not taken, so the ticket has to be completed here.
        done.Complete();
        return;
    }
    *slot = Burst{true, std::move(done), &collectible, delta, 0.0, taken, 0};
}

void CoinBurstFx::Update() {
    if (!m_Attached || !m_Fx.Get()) {
        // The service that started the bursts is gone with its tickets and collectibles: drop them.
        for (const Coin& coin : m_Coins)
            if (engine::UiSpritePool* pool = m_Pool.Get()) pool->Give(coin.image);
        m_Coins.clear();
        m_Bursts.fill(Burst{});
        Attach();
        return;
    }
    // Real time: a reward given during a slowed moment still lands on time.
    const float dt = engine::Time::UnscaledDeltaTime();
    // Runs backwards because a landed coin is replaced by the last one, which has then already
    // been moved in this frame.
    for (size_t i = m_Coins.size(); i-- > 0;) {
        Coin& coin = m_Coins[i];
        coin.age += dt;
        engine::Vector2 at = coin.spread;
        float scale = SpreadScale;
        // Between the spread and flightStart neither branch applies, and the coin rests at its
        // spread point at SpreadScale. A SpreadDuration of 0 skips this branch, so the division is
        // never by zero.
        if (coin.age < SpreadDuration) {
            const float u = coin.age / SpreadDuration;
            at = coin.from + (coin.spread - coin.from) * engine::EaseValue(engine::Ease::OutCubic, u);
            scale = StartScale + (SpreadScale - StartScale) * u;
        } else if (coin.age >= coin.flightStart) {
            const float u = GatherDuration > 0.0f ? (coin.age - coin.flightStart) / GatherDuration : 1.0f;
            engine::Vector2 to;
            // A coin whose counter cannot be placed any more lands at once instead of hanging in
            // the air.
            if (u >= 1.0f || !TargetPoint(coin.burst, to)) {
                // A copy is needed, because the next two lines overwrite and shrink the storage
                // `coin` refers to.
                const Coin landed = coin;
                m_Coins[i] = m_Coins.back();
                m_Coins.pop_back();
                Land(landed);
                continue;
            }
            at = coin.spread + (to - coin.spread) * engine::EaseValue(engine::Ease::InCubic, u);
            scale = SpreadScale + (EndScale - SpreadScale) * u;
        }
        if (engine::UiRect* rect = engine::UiRect::Of(coin.image->GetObject())) rect->SetAnchoredPosition(at);
        coin.image->GetTransform().SetLocalScale(engine::Vector3(scale));
    }
}

void CoinBurstFx::Land(const Coin& coin) {
    if (engine::UiSpritePool* pool = m_Pool.Get()) pool->Give(coin.image);
    if (coin.burst < 0) return;
    Burst& burst = m_Bursts[static_cast<size_t>(coin.burst)];
    if (!burst.used) return;
    if (++burst.landed >= burst.coins) {
        Finish(burst);
        return;
    }
    // For a delta of 100 and 12 coins each share is about 8.33. The last coin does not get here:
    // Finish pays what is left, which also evens out rounding.
    const double share = burst.delta / burst.coins;
    const CollectibleFxService* service = m_Fx.Get();
    if (auto* target = service && burst.collectible ? service->GetTargetFor(*burst.collectible) : nullptr) {
        target->RefreshAmount(share);
        // Counted only when a counter took the share, so an amount missed here is still part of
        // the rest in Finish.
        burst.given += share;
    }
}

void CoinBurstFx::Finish(Burst& burst) {
    const CollectibleFxService* service = m_Fx.Get();
    if (auto* target = service && burst.collectible ? service->GetTargetFor(*burst.collectible) : nullptr)
        target->RefreshAmount(burst.delta - burst.given);
    // The ticket is copied out and the slot freed before Complete, so a burst started by the
    // completion finds the slot free.
    const FxTicket ticket = burst.ticket;
    burst = Burst{};
    ticket.Complete();
}
