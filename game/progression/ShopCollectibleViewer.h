#pragma once
// Shows the model of the collectible in use for a tag (the chisel skin in use, on the menu or in the shop).

#include "game/foundation/Structure/View.h"

namespace OstrelPackages::Meta::Shop {
class Shop;
}

class ShopCollectibleViewer : public OstrelPackages::Tech::Structure::View {
public:
    // The primary label id of the tag shown.
    int mainLabel = 286;

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("mainLabel", mainLabel);
    }

protected:
    void OnInitialization(OstrelPackages::Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelAdded(OstrelPackages::Tech::Structure::FabricRetailer& retailer,
                          OstrelPackages::Tech::Structure::IViewModel& viewModel) override;
    // A collectible without a model, or no collectible in use, shows nothing (logged).
    void OnViewModelsReady() override;
    void DisposeManaged() override { shop = nullptr; }

private:
    OstrelPackages::Meta::Shop::Shop* shop = nullptr;
};
