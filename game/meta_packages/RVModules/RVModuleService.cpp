/*
 * Turns progress records into live modules and hands them to the view model in a single call. For
 * each record the class comes from the registry and the pool from the collectible view model, so
 * both must be filled before initialization completes. A record that fails a lookup is skipped and
 * the others are still built.
 */
#include "game/meta_packages/RVModules/RVModuleService.h"

#include "engine/core/Log.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Data/RecordTypes.h"
#include "game/foundation/Structure/PatchRegistry.h"

namespace OstrelPackages::Meta::RVModule {

void RVModuleService::OnInitialize(Tech::Structure::FabricRetailer& retailer) {
    // Fetched before the base step, so it is already set for whatever that step goes on to call.
    rvModuleViewModel = retailer.GetViewModel<RVModuleViewModel>();
    Service<Collectibles::CollectibleViewModel>::OnInitialize(retailer);
}

void RVModuleService::OnInitializationComplete() {
    // Without either view model FillModules is not called, so the module view model is not marked
    // ready.
    if (!rvModuleViewModel || !viewModel) return;
    std::vector<std::unique_ptr<RVModule>> modules;
    for (RVModuleProgress* record : Tech::Database::FillProgressData<RVModuleProgress, RVModuleConfig>()) {
        RVModuleConfig* config = record->GetConfig();
        if (!config) continue;
        // A record names its class only through the registry: a name it does not know builds nothing.
        const RVModuleClass* type = RVModuleRegistry::Find(config->type);
        if (!type) {
            engine::Log::Error("Module record {} ('{}') names the class '{}', which is no module class: no module",
                               config->id, config->name, config->type);
            continue;
        }
        Collectibles::ICollectible* found = viewModel->FindWithConfigId(config->RandomCollectibleId);
        // The cast of a null pointer is null, so a missing collectible and one of the wrong kind
        // share the branch below; the log tells them apart by found.
        auto* pool = dynamic_cast<Collectibles::WeightedRandomCollectible*>(found);
        if (!pool) {
            engine::Log::Error("Module record {} ('{}'): collectible {} is {}: no module", config->id, config->name,
                               config->RandomCollectibleId, found ? "no weighted reward pool" : "missing");
            continue;
        }
        // Only a report: the module is still built, and RvMultiplier raises the value to 1.
        if (config->rvMultiplier < 1)
            engine::Log::Error("Module record {} ('{}'): a video multiplier of {} gives 1 reward", config->id,
                               config->name, config->rvMultiplier);
        // The module keeps pointers to the record, its configuration and the pool, so all three
        // must outlive its use.
        modules.push_back(type->create(*config, *record, *pool));
    }
    // Called even with an empty list, since this call is what makes the view model ready.
    rvModuleViewModel->FillModules(std::move(modules));
}

void RVModuleService::DisposeManaged() {
    Service<Collectibles::CollectibleViewModel>::DisposeManaged();
    rvModuleViewModel = nullptr;
}

void RVModulePatch::FillCollections() {
    // Both belong together: the service looks this view model up through the retailer when it
    // initializes.
    viewModels.push_back(std::make_shared<RVModuleViewModel>());
    services.push_back(std::make_shared<RVModuleService>());
}

}  // namespace OstrelPackages::Meta::RVModule
