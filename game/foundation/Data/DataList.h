#pragma once
// One list of records of one class, with its description. Records are owned by the list and keep their
// address while they are in it, so progress records may point at configuration records.
//
// Files: JSON {"data": [record, ...]} (each record its fields in visit order), or the binary encoding of an
// object "DataList" whose field "data" holds one object per record, named by the record class's full name.

#include "engine/storage/JsonBinding.h"
#include "game/foundation/Data/Data.h"
#include "game/foundation/Data/DatabaseInfo.h"
#include "game/foundation/Prefs/BinaryValue.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace OstrelPackages::Tech {

class IDataList {
public:
    static constexpr std::string_view c_BinaryTypeName = "DataList";

    virtual ~IDataList() = default;

    // The list's description: its file name, record class and dirty flag.
    DataListInfo Info;

    const std::string& ParsingName() const { return Info.parsingName; }
    const std::string& FullName() const { return Info.fullName; }

    virtual std::type_index DataType() const = 0;
    virtual size_t Count() const = 0;
    // Null past the end.
    virtual Data* At(size_t index) const = 0;
    // Null when no record has that id.
    virtual Data* ById(int id) const = 0;
    // A new record of the list's class with that id, appended.
    virtual Data* CreateInstance(int id) = 0;
    // Appends a record of the list's class; false (and nothing kept) for another class.
    virtual bool Add(std::unique_ptr<Data> record) = 0;
    // A copy of the record `id` under `newId`, appended; null when there is no such record.
    virtual Data* Duplicate(int id, int newId) = 0;
    // Replaces the fields of the record with the same id by those of `record`; false when there is none or
    // the class differs.
    virtual bool Override(const Data& record) = 0;
    virtual bool Remove(int id) = 0;
    virtual bool RemoveAt(size_t index) = 0;
    virtual bool Contains(const Data& record) const = 0;
    virtual void Dispose() = 0;

    virtual nlohmann::ordered_json ToJson() const = 0;
    // Replaces the records with those of `json`. False (with the reason in `error`, records untouched) when
    // it does not have the list's shape; bad fields inside a record are logged and keep their defaults.
    virtual bool FromJson(const nlohmann::json& json, std::string& error) = 0;
    virtual BinaryValue ToBinary() const = 0;
    // False when the value is not a list of records of the list's class.
    virtual bool FromBinary(const BinaryValue& value, std::string& error) = 0;
};

template <class D>
class DataList : public IDataList {
public:
    std::vector<std::unique_ptr<D>> data;

    std::type_index DataType() const override { return std::type_index(typeid(D)); }
    size_t Count() const override { return data.size(); }
    D* At(size_t index) const override { return index < data.size() ? data[index].get() : nullptr; }
    D* ById(int id) const override {
        for (const auto& record : data)
            if (record->id == id) return record.get();
        return nullptr;
    }
    D* CreateInstance(int id) override {
        auto record = std::make_unique<D>();
        record->id = id;
        data.push_back(std::move(record));
        Info.isDirty = true;
        return data.back().get();
    }
    bool Add(std::unique_ptr<Data> record) override {
        if (!record || typeid(*record) != typeid(D)) return false;
        data.push_back(std::unique_ptr<D>(static_cast<D*>(record.release())));
        Info.isDirty = true;
        return true;
    }
    D* Duplicate(int id, int newId) override {
        const D* source = ById(id);
        if (!source) return nullptr;
        auto copy = std::make_unique<D>(*source);
        copy->id = newId;
        data.push_back(std::move(copy));
        Info.isDirty = true;
        return data.back().get();
    }
    bool Override(const Data& record) override {
        const D* typed = dynamic_cast<const D*>(&record);
        if (!typed || typeid(record) != typeid(D)) return false;
        D* target = ById(record.id);
        if (!target) return false;
        *target = *typed;
        Info.isDirty = true;
        return true;
    }
    bool Remove(int id) override {
        const auto it = std::find_if(data.begin(), data.end(), [&](const auto& r) { return r->id == id; });
        if (it == data.end()) return false;
        data.erase(it);
        Info.isDirty = true;
        return true;
    }
    bool RemoveAt(size_t index) override {
        if (index >= data.size()) return false;
        data.erase(data.begin() + static_cast<std::ptrdiff_t>(index));
        Info.isDirty = true;
        return true;
    }
    bool Contains(const Data& record) const override {
        return std::any_of(data.begin(), data.end(), [&](const auto& r) { return r.get() == &record; });
    }
    void Dispose() override { data.clear(); }

    nlohmann::ordered_json ToJson() const override {
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (const auto& record : data) records.push_back(engine::ToJson(*record));
        nlohmann::ordered_json list = nlohmann::ordered_json::object();
        list["data"] = std::move(records);
        return list;
    }

    bool FromJson(const nlohmann::json& json, std::string& error) override {
        const auto records = json.is_object() ? json.find("data") : json.end();
        if (records == json.end() || !records->is_array()) {
            error = R"(expected an object with a "data" array)";
            return false;
        }
        std::vector<std::unique_ptr<D>> read;
        for (size_t i = 0; i < records->size(); ++i) {
            const nlohmann::json& item = (*records)[i];
            if (!item.is_object()) {
                error = fmt::format("record {} is not an object", i);
                return false;
            }
            auto record = std::make_unique<D>();
            engine::FromJson(item, *record, nullptr, fmt::format("{}[{}]", Info.parsingName, i));
            read.push_back(std::move(record));
        }
        data = std::move(read);
        return true;
    }

    BinaryValue ToBinary() const override {
        std::vector<BinaryValue> records;
        records.reserve(data.size());
        for (const auto& record : data)
            records.push_back(BinaryEncoding::FromJson(engine::ToJson(*record), Info.fullName));
        BinaryValue list = BinaryValue::Object(std::string(c_BinaryTypeName));
        list.AddField("data", BinaryValue::List(std::move(records)));
        return list;
    }

    bool FromBinary(const BinaryValue& value, std::string& error) override {
        const BinaryValue* records =
            value.Is(BinaryValue::Kind::Object) && value.Text() == c_BinaryTypeName ? value.FindField("data") : nullptr;
        if (!records || !records->Is(BinaryValue::Kind::List)) {
            error = R"(expected a "DataList" object with a "data" list)";
            return false;
        }
        std::vector<std::unique_ptr<D>> read;
        for (size_t i = 0; i < records->Items().size(); ++i) {
            const BinaryValue& item = records->Items()[i];
            if (!item.Is(BinaryValue::Kind::Object) || item.Text() != Info.fullName) {
                error = fmt::format("record {} is not a '{}'", i, Info.fullName);
                return false;
            }
            auto record = std::make_unique<D>();
            engine::FromJson(BinaryEncoding::ToJson(item), *record, nullptr,
                             fmt::format("{}[{}]", Info.parsingName, i));
            read.push_back(std::move(record));
        }
        data = std::move(read);
        return true;
    }
};

// The names the store's descriptions use for lists of configuration and of progress records.
template <class D>
using ConfigList = DataList<D>;
template <class D>
using ProgressList = DataList<D>;

}  // namespace OstrelPackages::Tech
