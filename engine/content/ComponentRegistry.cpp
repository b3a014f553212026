/*
 * Keeps one process-wide table of component types: a deque owns the entries, and two maps, by name
 * and by C++ type, point into it. Add fills all three or none, so both lookups agree. AddMethod
 * goes through the type lookup, so a type has to be added before its operations.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/content/TypeName.h"
#include "engine/core/Log.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct RegistryState {
    std::deque<ComponentType> Types;  // stable addresses, registration order
    std::unordered_map<std::string, const ComponentType*> ByName;
    std::unordered_map<std::type_index, const ComponentType*> ByType;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

void ComponentRegistry::Add(ComponentType type) {
    RegistryState& state = State();
    const auto byName = state.ByName.find(type.Name);
    const auto byType = state.ByType.find(type.Type);
    // A repeat of the same pair keeps the first entry, with the operations already added to it.
    if (byName != state.ByName.end() && byName->second->Type == type.Type) return;
    if (byName != state.ByName.end()) {
        Log::Error("Component type name '{}' is taken by {}; {} is not registered", type.Name,
                   byName->second->CppName, type.CppName);
        return;
    }
    // The name is free but the type is not: a type added as "A" and then as "B" stays "A".
    if (byType != state.ByType.end()) {
        Log::Error("Component type '{}' is already registered as '{}'; the name '{}' is refused",
                   byType->second->CppName, byType->second->Name, type.Name);
        return;
    }
    // `type` is moved from here, so the maps take their keys from `added`. Growing a deque at its
    // end leaves earlier entries in place, which keeps the maps' pointers valid.
    const ComponentType& added = state.Types.emplace_back(std::move(type));
    state.ByName.emplace(added.Name, &added);
    state.ByType.emplace(added.Type, &added);
}

void ComponentRegistry::AddMethod(const std::type_info& type, ComponentMethod method) {
    // A member pointer names the class that declares the method, so an operation inherited from a
    // base is looked up under the base.
    const ComponentType* found = Find(std::type_index(type));
    if (!found) {
        Log::Error("Operation '{}': {} is not a registered component type", method.Name, TypeName(type));
        return;
    }
    // Registrations are the registry's own; only their operation lists grow after Register.
    auto& methods = const_cast<ComponentType*>(found)->Methods;
    // The first operation of a name wins, even if the new one takes another kind of argument.
    for (const ComponentMethod& existing : methods)
        if (existing.Name == method.Name) return;
    methods.push_back(std::move(method));
}

// Searches this type's own list only, not those of its base classes.
const ComponentMethod* ComponentRegistry::FindMethod(const ComponentType& type, std::string_view name) {
    for (const ComponentMethod& method : type.Methods)
        if (method.Name == name) return &method;
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    RegistryState& state = State();
    const auto it = state.ByName.find(std::string(name));
    return it == state.ByName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    RegistryState& state = State();
    const auto it = state.ByType.find(type);
    return it == state.ByType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Of(const Component& component) { return Find(std::type_index(typeid(component))); }

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> all;
    for (const ComponentType& type : State().Types) all.push_back(&type);
    return all;
}

// Pointers handed out earlier by Find, All or FindMethod dangle after this.
void ComponentRegistry::Clear() {
    RegistryState& state = State();
    state.ByName.clear();
    state.ByType.clear();
    state.Types.clear();
}

}  // namespace engine
