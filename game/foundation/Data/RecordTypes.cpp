/*
 * Keeps one table of record classes for the whole program, searched in order by full name or by
 * C++ type. New entries go through Add, which keeps both keys unique, so a search has at most one
 * match. Entries are held by pointer, so the addresses handed out survive growth of the table,
 * until Clear replaces it.
 */
#include "game/foundation/Data/RecordTypes.h"

#include "engine/core/Log.h"

namespace OstrelPackages::Tech {
namespace {

std::vector<std::unique_ptr<RecordType>> BaseTypes() {
    std::vector<std::unique_ptr<RecordType>> types;
    // The tag passes the class as a value; its nested type gives D back inside the lambda.
    const auto add = [&](auto tag, std::string_view fullName, std::string name) {
        using D = typename decltype(tag)::type;
        auto type = std::make_unique<RecordType>();
        type->FullName = std::string(fullName);
        type->Name = std::move(name);
        type->Type = std::type_index(typeid(D));
        type->IsInstance = &IsRecordOf<D>;
        if constexpr (!std::is_abstract_v<D>) {
            type->MakeList = [] { return std::unique_ptr<IDataList>(std::make_unique<DataList<D>>()); };
            type->Probe = []() -> const Data* {
                static const D probe{};
                return &probe;
            };
        }
        types.push_back(std::move(type));
    };
    add(std::type_identity<Data>{}, RecordTypes::c_Data, "Data");
    add(std::type_identity<Config>{}, RecordTypes::c_Config, "Config");
    add(std::type_identity<Progress<>>{}, RecordTypes::c_Progress, "Progress");
    return types;
}

// Built on the first call, so a registration made during static initialisation already finds the
// base classes in place.
std::vector<std::unique_ptr<RecordType>>& Types() {
    static std::vector<std::unique_ptr<RecordType>> types = BaseTypes();
    return types;
}

}  // namespace

// An unregistered class gives an empty string, not an error.
std::string RecordShortName(std::type_index type) {
    const RecordType* found = RecordTypes::Find(type);
    return found ? found->Name : std::string();
}

void RecordTypes::Add(RecordType type) {
    auto& types = Types();
    for (const auto& known : types) {
        const bool sameName = known->FullName == type.FullName;
        const bool sameType = known->Type == type.Type;
        if (sameName && sameType) return;
        // Exactly one key matches here: a known full name with another class is reported as "the
        // name", a known class under another full name as "the class".
        if (sameName || sameType) {
            engine::Log::Error("Record class '{}' cannot be registered: {} is taken by '{}'", type.FullName,
                               sameName ? "the name" : "the class", known->FullName);
            return;
        }
    }
    types.push_back(std::make_unique<RecordType>(std::move(type)));
}

const RecordType* RecordTypes::Find(std::string_view fullName) {
    for (const auto& type : Types())
        if (type->FullName == fullName) return type.get();
    return nullptr;
}

const RecordType* RecordTypes::Find(std::type_index index) {
    for (const auto& type : Types())
        if (type->Type == index) return type.get();
    return nullptr;
}

std::vector<const RecordType*> RecordTypes::All() {
    std::vector<const RecordType*> all;
    for (const auto& type : Types()) all.push_back(type.get());
    return all;
}

// Frees every entry, the base ones included, so pointers obtained earlier from Find or All must
// not be used afterwards.
void RecordTypes::Clear() { Types() = BaseTypes(); }

}  // namespace OstrelPackages::Tech
