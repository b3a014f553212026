/*
 * Forwards to a single function-local fabric, adding the class checks for attaching and detaching
 * patches.
 */
#include "game/foundation/Structure/FabricFacade.h"

namespace OstrelPackages::Tech::Structure {

Fabric& FabricFacade::fabric() {
    static Fabric instance;
    return instance;
}

void FabricFacade::AttachPatch(std::unique_ptr<FabricPatch> patch) {
    // A refused patch is destroyed on return, since the parameter owns it.
    if (!patch || fabric().HasPatchAttached(*patch)) return;
    fabric().AttachPatch(std::move(patch));
}

void FabricFacade::DettachPatch(const FabricPatch& patch) {
    if (!fabric().HasPatchAttached(patch)) return;
    fabric().DettachPatch(patch);
}

}  // namespace OstrelPackages::Tech::Structure
