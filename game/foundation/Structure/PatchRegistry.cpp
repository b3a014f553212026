/*
 * Keeps one program-wide list of named patch factories: Add appends in call order, and Ordered
 * sorts a copy, so the stored list keeps its registration order.
 */
#include "game/foundation/Structure/PatchRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace OstrelPackages::Tech::Structure {
namespace {

// Built on the first call, so it exists however early a registration runs.
std::vector<PatchRegistry::Entry>& Entries() {
    static std::vector<PatchRegistry::Entry> entries;
    return entries;
}

// The rank is the index in c_DefinitionOrder: "ShopPatch" gives 2, an unlisted name gives 4.
size_t Rank(std::string_view name) {
    const auto& order = PatchRegistry::c_DefinitionOrder;
    const auto it = std::find(order.begin(), order.end(), name);
    return static_cast<size_t>(it - order.begin());  // unknown names share the rank past the end
}

}  // namespace

void PatchRegistry::Add(std::string name, Factory create) {
    auto& entries = Entries();
    if (!create) return;
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.Name == name; })) {
        engine::Log::Warning("Patch '{}' is registered already; the second registration is ignored", name);
        return;
    }
    entries.push_back({std::move(name), create});
}

std::vector<PatchRegistry::Entry> PatchRegistry::Ordered() {
    std::vector<Entry> ordered = Entries();
    // The sort must be stable: unlisted names all rank 4, and only stability keeps them in
    // registration order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Entry& a, const Entry& b) { return Rank(a.Name) < Rank(b.Name); });
    return ordered;
}

void PatchRegistry::Clear() { Entries().clear(); }

}  // namespace OstrelPackages::Tech::Structure
