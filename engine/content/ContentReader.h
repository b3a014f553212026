#pragma once
// The visitor that reads content files: JsonBinding's reader (every value kind it knows) plus the kinds only
// content has:
//   std::shared_ptr<T> of a registered resource kind    "Materials/WoodInner" (a resource path; null for none)
//   Handle<Object>, Handle<T> of a component/interface  {"ref": "Body/Blade"} or
//                                                        {"ref": "Body/Blade", "component": "Collider"}
// References are collected, not resolved: the template resolves them once its whole hierarchy is known.
//
// Two strictness levels. Records (tuning, designer data) follow the record rules: unknown members are ignored
// and a wrong value is a warning that keeps the default. Templates and scenes are strict: unknown fields,
// wrong values and missing resources are errors, and a template with any error is refused. Every message
// names the file and the field path: "Templates/Chisel.json: Chisel/Blade/Collider.Radius: expected number".

#include "engine/content/FieldWalk.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeName.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/storage/JsonBinding.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A reference read from a template, waiting for the hierarchy.
struct PendingReference {
    size_t Ordinal = 0;           // which Handle of the component, counted as HandleWalker meets them
    std::string Target;           // object path from the template's top ("" is the root)
    std::string Component;        // registered component type the reference names; empty for "any that fits"
    std::string FieldPath;        // where it was written, for messages
    std::string TypeName;         // the handle's type, for messages
    bool WantsObject = false;     // Handle<Object>
    bool (*Accepts)(Instance*) = nullptr;  // whether a target has the handle's type
};

enum class ReadStrictness { Record, Template };

class ContentReader final : public BasicJsonReader<ContentReader> {
public:
    // `source` is the file ("Templates/Chisel.json") and `context` the path of what is read inside it.
    ContentReader(std::string source, std::string_view context, ReadStrictness strictness,
                  std::vector<std::string>* errors, std::vector<PendingReference>* references = nullptr)
        : BasicJsonReader(nullptr, context),
          m_Source(std::move(source)),
          m_Strictness(strictness),
          m_Errors(errors),
          m_References(references) {}

    using BasicJsonReader::ReadValue;

    // The visitor protocol. An absent member keeps its value; its handles still count, so the ordinals of
    // the references read match a walk of the finished object.
    template <class T>
    void Field(std::string_view name, T& member) {
        if (m_Object && !m_Object->contains(name)) {
            m_HandleOrdinal += CountHandles(member);
            return;
        }
        BasicJsonReader::Field(name, member);
    }

    template <class T>
    bool ReadValue(const nlohmann::json& json, Handle<T>& handle) {
        const size_t ordinal = m_HandleOrdinal++;
        handle = {};
        if (json.is_null()) return true;
        if (!m_References) return Fail("references to objects can only be used in templates and scenes");
        const auto ref = json.is_object() ? json.find("ref") : json.end();
        if (ref == json.end() || !ref->is_string())
            return Fail(R"(expected a reference {"ref": "path"} or null)");
        PendingReference pending;
        if (const auto component = json.find("component"); component != json.end()) {
            if (!component->is_string()) {
                const auto scope = EnterField("component");
                return Fail("expected string");
            }
            pending.Component = component->get<std::string>();
        }
        for (const auto& [key, value] : json.items()) {
            if (key == "ref" || key == "component") continue;
            const auto scope = EnterField(key);
            Fail("unknown key of a reference");
        }
        pending.Ordinal = ordinal;
        pending.Target = ref->get<std::string>();
        pending.FieldPath = Path();
        pending.TypeName = engine::TypeName(typeid(T));
        pending.WantsObject = std::is_same_v<T, Object>;
        pending.Accepts = [](Instance* target) { return dynamic_cast<T*>(target) != nullptr; };
        m_References->push_back(std::move(pending));
        return true;
    }

