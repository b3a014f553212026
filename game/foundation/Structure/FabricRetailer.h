#pragma once
// The registry of services and view models. Look-ups compare the exact run-time class of each registered
// object with the class asked for (a subclass does not match); the first match in registration order wins.
//
// The registry shares ownership of what it holds with the patches that listed them; pointers it hands out stay
// valid while the object is registered.

#include "engine/core/Event.h"
#include "game/foundation/Structure/IService.h"
#include "game/foundation/Structure/IViewModel.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace OstrelPackages::Tech::Structure {

class FabricRetailer {
public:
    FabricRetailer() = default;
    FabricRetailer(const FabricRetailer&) = delete;
    FabricRetailer& operator=(const FabricRetailer&) = delete;

    // Registration order; read them, change them only through the methods below.
    std::vector<std::shared_ptr<IService>> services;
    std::vector<std::shared_ptr<IViewModel>> viewModels;

    engine::Event<FabricRetailer&, IViewModel&> viewModelAdded;
    engine::Event<FabricRetailer&, IService&> serviceAdded;

    // Ignored when a view model of the same run-time class is registered (the first one stays, the second is
    // never initialised). Otherwise initialises it, appends it and raises viewModelAdded.
    void AddViewModel(std::shared_ptr<IViewModel> viewModel);

    // Ignored when a service of exactly class S is registered. Patches register through IService, so every
    // service of a patch is registered. Otherwise initialises it, appends it and raises serviceAdded.
    template <class S>
    void AddService(std::shared_ptr<S> service) {
        if (!service || HasService<S>()) return;
        std::shared_ptr<IService> entry = std::move(service);
        entry->Initialize(*this);
        services.push_back(entry);
        serviceAdded.Raise(*this, *entry);
    }

    template <class VM>
    VM* GetViewModel() const {
        for (const auto& vm : viewModels)
            if (typeid(*vm) == typeid(VM)) return dynamic_cast<VM*>(vm.get());
        return nullptr;
    }
    // The registered view model of the same run-time class as `like`.
    IViewModel* GetViewModel(const IViewModel& like) const;
    bool HasViewModel(const IViewModel& like) const { return GetViewModel(like) != nullptr; }

    template <class S>
    S* GetService() const {
        for (const auto& s : services)
            if (typeid(*s) == typeid(S)) return dynamic_cast<S*>(s.get());
        return nullptr;
    }
    template <class S>
    bool HasService() const {
        return GetService<S>() != nullptr;
    }

    // Whether this very object is registered (not merely one of its class).
    bool Holds(const IViewModel* viewModel) const;
    bool Holds(const IService* service) const;

    void RemoveViewModel(const IViewModel* viewModel);
    void RemoveService(const IService* service);
    void Clear();
};

}  // namespace OstrelPackages::Tech::Structure
