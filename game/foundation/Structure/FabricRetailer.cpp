/*
 * Keeps the shared lists of services and view models. View models are admitted one per run-time
 * class, while Holds and the removals go by object address, so a second object of a registered
 * class is not mistaken for the registered one.
 */
#include "game/foundation/Structure/FabricRetailer.h"

#include <algorithm>

namespace OstrelPackages::Tech::Structure {

void FabricRetailer::AddViewModel(std::shared_ptr<IViewModel> viewModel) {
    if (!viewModel || HasViewModel(*viewModel)) return;
    viewModel->Initialize();
    viewModels.push_back(viewModel);
    // Raised last, so listeners receive an initialised view model that GetViewModel can already
    // find.
    viewModelAdded.Raise(*this, *viewModel);
}

IViewModel* FabricRetailer::GetViewModel(const IViewModel& like) const {
    for (const auto& vm : viewModels)
        if (typeid(*vm) == typeid(like)) return vm.get();
    return nullptr;
}

bool FabricRetailer::Holds(const IViewModel* viewModel) const {
    return std::any_of(viewModels.begin(), viewModels.end(), [&](const auto& vm) { return vm.get() == viewModel; });
}

bool FabricRetailer::Holds(const IService* service) const {
    return std::any_of(services.begin(), services.end(), [&](const auto& s) { return s.get() == service; });
}

void FabricRetailer::RemoveViewModel(const IViewModel* viewModel) {
    std::erase_if(viewModels, [&](const auto& vm) { return vm.get() == viewModel; });
}

void FabricRetailer::RemoveService(const IService* service) {
    std::erase_if(services, [&](const auto& s) { return s.get() == service; });
}

void FabricRetailer::Clear() {
    services.clear();
    viewModels.clear();
}

}  // namespace OstrelPackages::Tech::Structure
