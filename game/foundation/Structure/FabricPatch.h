#pragma once
// A patch lists the view models and services of one package. Patches are made through Create, which fills the
// lists once the object exists (a constructor cannot reach the subclass's FillCollections), and are attached
// to the fabric at boot in the order of the patch table (see PatchRegistry.h).
//
//     class CollectiblePatch final : public FabricPatch {
//         void FillCollections() override {
//             viewModels.push_back(std::make_shared<CollectibleViewModel>());
//             services.push_back(std::make_shared<CollectibleService>());
//         }
//     };

#include "game/foundation/Structure/IService.h"
#include "game/foundation/Structure/IViewModel.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace OstrelPackages::Tech::Structure {

class FabricPatch {
public:
    virtual ~FabricPatch() = default;

    std::vector<std::shared_ptr<IViewModel>> viewModels;
    std::vector<std::shared_ptr<IService>> services;

    template <class P>
    requires(
        std::is_base_of_v<FabricPatch, P>&& std::is_default_constructible_v<P>) static std::unique_ptr<P> Create() {
        auto patch = std::make_unique<P>();
        static_cast<FabricPatch&>(*patch).FillCollections();
        return patch;
    }

    void Clear() {
        viewModels.clear();
        services.clear();
    }

protected:
    virtual void FillCollections() = 0;
};

}  // namespace OstrelPackages::Tech::Structure
