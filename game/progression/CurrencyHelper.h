#pragma once
// The game's one interface to its coins. It sits on the same object as GameScript, which reaches it as
// GameScript::GetCurrencyHelper().
//
// The coins are the amount of the collectible whose configuration id is `id`, saved with the player's
// collectibles in the data layer. A coin record made new (first launch of this build, or lost progress)
// starts from the balance the game last wrote under "Credits". Until the collectibles are ready (and in a
// world without the data layer) the balance is kept here in memory.
//
// As an effect source, the helper is where the coins of its latest reward fly from.

#include "game/foundation/Structure/View.h"
#include "game/meta_packages/Collectibles/CollectibleFxService.h"

namespace engine {
class Transform;
}

class CurrencyHelper : public OstrelPackages::Tech::Structure::View,
                       public OstrelPackages::Meta::Collectibles::IFxComponent {
public:
    using CollectibleViewModel = OstrelPackages::Meta::Collectibles::CollectibleViewModel;
    using CollectibleFxService = OstrelPackages::Meta::Collectibles::CollectibleFxService;
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;

    // The coin collectible's configuration id; designers set it.
    int id = 1;

    // The amount rounded half to even, saturated to the int range.
    int CurrentMoney() const;
    // A gain raises GameScript::OnCreditsAdded first (so a listener still reads the old balance); a spend
    // larger than the balance is refused and changes nothing; 0 does nothing.
    void UpdateMoney(int _Value);
    // Adds coins that fly from `_CoinsOrigin` to the counter.
    void AddReward(int _Value, engine::Transform* _CoinsOrigin);
    // Handler of the effect service's all-over notice: undoes one reward's attachment.
    void DetachFxService();

    engine::Transform* Root() const override { return m_CoinsOrigin; }
    int TagObserved() const override { return -1; }
    int CollectibleObserved() const override { return -1; }
    bool IsCandidateForCollectible(const ICollectible&) const override { return true; }

    // The coin collectible, once the collectibles are ready.
    ICollectible* Coins() const;

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("id", id);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnInitialization(OstrelPackages::Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelAdded(OstrelPackages::Tech::Structure::FabricRetailer& retailer,
                          OstrelPackages::Tech::Structure::IViewModel& viewModel) override;
    void OnViewModelsReady() override;
    void DisposeManaged() override;

private:
    CollectibleViewModel* collectibleViewModel = nullptr;
    CollectibleFxService* m_CollectibleFxService = nullptr;
    std::weak_ptr<bool> m_FxServiceAlive;
    void HoldFxService(CollectibleFxService* service);
    CollectibleFxService* FxService() const;
    engine::Transform* m_CoinsOrigin = nullptr;
    // The balance while the collectibles are not there.
    int m_Money = 0;
    // The balance under "Credits" when the helper woke.
    int m_Kept = 0;
    // What changed in memory before the collectibles were ready, booked on them once they are.
    long long m_Unbooked = 0;
    // allCollectFXCompleted subscriptions, one per reward given with the effect service.
    int m_Subscriptions = 0;
    bool m_ReportedMissing = false;
    // The shop the gradual unlocks wait for, while it is not ready.
    OstrelPackages::Tech::Structure::IViewModel* m_WaitedShop = nullptr;

    // The gradual-unlock catch-up (InitializeUnlocks), once the coins and the shop are ready.
    void StartGradualUnlocks();
    void OnShopReadyChanged(OstrelPackages::Tech::Structure::IViewModel& shop, bool ready);
};