    template <class T>
    bool ReadValue(const nlohmann::json& json, std::shared_ptr<T>& resource) {
        if (json.is_null()) {
            resource.reset();
            return true;
        }
        if (!json.is_string()) return Fail("expected a resource path");
        const std::string& path = json.get_ref<const std::string&>();
        const std::string_view kind = Resources::KindName<T>();
        if (kind.empty()) return Fail(fmt::format("no resource kind is registered for {}", engine::TypeName(typeid(T))));
        std::shared_ptr<T> loaded = Resources::TryLoad<T>(path);
        if (!loaded) {
            if (!Resources::Exists(path)) return Fail(fmt::format("missing {} '{}'", kind, path));
            return Fail(fmt::format("{} '{}' could not be loaded", kind, path));
        }
        resource = std::move(loaded);
        return true;
    }

    template <class T>
    bool ReadRecord(const nlohmann::json& json, T& record) {
        return ReadFields(json, record, {});
    }

    // Reads the members of `json` into `record`; `reserved` keys belong to the caller (a component's "type").
    template <class T>
    bool ReadFields(const nlohmann::json& json, T& record, std::initializer_list<std::string_view> reserved) {
        if (!json.is_object()) return Fail("expected object");
        const int before = m_ErrorCount;
        if (m_Strictness == ReadStrictness::Template) CheckMembers(json, record, reserved);
        if constexpr (JsonRecord<T>) {
            const nlohmann::json* outer = std::exchange(m_Object, &json);
            BasicJsonReader::ReadRecord(json, record);
            m_Object = outer;
        }
        return m_ErrorCount == before;
    }

    // Reports a problem at the current path: an error when reading a template, a warning for a record.
    // Always false, for `return Fail(..)`.
    bool Fail(std::string_view message);

    int ErrorCount() const { return m_ErrorCount; }
    const std::string& Source() const { return m_Source; }
    // Handles met so far; the next reference read gets this ordinal.
    size_t HandleOrdinal() const { return m_HandleOrdinal; }

private:
    class MemberNames {
    public:
        explicit MemberNames(std::vector<std::string_view>& out) : m_Out(out) {}
        template <class T>
        void Field(std::string_view name, T&) {
            m_Out.push_back(name);
        }

    private:
        std::vector<std::string_view>& m_Out;
    };

    template <class T>
    void CheckMembers(const nlohmann::json& json, T& record, std::initializer_list<std::string_view> reserved) {
        std::vector<std::string_view> names;
        if constexpr (JsonRecord<T>) {
            MemberNames collector(names);
            record.Visit(collector);
        }
        for (const auto& [key, value] : json.items()) {
            if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
            if (std::find(names.begin(), names.end(), key) != names.end()) continue;
            const auto scope = EnterField(key);
            Fail("unknown field");
        }
    }

    std::string m_Source;
    ReadStrictness m_Strictness;
    std::vector<std::string>* m_Errors;
    std::vector<PendingReference>* m_References;
    const nlohmann::json* m_Object = nullptr;
    size_t m_HandleOrdinal = 0;
    int m_ErrorCount = 0;
};

template <class T>
bool Resources::LoadRecord(std::string_view path, T& record, std::vector<std::string>* errors) {
    const ResourceFile* file = FindJsonFile(path);
    if (!file) {
        if (errors) errors->push_back(fmt::format("{}: not found", path));
        return false;
    }
    std::optional<nlohmann::json> json = LoadJson(*file);
    if (!json) {
        if (errors) errors->push_back(fmt::format("{}: not valid JSON", path));
        return false;
    }
    ContentReader reader(file->FileName(), {}, ReadStrictness::Record, errors);
    reader.ReadValue(*json, record);
    return reader.ErrorCount() == 0;
}

// A record kept as a resource, read by the record rules; null only when the file is not JSON.
template <class T>
std::shared_ptr<T> LoadRecordResource(const ResourceFile& file) {
    std::optional<nlohmann::json> json = Resources::LoadJson(file);
    if (!json) return nullptr;
    auto record = std::make_shared<T>();
    ContentReader reader(file.FileName(), {}, ReadStrictness::Record, nullptr);
    reader.ReadValue(*json, *record);
    return record;
}

template <class T>
void Resources::RegisterRecordType(std::string kind) {
    RegisterType<T>(std::move(kind), &LoadRecordResource<T>, {".json"});
}

}  // namespace engine
