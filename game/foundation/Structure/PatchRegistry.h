#pragma once
// The table of patch classes the tailor attaches at boot, in place of a search of the program's types.
// Each package registers its patch from its own registration function, called by the app before the
// publisher root is created:
//
//     PatchRegistry::Register<CollectiblePatch>("CollectiblePatch");
//
// Whatever the order of the calls, the patches come out in the program's definition order (c_DefinitionOrder):
// the collectibles' view model is then registered before anything that waits for it. Names outside that list
// follow, in registration order.

#include "game/foundation/Structure/FabricPatch.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelPackages::Tech::Structure {

class PatchRegistry {
public:
    using Factory = std::unique_ptr<FabricPatch> (*)();

    struct Entry {
        std::string Name;
        Factory Create = nullptr;
    };

    static constexpr std::array<std::string_view, 4> c_DefinitionOrder = {"CollectiblePatch", "TradePatch", "ShopPatch",
                                                                          "RVModulePatch"};

    template <class P>
    static void Register(std::string name) {
        Add(std::move(name), [] { return std::unique_ptr<FabricPatch>(FabricPatch::Create<P>()); });
    }
    // A second registration under a taken name is refused with a warning.
    static void Add(std::string name, Factory create);
    // Every registered patch, in attach order.
    static std::vector<Entry> Ordered();
    static void Clear();
};

}  // namespace OstrelPackages::Tech::Structure
