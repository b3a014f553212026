#pragma once
// Turns every change of a collectible's amount into collect effects (coins flying from a source into a
// counter) when an effect player accepts the collectible, counts the effects in flight and says when all of
// them are over.

#include "engine/core/Event.h"
#include "game/foundation/Structure/Service.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace OstrelPackages::Meta::Collectibles {

// An effect source, target (a counter) or player.
class IFxComponent {
public:
    virtual ~IFxComponent() = default;
    virtual engine::Transform* Root() const = 0;
    // -1: any.
    virtual int TagObserved() const = 0;
    virtual int CollectibleObserved() const = 0;
    virtual bool IsCandidateForCollectible(const ICollectible& collectible) const = 0;
};

// A counter that shows a collectible's amount: told of a change that no effect animates.
class IFxTarget : public IFxComponent {
public:
    virtual void RefreshAmount(double delta) = 0;
};

class CollectibleFxService;

// One effect in flight: the player completes it when the effect is over. Each Play has its own ticket, so a
// player reused while an earlier effect still flies counts each effect once; completing a ticket again, or
// after the service is gone, does nothing.
class FxTicket {
public:
    FxTicket() = default;
    void Complete() const;

private:
    friend class CollectibleFxService;
    FxTicket(std::weak_ptr<bool> alive, CollectibleFxService* service, uint64_t number, int id)
        : m_Alive(std::move(alive)), m_Service(service), m_Number(number), m_Id(id) {}
    std::weak_ptr<bool> m_Alive;
    CollectibleFxService* m_Service = nullptr;
    uint64_t m_Number = 0;
    int m_Id = 0;
};

// An effect player: it takes its source and target from the service and animates from one to the other.
class ICollectFx : public IFxComponent {
public:
    virtual void Play(CollectibleFxService& service, ICollectible& collectible, double delta, FxTicket done) = 0;
};

class CollectibleFxService final : public Tech::Structure::Service<CollectibleViewModel> {
public:
    CollectibleFxService() { m_InFlight.reserve(64); }
    int FxCount() const { return static_cast<int>(m_InFlight.size()); }

    // The collectible's id, per effect over.
    engine::Event<int> collectFXCompleted;
    engine::Event<> allCollectFXCompleted;

    // Each adds when absent / removes when present.
    void AttachSource(IFxComponent& source) { AttachTo(fxSources, &source); }
    void DettachSource(IFxComponent& source) { std::erase(fxSources, &source); }
    void AttachTarget(IFxTarget& target) { AttachTo(fxTargets, &target); }
    void DettachTarget(IFxTarget& target) { std::erase(fxTargets, &target); }
    void AttachCollectFx(ICollectFx& fx) { AttachTo(collectibleFXs, &fx); }
    void DettachCollectFx(ICollectFx& fx) { std::erase(collectibleFXs, &fx); }

    IFxComponent* GetSourceFor(const ICollectible& collectible) const { return FirstFor(fxSources, collectible); }
    IFxTarget* GetTargetFor(const ICollectible& collectible) const { return FirstFor(fxTargets, collectible); }

    const std::vector<ICollectFx*>& CollectFXs() const { return collectibleFXs; }

    // What a collectible's change does; called by the view model's relay.
    void OnCollectibleDeltaChanged(ICollectible& collectible, double delta);

    // Expires when the service is disposed or destroyed (see FxServiceLink).
    std::weak_ptr<bool> AliveToken() const { return m_Alive; }

protected:
    void OnInitializationComplete() override;
    void DisposeManaged() override;
    void DisposeUnmanaged() override {}

private:
    template <class T>
    static void AttachTo(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static T* FirstFor(const std::vector<T*>& list, const ICollectible& collectible) {
        for (T* item : list)
            if (item->IsCandidateForCollectible(collectible)) return item;
        return nullptr;
    }
    friend class FxTicket;
    void OnCollectFxComplete(uint64_t ticket, int id);

    std::vector<ICollectFx*> collectibleFXs;
    std::vector<IFxComponent*> fxSources;
    std::vector<IFxTarget*> fxTargets;
    // The tickets of the effects in flight.
    std::vector<uint64_t> m_InFlight;
    uint64_t m_NextTicket = 1;
    engine::Connection m_Relay;
    // Cleared at disposal, so a ticket completed later finds no service.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// A scene component's hold on the fabric's effect service, which the fabric may dispose and replace: Get is null
// once the service held is gone, so a component never reaches a disposed one.
class FxServiceLink {
public:
    CollectibleFxService* Get() const {
        const std::shared_ptr<bool> alive = m_Alive.lock();
        return alive && *alive ? m_Service : nullptr;
    }
    // Looks the service up in the fabric when none is held; the one held, or null.
    CollectibleFxService* Find();

private:
    CollectibleFxService* m_Service = nullptr;
    std::weak_ptr<bool> m_Alive;
};

}  // namespace OstrelPackages::Meta::Collectibles
