/*
 * Owns a set of record lists and finds them by class name, by type or by a record they hold,
 * searching in insertion order. Add refuses a list whose name or type is already present, so that
 * either lookup has one answer. ToJson and ToBinary walk the lists in that same order to build one
 * document.
 */
#include "game/foundation/Data/DataRegistry.h"

#include <algorithm>

namespace OstrelPackages::Tech {

IDataList* DataRegistry::Find(std::string_view fullName) const {
    for (const auto& list : lists)
        if (list->FullName() == fullName) return list.get();
    return nullptr;
}

IDataList* DataRegistry::Find(std::type_index type) const {
    for (const auto& list : lists)
        if (list->DataType() == type) return list.get();
    return nullptr;
}

// Contains compares addresses, so a copy of a stored record with the same id is not found.
IDataList* DataRegistry::Holding(const Data& record) const {
    for (const auto& list : lists)
        if (list->Contains(record)) return list.get();
    return nullptr;
}

bool DataRegistry::Add(std::unique_ptr<IDataList> list) {
    // The null test must come first, since the two lookups dereference the list.
    if (!list || Find(list->DataType()) || Find(list->FullName())) return false;
    lists.push_back(std::move(list));
    return true;
}

bool DataRegistry::Remove(std::string_view fullName) {
    const auto it = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l->FullName() == fullName; });
    if (it == lists.end()) return false;
    (*it)->Dispose();
    lists.erase(it);
    return true;
}

// The pointer leads into info, so changes made through it alter the registry's description; Add
// and Remove leave these entries alone.
DataListInfo* DataRegistry::Describe(std::string_view fullName) {
    for (DataListInfo& described : info.dataLists)
        if (described.fullName == fullName) return &described;
    return nullptr;
}

bool DataRegistry::IsUnwritable(std::string_view fullName) const {
    return std::find(unwritable.begin(), unwritable.end(), fullName) != unwritable.end();
}

void DataRegistry::Dispose() {
    // Only the lists go: info, dataType and unwritable keep their contents.
    for (const auto& list : lists) list->Dispose();
    lists.clear();
}

nlohmann::ordered_json DataRegistry::ToJson() const {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& list : lists) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["fullName"] = list->FullName();
        // The list's own {"data": [..]} wrapper is opened here so that the records sit directly
        // beside fullName.
        entry["data"] = list->ToJson()["data"];
        entries.push_back(std::move(entry));
    }
    nlohmann::ordered_json whole = nlohmann::ordered_json::object();
    whole["lists"] = std::move(entries);
    return whole;
}

BinaryValue DataRegistry::ToBinary() const {
    std::vector<BinaryValue> entries;
    for (const auto& list : lists) {
        BinaryValue entry = list->ToBinary();
        // A fresh object is built so that fullName is added ahead of the records.
        BinaryValue named = BinaryValue::Object(std::string(IDataList::c_BinaryTypeName));
        named.AddField("fullName", BinaryValue::String(list->FullName()));
        // DataList::ToBinary adds "data" even for an empty list, which this dereference relies on.
        named.AddField("data", *entry.FindField("data"));
        entries.push_back(std::move(named));
    }
    BinaryValue whole = BinaryValue::Object(std::string(c_BinaryTypeName));
    whole.AddField("lists", BinaryValue::List(std::move(entries)));
    return whole;
}

}  // namespace OstrelPackages::Tech
