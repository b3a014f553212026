#pragma once
// The static door to the one fabric, created on first use.

#include "game/foundation/Structure/Fabric.h"

#include <memory>
#include <vector>

namespace OstrelPackages::Tech::Structure {

class FabricFacade {
public:
    static Fabric& fabric();
    static FabricRetailer& Retailer() { return fabric().retailer; }

    // Only when no patch of the same class is attached.
    static void AttachPatch(std::unique_ptr<FabricPatch> patch);
    // Only when one of the same class is attached.
    static void DettachPatch(const FabricPatch& patch);
    static void BindView(IView& view) { fabric().BindView(view); }
    static void UnbindView(IView& view) { fabric().UnbindView(view); }
    template <class V>
    static std::vector<V*> GetViews() {
        return fabric().GetViews<V>();
    }
    static void Update() { fabric().Update(); }
    static void OnApplicationFocus(bool focus) { fabric().OnApplicationFocus(focus); }
    static void Dispose() { fabric().Dispose(); }
};

}  // namespace OstrelPackages::Tech::Structure
