#pragma once
// The record classes the data layer knows, by full name: what stands in for looking types up by name at run
// time. Every record class a store description names must be registered before the store boots, from its
// package's registration function:
//
//     RecordTypes::Register<CollectibleConfig>("OstrelPackages.Meta.Collectibles.CollectibleConfig");
//
// A list description naming a class that is not registered is out of date: its file is never read. The base
// classes Data, Config and Progress<> are always there.

#include "game/foundation/Data/DataList.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace OstrelPackages::Tech {

struct RecordType {
    std::string FullName;  // "OstrelPackages.Tech.Config"
    std::string Name;      // "Config"
    std::type_index Type = typeid(void);
    bool (*IsInstance)(const Data& record) = nullptr;
    // An empty list of this class; null for an abstract class.
    std::unique_ptr<IDataList> (*MakeList)() = nullptr;
    // A default record of this class, for is-a questions; null for an abstract class.
    const Data* (*Probe)() = nullptr;
};

template <class D>
bool IsRecordOf(const Data& record) {
    if constexpr (std::is_same_v<D, Data>)
        return true;
    else
        return dynamic_cast<const D*>(&record) != nullptr;
}

class RecordTypes {
public:
    static constexpr std::string_view c_Data = "OstrelPackages.Tech.Data";
    static constexpr std::string_view c_Config = "OstrelPackages.Tech.Config";
    static constexpr std::string_view c_Progress = "OstrelPackages.Tech.Progress";

    // `name` defaults to the last dotted part of `fullName`. A name or a class taken by another registration
    // is refused with an error; the same registration again is harmless.
    template <class D>
    requires std::is_base_of_v<Data, D>
    static void Register(std::string fullName, std::string name = {});

    static const RecordType* Find(std::string_view fullName);
    static const RecordType* Find(std::type_index type);
    template <class D>
    static const RecordType* Of() {
        return Find(std::type_index(typeid(D)));
    }
    // Registration order.
    static std::vector<const RecordType*> All();
    // Back to the base classes alone (tests).
    static void Clear();

    // Whether class D is `base` or derives from it.
    template <class D>
    static bool DerivesFrom(const RecordType& base);

private:
    static void Add(RecordType type);
};

template <class D>
requires std::is_base_of_v<Data, D>
void RecordTypes::Register(std::string fullName, std::string name) {
    RecordType type;
    if (name.empty()) {
        const size_t dot = fullName.find_last_of('.');
        name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    }
    type.FullName = std::move(fullName);
    type.Name = std::move(name);
    type.Type = std::type_index(typeid(D));
    type.IsInstance = &IsRecordOf<D>;
    if constexpr (!std::is_abstract_v<D> && std::is_default_constructible_v<D>) {
        type.MakeList = [] { return std::unique_ptr<IDataList>(std::make_unique<DataList<D>>()); };
        type.Probe = []() -> const Data* {
            static const D probe{};
            return &probe;
        };
    }
    Add(std::move(type));
}

template <class D>
bool RecordTypes::DerivesFrom(const RecordType& base) {
    if constexpr (!std::is_abstract_v<D> && std::is_default_constructible_v<D>) {
        static const D probe{};
        return base.IsInstance(probe);
    } else {
        // No instance of an abstract class: some registered class that is both a D and a `base` tells.
        for (const RecordType* type : All()) {
            if (!type->Probe) continue;
            const Data* probe = type->Probe();
            if (dynamic_cast<const D*>(probe) && base.IsInstance(*probe)) return true;
        }
        return false;
    }
}

}  // namespace OstrelPackages::Tech
