#pragma once
// The publisher's record store: typed lists of configuration and progress records, described by the resource
// "Database/DatabaseInfo", read at boot from the shipped resources or the data folder (JSON or the packages'
// binary encoding, as each registry's flags say) and written back on pause and at quit. Record ids come from
// one counter kept in the settings store under "databaseId". Everything is synchronous and main-thread only.
//
//     Database::Subscribe([] { ... Database::GetData<ShopConfig>() ... });   // now, or once it is ready
//
// Records belong to their lists: pointers handed out stay valid until the record is removed, or after the
// store is disposed until FreeDisposed (the app calls it once the world and its scene objects are gone).
// Files and their layout are in docs/foundation.md.

#include "game/foundation/Data/Data.h"
#include "game/foundation/Data/DataRegistry.h"
#include "game/foundation/Data/DatabaseInfo.h"
#include "game/foundation/Data/ParsingMasks.h"
#include "game/foundation/Data/RecordTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace OstrelPackages::Tech {

class Database {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view c_InfoResource = "Database/DatabaseInfo";
    // What the tailor writes on pause and Dispose(true) at quit.
    static constexpr int c_WriteEverything = ParsingMasks::Json | ParsingMasks::Binary | ParsingMasks::Force;

    // Boots the store (once; a later call after Dispose reads the lists again), then runs `onInitFinished`.
    static void Initialize(Callback onInitFinished = {});
    // Runs the action now when the store is ready, else once Initialize has read everything.
    static void Subscribe(Callback onInitFinished);
    static bool IsInitialized();

    // The counter's current value, which is then incremented.
    static int UniqueId();
    static int IdCounter();

    // The records of the first registry whose base class D derives from: those of exactly class D, or of D
    // and its subclasses with `considerInheritance`, in list order. When no registry covers D, the records
    // made this run that cannot be saved (usually none).
    template <class D>
    static std::vector<D*> GetData(bool considerInheritance = false);
    template <class D, class Predicate>
    static std::vector<D*> GetDataAs(Predicate predicate, bool considerInheritance = false);
    // Whether some registry covers class D.
    template <class D>
    static bool Covers() {
        return Covering<D>() != nullptr;
    }

    // One progress record of class P for each configuration record of class C: the existing one with its
    // configId, else a new one bound to it.
    template <class P, class C>
    static std::vector<P*> FillProgressData();
    // A new progress record of class P with a fresh id, in P's list (created, with its description, when
    // missing).
    template <class P>
    static P* InstantiateProgress();

    static bool RemoveProgress(const Progress<>& progress);
    template <class D>
    static bool RemoveCollection() {
        const RecordType* type = RecordTypes::Of<D>();
        return type && RemoveCollection(type->FullName);
    }
    static bool RemoveCollection(std::string_view fullName);
    static bool RemoveRegistry(std::string_view baseFullname);

    static void Read(int options);
    static void Write(int options);
    // Writes everything first when `write`, then takes every list out of the store, which is then not
    // initialised. The records stay in memory, unreachable through the store, until FreeDisposed.
    static void Dispose(bool write);
    // Frees the records of the disposed lists: only once nothing can point at them any more.
    static void FreeDisposed();
    // Forgets everything, the description and the counter included, as a new process would start.
    static void Unload();

    static const DatabaseInfo& Info();
    static const std::vector<std::unique_ptr<DataRegistry>>& Registries();
    static DataRegistry* FindRegistry(std::string_view baseFullname);

private:
    template <class D>
    static DataRegistry* Covering();
    // The list of a record class, created when missing.
    static IDataList& ListFor(DataRegistry* registry, const RecordType* type, std::type_index index,
                              std::unique_ptr<IDataList> (*make)());
    static DataRegistry& Unsaved();
    static DataRegistry* UnsavedOrNull();
};

template <class D>
DataRegistry* Database::Covering() {
    for (const auto& registry : Registries())
        if (registry->dataType && RecordTypes::DerivesFrom<D>(*registry->dataType)) return registry.get();
    return nullptr;
}

template <class D>
std::vector<D*> Database::GetData(bool considerInheritance) {
    std::vector<D*> records;
    DataRegistry* registry = Covering<D>();
    if (!registry) registry = UnsavedOrNull();
    if (!registry) return records;
    for (const auto& list : registry->lists) {
        const bool exact = list->DataType() == std::type_index(typeid(D));
        if (!exact && !considerInheritance) continue;
        for (size_t i = 0; i < list->Count(); ++i)
            if (D* record = dynamic_cast<D*>(list->At(i))) records.push_back(record);
    }
    return records;
}

template <class D, class Predicate>
std::vector<D*> Database::GetDataAs(Predicate predicate, bool considerInheritance) {
    std::vector<D*> records = GetData<D>(considerInheritance);
    std::erase_if(records, [&](D* record) { return !predicate(*record); });
    return records;
}

template <class P>
P* Database::InstantiateProgress() {
    static_assert(std::is_base_of_v<Progress<>, P> && !std::is_abstract_v<P>, "P must be a concrete progress record");
    IDataList& list = ListFor(Covering<P>(), RecordTypes::Of<P>(), std::type_index(typeid(P)),
                              [] { return std::unique_ptr<IDataList>(std::make_unique<ProgressList<P>>()); });
    return static_cast<P*>(list.CreateInstance(UniqueId()));
}

template <class P, class C>
std::vector<P*> Database::FillProgressData() {
    std::vector<P*> progress = GetData<P>();
    std::vector<P*> bound;
    for (C* config : GetData<C>()) {
        P* match = nullptr;
        for (P* candidate : progress)
            if (candidate->configId == config->id) {
                match = candidate;
                break;
            }
        if (!match) match = InstantiateProgress<P>();
        match->SetConfigData(*config);
        bound.push_back(match);
    }
    return bound;
}

}  // namespace OstrelPackages::Tech
