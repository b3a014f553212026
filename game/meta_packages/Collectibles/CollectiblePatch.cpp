/*
 * Supplies the fabric with a new view model and a new effect service, and registers the package's
 * record classes and patch by name. RegisterCollectibles makes the classes known to the data
 * layer, while FillCollections adds the two live objects to the lists inherited from FabricPatch.
 * The view model reads several of these record classes from the database when it initialises, so
 * the registration has to come first.
 */
#include "game/meta_packages/Collectibles/CollectiblePatch.h"

#include "game/foundation/Data/RecordTypes.h"
#include "game/foundation/Structure/PatchRegistry.h"
#include "game/meta_packages/Collectibles/CollectibleFxService.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"
#include "game/meta_packages/Collectibles/WeightedRandomCollectible.h"

namespace OstrelPackages::Meta::Collectibles {

void CollectiblePatch::FillCollections() {
    viewModels.push_back(std::make_shared<CollectibleViewModel>());
    services.push_back(std::make_shared<CollectibleFxService>());
}

void RegisterCollectibles() {
    using Tech::RecordTypes;
    constexpr std::string_view ns = "OstrelPackages.Meta.Collectibles.";
    // Both views become strings first, because two string views cannot be joined with +:
    // "PackConfig" gives "OstrelPackages.Meta.Collectibles.PackConfig".
    const auto full = [ns](std::string_view name) { return std::string(ns) + std::string(name); };
    RecordTypes::Register<CollectibleConfig>(full("CollectibleConfig"));
    RecordTypes::Register<CompositeCollectibleConfig>(full("CompositeCollectibleConfig"));
    RecordTypes::Register<PackConfig>(full("PackConfig"));
    RecordTypes::Register<CategoryConfig>(full("CategoryConfig"));
    RecordTypes::Register<LabelConfig>(full("LabelConfig"));
    RecordTypes::Register<WeightedRandomCollectibleConfig>(full("WeightedRandomCollectibleConfig"));
    RecordTypes::Register<RandomCollectibleOverridesConfig>(full("RandomCollectibleOverridesConfig"));
    // The progress classes are generic over their configuration; each takes a name of its own.
    RecordTypes::Register<CollectibleProgress<CollectibleConfig>>(full("CollectibleProgress.CollectibleConfig"),
                                                                  "CollectibleProgress");
    RecordTypes::Register<CollectibleProgress<PackConfig>>(full("CollectibleProgress.PackConfig"), "PackProgress");
    // CategoryProgress is a plain class rather than a template instance, so it needs no second
    // name.
    RecordTypes::Register<CategoryProgress>(full("CategoryProgress"));
    RecordTypes::Register<WeightedRandomProgress>(
        full("WeightedRandomCollectibleProgress.WeightedRandomCollectibleConfig"), "WeightedRandomCollectibleProgress");
    Tech::Structure::PatchRegistry::Register<CollectiblePatch>("CollectiblePatch");
}

}  // namespace OstrelPackages::Meta::Collectibles
