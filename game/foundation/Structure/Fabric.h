#pragma once
// The structure's one registry of patches, view models, services and bound views (reached through
// FabricFacade). It owns the retailer and the attached patches; views are scene components owned by the
// engine, which the fabric only refers to while they are bound.

#include "engine/core/Event.h"
#include "game/foundation/Structure/FabricPatch.h"
#include "game/foundation/Structure/FabricRetailer.h"
#include "game/foundation/Structure/IView.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace OstrelPackages::Tech::Structure {

class Fabric {
public:
    Fabric() = default;
    Fabric(const Fabric&) = delete;
    Fabric& operator=(const Fabric&) = delete;

    FabricRetailer retailer;
    std::vector<std::unique_ptr<FabricPatch>> patches;  // attach order
    std::vector<IView*> views;                          // bind order

    // Raised when a view is bound, before it is initialised.
    engine::Event<IView&> viewAdded;

    // Registers every view model of the patch, then every service, then keeps the patch.
    void AttachPatch(std::unique_ptr<FabricPatch> patch);
    // Detaches the attached patch of the same run-time class as `patch`: disposes and unregisters its services,
    // then its view models, then drops the patch.
    void DettachPatch(const FabricPatch& patch);
    bool HasPatchAttached(const FabricPatch& patch) const { return FindPatch(typeid(patch)) != nullptr; }
    template <class P>
    bool HasPatchAttached() const {
        return FindPatch(typeid(P)) != nullptr;
    }

    // Raises viewAdded, initialises the view against the retailer and appends it (no duplicate check).
    void BindView(IView& view);
    void UnbindView(IView& view);
    bool HasView(const IView& view) const;
    // The first bound view of exactly class V.
    template <class V>
    V* GetView() const {
        for (IView* v : views)
            if (typeid(*v) == typeid(V)) return dynamic_cast<V*>(v);
        return nullptr;
    }
    // Every bound view that is a V, subclasses included, in bind order.
    template <class V>
    std::vector<V*> GetViews() const {
        std::vector<V*> found;
        for (IView* v : views)
            if (auto* typed = dynamic_cast<V*>(v)) found.push_back(typed);
        return found;
    }

    // Updates every running service, in registration order.
    void Update();
    // Focus gained sets every service running; focus lost stops them.
    void OnApplicationFocus(bool focus);
    // Detaches every patch from the last to the first, clears the registry, then disposes every bound view.
    void Dispose();

private:
    FabricPatch* FindPatch(const std::type_info& type) const;
};

}  // namespace OstrelPackages::Tech::Structure
