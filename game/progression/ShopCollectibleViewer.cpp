/*
 * Waits for the shop's view model, then places a copy of the model of the collectible in use for
 * mainLabel under its own transform.
 */
#include "game/progression/ShopCollectibleViewer.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/meta_packages/Shop/Shop.h"

void ShopCollectibleViewer::OnInitialization(OstrelPackages::Tech::Structure::FabricRetailer& retailer) {
    shop = WaitViewModel<OstrelPackages::Meta::Shop::Shop>(retailer);
    SetVisibilityState(OstrelPackages::Tech::Structure::Visibility::Visible);
}

void ShopCollectibleViewer::OnViewModelAdded(OstrelPackages::Tech::Structure::FabricRetailer&,
                                             OstrelPackages::Tech::Structure::IViewModel& viewModel) {
    FillArrived(viewModel, shop);
}

void ShopCollectibleViewer::OnViewModelsReady() {
    // The choice is read at this moment and nothing here follows later changes, so selecting
    // another collectible does not swap the model already placed.
    const auto* used = shop ? shop->GetCurrentlyUsedCollectibleFor(mainLabel) : nullptr;
    if (!used) {
        engine::Log::Info("No collectible is in use for label {}: the viewer shows nothing", mainLabel);
        return;
    }
    if (!used->Template()) {
        engine::Log::Info("Collectible '{}' has no model to show", used->Name());
        return;
    }
    // Parented to the viewer, so the model takes its placement from this object.
    engine::Instantiate(used->Template(), &GetTransform());
}
