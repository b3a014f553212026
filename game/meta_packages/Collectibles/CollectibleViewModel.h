#pragma once
// The owner of every collectible: builds them from the data layer when registered, relays each amount change
// in one event, and offers collect and find by configuration id.

#include "game/foundation/Structure/ViewModel.h"
#include "game/meta_packages/Collectibles/Collectible.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace OstrelPackages::Meta::Collectibles {

class CollectibleViewModel final : public Tech::Structure::ViewModel {
public:
    // Every collectible in build order; the composites among them.
    const std::vector<ICollectible*>& Collectibles() const { return m_Collectibles; }
    const std::vector<ICompositeCollectible*>& Composites() const { return m_Composites; }

    // (collectible, delta) for any collectible's change.
    engine::Event<ICollectible&, double> collectibleAmountChanged;

    // A soft collect of `amount` on the collectible of that id; a single item (maximum exactly 1) also sends
    // "skin_unlocked". An id no collectible has is logged and changes nothing. False then.
    bool Collect(int id, double amount, std::string_view location, double cost);
    // False when no collectible has the id; otherwise its CanCollect(amount) (negative to test a spending).
    bool CanAfford(int id, double amount) const;
    ICollectible* FindWithConfigId(int id) const;

    template <class C>
    std::vector<C*> FindAll() const {
        std::vector<C*> found;
        for (ICollectible* c : m_Collectibles)
            if (C* typed = dynamic_cast<C*>(c)) found.push_back(typed);
        return found;
    }
    std::vector<ICollectible*> FindAll(const std::function<bool(const ICollectible&)>& condition) const;
    ICollectible* Find(const std::function<bool(const ICollectible&)>& condition) const;
    void DoOnAll(const std::function<void(ICollectible&)>& action) const;

protected:
    void InitializeViewModel() override;
    void DisposeManaged() override;
    void DisposeUnmanaged() override {}

private:
    void OnAmountChanged(ICollectible& collectible, double delta) { collectibleAmountChanged.Raise(collectible, delta); }
    void Add(std::unique_ptr<ICollectible> collectible);

    std::vector<std::unique_ptr<ICollectible>> m_Owned;
    std::vector<ICollectible*> m_Collectibles;
    std::vector<ICompositeCollectible*> m_Composites;
};

}  // namespace OstrelPackages::Meta::Collectibles
