/*
 * Ties the lifetime of patches, their view models and services, and bound views to one registry.
 * Attaching hands a patch's objects to the retailer, view models first, so that they are already
 * registered when a service initialises. Detaching runs the other way, and Dispose repeats it from
 * the newest patch back before it turns to the views.
 */
#include "game/foundation/Structure/Fabric.h"

#include <algorithm>

namespace OstrelPackages::Tech::Structure {

void Fabric::AttachPatch(std::unique_ptr<FabricPatch> patch) {
    if (!patch) return;
    for (const auto& vm : patch->viewModels) retailer.AddViewModel(vm);
    for (const auto& service : patch->services) retailer.AddService<IService>(service);
    patches.push_back(std::move(patch));
}

void Fabric::DettachPatch(const FabricPatch& like) {
    FabricPatch* patch = FindPatch(typeid(like));
    if (!patch) return;
    for (const auto& service : patch->services) {
        if (!retailer.Holds(service.get())) continue;
        service->Dispose();
        retailer.RemoveService(service.get());
    }
    for (const auto& vm : patch->viewModels) {
        // A view model refused at attach, because one of its class was already registered, is
        // still in the patch's list. It was never initialised, so it is not disposed here either.
        if (!retailer.Holds(vm.get())) continue;
        vm->Dispose();
        retailer.RemoveViewModel(vm.get());
    }
    // Keep the patch alive until its lists are emptied: they hold the last references to its objects.
    const auto it = std::find_if(patches.begin(), patches.end(), [&](const auto& p) { return p.get() == patch; });
    std::unique_ptr<FabricPatch> owned = std::move(*it);
    patches.erase(it);
    owned->Clear();
}

void Fabric::BindView(IView& view) {
    // Listeners run before the view is initialised or listed, so HasView is still false for it
    // during this call.
    viewAdded.Raise(view);
    view.Initialize(retailer);
    views.push_back(&view);
}

void Fabric::UnbindView(IView& view) {
    const auto it = std::find(views.begin(), views.end(), &view);
    if (it != views.end()) views.erase(it);
}

bool Fabric::HasView(const IView& view) const { return std::find(views.begin(), views.end(), &view) != views.end(); }

void Fabric::Update() {
    // A service's update may register another one: index afresh each time.
    for (size_t i = 0; i < retailer.services.size(); ++i) {
        // The copied pointer keeps the service alive through its own update, even if that update
        // unregisters it or makes the vector reallocate.
        std::shared_ptr<IService> service = retailer.services[i];
        if (service->IsRunning()) service->Update();
    }
}

void Fabric::OnApplicationFocus(bool focus) {
    for (size_t i = 0; i < retailer.services.size(); ++i) {
        std::shared_ptr<IService> service = retailer.services[i];
        service->SetIsRunning(focus);
    }
}

void Fabric::Dispose() {
    while (!patches.empty()) DettachPatch(*patches.back());
    retailer.Clear();
    // Each view unbinds itself while being disposed, so walk a copy of the list.
    const std::vector<IView*> bound = views;
    for (IView* view : bound) view->Dispose();
    views.clear();
}

FabricPatch* Fabric::FindPatch(const std::type_info& type) const {
    for (const auto& p : patches)
        if (typeid(*p) == type) return p.get();
    return nullptr;
}

}  // namespace OstrelPackages::Tech::Structure
