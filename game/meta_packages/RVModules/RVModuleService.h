#pragma once
// Builds the rewarded-video modules once the collectibles are ready: one module per progress record whose
// configuration names a registered module class and a weighted reward pool, in data order. RVModulePatch
// registers the view model and this service.

#include "game/foundation/Structure/FabricPatch.h"
#include "game/foundation/Structure/Service.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"
#include "game/meta_packages/RVModules/RVModuleViewModel.h"

namespace OstrelPackages::Meta::RVModule {

class RVModuleService final : public Tech::Structure::Service<Collectibles::CollectibleViewModel> {
public:
    RVModuleViewModel* ViewModel() const { return rvModuleViewModel; }

protected:
    void OnInitialize(Tech::Structure::FabricRetailer& retailer) override;
    void OnInitializationComplete() override;
    void DisposeManaged() override;
    void DisposeUnmanaged() override {}

private:
    RVModuleViewModel* rvModuleViewModel = nullptr;
};

class RVModulePatch final : public Tech::Structure::FabricPatch {
protected:
    void FillCollections() override;
};

// The record classes, the module classes of the package, "RVModulePatch" and the scene components. Once per
// process, before the data layer boots.
void RegisterRVModules();

}  // namespace OstrelPackages::Meta::RVModule
