#pragma once
// Registers the collectibles' view model and the collect-effect service with the fabric, and the package's
// record classes and patch with the data layer and the patch table.

#include "game/foundation/Structure/FabricPatch.h"

namespace OstrelPackages::Meta::Collectibles {

class CollectiblePatch final : public Tech::Structure::FabricPatch {
protected:
    void FillCollections() override;
};

// The record classes (CollectibleConfig, PackConfig, CategoryConfig, LabelConfig and their progress records)
// and "CollectiblePatch". Once per process, before the data layer boots.
void RegisterCollectibles();

}  // namespace OstrelPackages::Meta::Collectibles
