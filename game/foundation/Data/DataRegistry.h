#pragma once
// The lists of one registry: every record class deriving from the registry's base class, one list each, in
// the order they were read or created.

#include "game/foundation/Data/DataList.h"
#include "game/foundation/Data/DatabaseInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelPackages::Tech {

struct RecordType;

class DataRegistry {
public:
    static constexpr std::string_view c_BinaryTypeName = "DataRegistry";

    DataRegistryInfo info;
    const RecordType* dataType = nullptr;           // the base class; null when it is not registered
    std::vector<std::unique_ptr<IDataList>> lists;  // by record class, insertion order
    // Record classes whose files are there but could not be read: never written, so they are not replaced.
    std::vector<std::string> unwritable;

    IDataList* Find(std::string_view fullName) const;
    IDataList* Find(std::type_index type) const;
    IDataList* Holding(const Data& record) const;
    // False (and the list dropped) when a list of the same class is there already.
    bool Add(std::unique_ptr<IDataList> list);
    bool Remove(std::string_view fullName);
    // The description of a record class among the registry's, or null.
    DataListInfo* Describe(std::string_view fullName);
    bool IsUnwritable(std::string_view fullName) const;
    void Dispose();

    // The whole registry, for registries stored in one file: {"lists": [{"fullName": .., "data": [..]}, ..]}.
    nlohmann::ordered_json ToJson() const;
    BinaryValue ToBinary() const;
};

}  // namespace OstrelPackages::Tech
