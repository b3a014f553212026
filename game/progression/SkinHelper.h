#pragma once
// The game's interface to the chisel skins; it sits on the same object as GameScript. The skins are the
// collectibles of the shop's skin tag (label 286), shown on the shop pages (categories) 284 and 1295.

#include "game/foundation/Structure/View.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace OstrelPackages::Meta::Shop {
class Shop;
class ShopService;
}  // namespace OstrelPackages::Meta::Shop

class SkinHelper : public OstrelPackages::Tech::Structure::View {
public:
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;
    using Shop = OstrelPackages::Meta::Shop::Shop;

    static constexpr int c_SkinLabelId = 286;
    static constexpr int c_SkinCategoryId = 284;
    static constexpr int c_SecondSkinCategoryId = 1295;

    int id = 0;

    // The name of the skin in use; empty until the shop is ready or when no skin is in use.
    std::string GetCurrentSkin() const;
    // The skins of page 284, then of page 1295, owned by none (a skin on both pages is listed once); none
    // without a shop.
    std::vector<ICollectible*> GetNotOwnedSkins() const;
    // One unit of the skin collected for free at `location`, reported at `cost`; false when it is owned in full
    // or the collectibles are not ready.
    bool UnlockSkin(ICollectible& _Collectible, std::string_view location, double cost);
    // Makes an owned skin of page 284 the one in use; a skin of another page, or one not owned, is refused.
    bool SelectSkin(const ICollectible& col);

    // The shop once it is ready; none before.
    Shop* ReadyShop() const;

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("id", id);
    }

protected:
    void OnInitialization(OstrelPackages::Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelAdded(OstrelPackages::Tech::Structure::FabricRetailer& retailer,
                          OstrelPackages::Tech::Structure::IViewModel& viewModel) override;
    void OnViewModelsReady() override {}
    void DisposeManaged() override;

private:
    OstrelPackages::Meta::Collectibles::CollectibleViewModel* collectibleViewModel = nullptr;
    OstrelPackages::Meta::Shop::ShopService* m_ShopService = nullptr;
    Shop* m_Shop = nullptr;
};
