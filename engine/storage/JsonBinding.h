#pragma once
// JSON-bound records: plain structs that list their fields once, in one templated visitor method.
//
//     struct GeneralConfig {
//         int Lives = 3;
//         std::vector<double> Steps;
//         Vector3 Offset{0, 1, 0};
//         template <class V> void Visit(V& v) { v.Field("Lives", Lives); v.Field("Steps", Steps); v.Field("Offset", Offset); }
//     };
//     GeneralConfig config;
//     ParseRecord(text, config, &errors, "GeneralConfig");
//     std::string saved = RecordToText(config, JsonStyle::Pretty);
//
// Binding rules:
// - A record is any class with `template <class V> void Visit(V&)` calling `v.Field(name, member)` for each
//   member, in declaration order. A derived record visits its base first: `Base::Visit(v);`. Visit is not
//   const; writers call it on a const record through const_cast and only read the members.
// - Reading: a missing member keeps its default, an unknown member is ignored, and a value of the wrong type
//   keeps the default and is reported: logged as a warning naming the field path
//   ("GeneralConfig.Steps[2]: expected number") and, when an error list is given, added to it.
//   Each field is all or nothing: a list with one bad element keeps its whole default.
// - Values: bool; every integer type (exact up to 64 bits; a value out of the target's range is an error;
//   a float with no fraction such as 3.0 is accepted); float and double (doubles round-trip exactly, floats
//   are written in their shortest form; integers are accepted); std::string; enums as their integer;
//   std::vector; std::map with string keys; std::optional (null is none); glm vectors and quaternions as
//   [x, y, z(, w)] (objects {"x": .., ...} are read too); Color as [r, g, b, a] ([r, g, b] and
//   {"r": .., "g": .., "b": .., "a": ..} are read too, alpha defaulting to 1); nlohmann::json as is; records.
// - JSON has no NaN or infinity: such a number is written as null, and null read back keeps the default.
// - Output keeps the declaration order of the fields (nlohmann::ordered_json).
//
// Extending. `v.Field(name, member)` is the project's one field-visitor convention, and the per-type logic
// lives in JsonValueTraits<T> so that other visitors reuse it:
//     template <class Reader> static bool Read(const nlohmann::json&, T&, Reader&);   // false: keep default
//     template <class Writer> static nlohmann::ordered_json Write(const T&, Writer&);
// Traits reach nested values only through the visitor they were given (reader.ReadValue / writer.WriteValue),
// so a visitor that knows more types sees them at any depth, inside lists and nested records alike. Two ways
// to teach a new type:
// 1. Specialise JsonValueTraits<MyType> next to MyType (a plain value type with its own JSON shape).
// 2. Derive a visitor from BasicJsonReader<Self> / BasicJsonWriter<Self> (CRTP) and add ReadValue /
//    WriteValue overloads for the types only it understands (e.g. references into a template being loaded),
//    keeping `using BasicJsonReader<Self>::ReadValue;` for the rest. Every call goes through the derived
//    type, so it may also hide Field() and ReadRecord() (e.g. to report unknown members, which records
//    ignore) or Fail() (to report errors its own way).

#include "engine/core/Log.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct JsonError {
    std::string Path;  // e.g. "GeneralConfig.Steps[2]"
    std::string Message;
    bool operator==(const JsonError&) const = default;
};
using JsonErrors = std::vector<JsonError>;

enum class JsonStyle { Compact, Pretty };

// The double whose shortest decimal form is the float's own ("0.1", not "0.10000000149011612"); it converts
// back to exactly the same float.
double JsonNumberFromFloat(float value);

// The parser's message without its "[json.exception.parse_error.101] " prefix: "parse error at line 1, ...".
std::string_view JsonParseErrorText(const nlohmann::json::exception& error);

// Deeper nesting than any file of the game needs; code that walks a document recursively (merge_patch,
// dump, the record readers) stays far from the end of the stack.
inline constexpr int c_JsonMaxDepth = 128;

struct JsonParseOptions {
    bool IgnoreComments = false;
    int MaxDepth = c_JsonMaxDepth;
};

// The one way the game turns text into JSON. Never throws: text the parser refuses in any way (bad syntax,
// trailing text, a number beyond the double range, nesting deeper than MaxDepth) gives none, with the reason
// in `error`, naming the line and column and, where it is known, the field.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, const JsonParseOptions& options = {});

// Per-type reading and writing; see the header comment. No primary definition: a type without traits and
// without Visit is a compile error at the Field call that uses it.
template <class T>
struct JsonValueTraits;

namespace detail {
struct FieldProbe {
    template <class T>
    void Field(std::string_view, T&) {}
};
}  // namespace detail

template <class T>
concept JsonRecord = std::is_class_v<T> && requires(T& record, detail::FieldProbe& probe) { record.Visit(probe); };

// Reads JSON into records. Keeps the path of the value being read for error reports.
template <class Derived>
class BasicJsonReader {
public:
    explicit BasicJsonReader(JsonErrors* errors = nullptr, std::string_view context = {})
        : m_Errors(errors), m_Path(context) {}

    // The visitor protocol: reads member `name` of the object being visited, when present.
    template <class T>
    void Field(std::string_view name, T& member) {
        if (!m_Object) return;
        const auto it = m_Object->find(name);
        if (it == m_Object->end()) return;
        const PathScope scope = EnterField(name);
        Self().ReadValue(*it, member);
    }

    template <class T>
    bool ReadValue(const nlohmann::json& json, T& value) {
        return JsonValueTraits<T>::Read(json, value, Self());
    }

    template <class T>
    bool ReadRecord(const nlohmann::json& json, T& record) {
        if (!json.is_object()) return Self().Fail("expected object");
        const nlohmann::json* outer = std::exchange(m_Object, &json);
        record.Visit(Self());
        m_Object = outer;
        return true;
    }

    // Reports a problem with the value at the current path. Always returns false, for `return Fail(..)`.
    bool Fail(std::string_view message) {
        ++m_ErrorCount;
        if (m_Path.empty())
            Log::Warning("JSON: {}", message);
        else
            Log::Warning("{}: {}", m_Path, message);
        if (m_Errors) m_Errors->push_back({m_Path, std::string(message)});
        return false;
    }

    // Appends a path segment while it lives.
    class [[nodiscard]] PathScope {
    public:
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;
        ~PathScope() { m_Path.resize(m_Size); }

    private:
        friend class BasicJsonReader;
        PathScope(std::string& path, std::size_t size) : m_Path(path), m_Size(size) {}
        std::string& m_Path;
        std::size_t m_Size;
    };
    PathScope EnterField(std::string_view name) {
        const std::size_t size = m_Path.size();
        if (!m_Path.empty()) m_Path += '.';
        m_Path += name;
        return PathScope(m_Path, size);
    }
    PathScope EnterIndex(std::size_t index) {
        const std::size_t size = m_Path.size();
        fmt::format_to(std::back_inserter(m_Path), "[{}]", index);
        return PathScope(m_Path, size);
    }

    const std::string& Path() const { return m_Path; }
    int ErrorCount() const { return m_ErrorCount; }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    JsonErrors* m_Errors;
    std::string m_Path;
    const nlohmann::json* m_Object = nullptr;
    int m_ErrorCount = 0;
};

class JsonReader final : public BasicJsonReader<JsonReader> {
public:
    using BasicJsonReader::BasicJsonReader;
};

// Writes records as JSON, fields in declaration order.
template <class Derived>
class BasicJsonWriter {
public:
    // The visitor protocol.
    template <class T>
    void Field(std::string_view name, const T& member) {
        if (!m_Object) return;
        (*m_Object)[std::string(name)] = Self().WriteValue(member);
    }

    template <class T>
    nlohmann::ordered_json WriteValue(const T& value) {
        return JsonValueTraits<T>::Write(value, Self());
    }

    template <class T>
    nlohmann::ordered_json WriteRecord(const T& record) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        nlohmann::ordered_json* outer = std::exchange(m_Object, &object);
        const_cast<T&>(record).Visit(Self());
        m_Object = outer;
        return object;
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    nlohmann::ordered_json* m_Object = nullptr;
};

class JsonWriter final : public BasicJsonWriter<JsonWriter> {};

// ---- Entry points ----

// Reads `json` into `value` (a record or any bound type). True when nothing was wrong; otherwise every
// problem was logged and, given `errors`, listed with its path below `context` (e.g. the record's name).
template <class T>
bool FromJson(const nlohmann::json& json, T& value, JsonErrors* errors = nullptr, std::string_view context = {}) {
    JsonReader reader(errors, context);
    return reader.ReadValue(json, value) && reader.ErrorCount() == 0;
}

template <class T>
nlohmann::ordered_json ToJson(const T& value) {
    JsonWriter writer;
    return writer.WriteValue(value);
}

// Parses `text` and reads it into `value`. Text that is not JSON leaves `value` untouched and is reported
// like any other error, at `context`.
template <class T>
bool ParseRecord(std::string_view text, T& value, JsonErrors* errors = nullptr, std::string_view context = {}) {
    std::string error;
    const std::optional<nlohmann::json> json = ParseJson(text, error);
    if (!json) {
        JsonReader(errors, context).Fail(fmt::format("not valid JSON: {}", error));
        return false;
    }
    return FromJson(*json, value, errors, context);
}

// Text that is not UTF-8 is written with U+FFFD in place of the bad bytes rather than failing.
std::string JsonToText(const nlohmann::ordered_json& json, JsonStyle style = JsonStyle::Compact);

template <class T>
std::string RecordToText(const T& value, JsonStyle style = JsonStyle::Compact) {
    return JsonToText(ToJson(value), style);
}

// ---- Traits for the built-in value kinds ----

template <>
struct JsonValueTraits<bool> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, bool& value, Reader& reader) {
        if (!json.is_boolean()) return reader.Fail("expected true or false");
        value = json.get<bool>();
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(bool value, Writer&) {
        return value;
    }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct JsonValueTraits<T> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, T& value, Reader& reader) {
        using Limits = std::numeric_limits<T>;
        if (json.is_number_unsigned()) {
            const std::uint64_t number = json.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(Limits::max())) return OutOfRange(json, reader);
            value = static_cast<T>(number);
            return true;
        }
        if (json.is_number_integer()) {
            const std::int64_t number = json.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (number < Limits::min() || number > Limits::max()) return OutOfRange(json, reader);
            } else {
                if (number < 0 || static_cast<std::uint64_t>(number) > Limits::max()) return OutOfRange(json, reader);
            }
            value = static_cast<T>(number);
            return true;
        }
        if (json.is_number_float()) {
            // Some tools write every number with a fraction; 3.0 is still the integer 3.
            const double number = json.get<double>();
            if (std::trunc(number) != number) return reader.Fail("expected integer");
            // 2^digits is one past the maximum and exact as a double; the signed minimum is its negation.
            const double end = std::ldexp(1.0, Limits::digits);
            const double low = std::is_signed_v<T> ? -end : 0.0;
            if (number < low || number >= end) return OutOfRange(json, reader);
            value = static_cast<T>(number);
            return true;
        }
        return reader.Fail("expected integer");
    }
    template <class Writer>
    static nlohmann::ordered_json Write(T value, Writer&) {
        if constexpr (std::is_signed_v<T>)
            return static_cast<std::int64_t>(value);
        else
            return static_cast<std::uint64_t>(value);
    }

private:
    template <class Reader>
    static bool OutOfRange(const nlohmann::json& json, Reader& reader) {
        // Unary + prints char types as numbers.
        return reader.Fail(fmt::format("{} is out of range {}..{}", json.dump(), +std::numeric_limits<T>::min(),
                                       +std::numeric_limits<T>::max()));
    }
};

template <std::floating_point T>
struct JsonValueTraits<T> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, T& value, Reader& reader) {
        if (!json.is_number()) return reader.Fail("expected number");
        const double number = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::abs(number) > std::numeric_limits<float>::max())
                return reader.Fail(fmt::format("{} is out of the float range", json.dump()));
        }
        value = static_cast<T>(number);
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(T value, Writer&) {
        if constexpr (std::is_same_v<T, float>)
            return JsonNumberFromFloat(value);
        else
            return static_cast<double>(value);
    }
};

template <>
struct JsonValueTraits<std::string> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, std::string& value, Reader& reader) {
        if (!json.is_string()) return reader.Fail("expected string");
        value = json.get_ref<const std::string&>();
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const std::string& value, Writer&) {
        return value;
    }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonValueTraits<T> {
    using Underlying = std::underlying_type_t<T>;
    template <class Reader>
    static bool Read(const nlohmann::json& json, T& value, Reader& reader) {
        Underlying number{};
        if (!reader.ReadValue(json, number)) return false;
        value = static_cast<T>(number);
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(T value, Writer& writer) {
        return writer.WriteValue(static_cast<Underlying>(value));
    }
};

template <class T, class Allocator>
struct JsonValueTraits<std::vector<T, Allocator>> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, std::vector<T, Allocator>& value, Reader& reader) {
        if (!json.is_array()) return reader.Fail("expected array");
        std::vector<T, Allocator> result;
        result.reserve(json.size());
        bool ok = true;
        for (std::size_t i = 0; i < json.size(); ++i) {
            const auto scope = reader.EnterIndex(i);
            T element{};
            ok = reader.ReadValue(json[i], element) && ok;
            result.push_back(std::move(element));
        }
        if (ok) value = std::move(result);
        return ok;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const std::vector<T, Allocator>& value, Writer& writer) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& element : value) array.push_back(writer.WriteValue(static_cast<const T&>(element)));
        return array;
    }
};

template <class T, class Compare, class Allocator>
struct JsonValueTraits<std::map<std::string, T, Compare, Allocator>> {
    using Map = std::map<std::string, T, Compare, Allocator>;
    template <class Reader>
    static bool Read(const nlohmann::json& json, Map& value, Reader& reader) {
        if (!json.is_object()) return reader.Fail("expected object");
        Map result;
        bool ok = true;
        for (const auto& [key, item] : json.items()) {
            const auto scope = reader.EnterField(key);
            T element{};
            ok = reader.ReadValue(item, element) && ok;
            result.emplace(key, std::move(element));
        }
        if (ok) value = std::move(result);
        return ok;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const Map& value, Writer& writer) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, element] : value) object[key] = writer.WriteValue(element);
        return object;
    }
};

template <class T>
struct JsonValueTraits<std::optional<T>> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, std::optional<T>& value, Reader& reader) {
        if (json.is_null()) {
            value.reset();
            return true;
        }
        T inner = value ? *value : T{};
        if (!reader.ReadValue(json, inner)) return false;
        value = std::move(inner);
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const std::optional<T>& value, Writer& writer) {
        return value ? writer.WriteValue(*value) : nlohmann::ordered_json(nullptr);
    }
};

namespace detail {
// Reads up to `count` components from [a, b, ...] or from an object whose members are named by the letters of
// `names` ("xyzw", "rgba"). The first `minimumCount` must be there; the rest keep the values passed in.
template <class Scalar, class Reader>
bool ReadComponents(const nlohmann::json& json, Scalar* components, int count, int minimumCount,
                    std::string_view names, Reader& reader) {
    const auto describe = [&] {
        return fmt::format("expected [{}] or {{\"{}\": .., ...}}", fmt::join(names.substr(0, count), ", "), names[0]);
    };
    Scalar result[4] = {components[0], count > 1 ? components[1] : Scalar{}, count > 2 ? components[2] : Scalar{},
                        count > 3 ? components[3] : Scalar{}};
    bool ok = true;
    if (json.is_array()) {
        if (json.size() < static_cast<std::size_t>(minimumCount) || json.size() > static_cast<std::size_t>(count))
            return reader.Fail(describe());
        for (std::size_t i = 0; i < json.size(); ++i) {
            const auto scope = reader.EnterIndex(i);
            ok = reader.ReadValue(json[i], result[i]) && ok;
        }
    } else if (json.is_object()) {
        for (int i = 0; i < count; ++i) {
            const std::string_view name = names.substr(static_cast<std::size_t>(i), 1);
            const auto it = json.find(name);
            if (it == json.end()) {
                if (i < minimumCount) return reader.Fail(describe());
                continue;
            }
            const auto scope = reader.EnterField(name);
            ok = reader.ReadValue(*it, result[i]) && ok;
        }
    } else {
        return reader.Fail(describe());
    }
    if (ok)
        for (int i = 0; i < count; ++i) components[i] = result[i];
    return ok;
}

template <class Scalar, class Writer>
nlohmann::ordered_json WriteComponents(const Scalar* components, int count, Writer& writer) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) array.push_back(writer.WriteValue(components[i]));
    return array;
}
}  // namespace detail

template <glm::length_t L, class T, glm::qualifier Q>
struct JsonValueTraits<glm::vec<L, T, Q>> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, glm::vec<L, T, Q>& value, Reader& reader) {
        T components[L];
        for (glm::length_t i = 0; i < L; ++i) components[i] = value[i];
        if (!detail::ReadComponents(json, components, L, L, "xyzw", reader)) return false;
        for (glm::length_t i = 0; i < L; ++i) value[i] = components[i];
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const glm::vec<L, T, Q>& value, Writer& writer) {
        T components[L];
        for (glm::length_t i = 0; i < L; ++i) components[i] = value[i];
        return detail::WriteComponents(components, L, writer);
    }
};

template <class T, glm::qualifier Q>
struct JsonValueTraits<glm::qua<T, Q>> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, glm::qua<T, Q>& value, Reader& reader) {
        T components[4] = {value.x, value.y, value.z, value.w};
        if (!detail::ReadComponents(json, components, 4, 4, "xyzw", reader)) return false;
        value.x = components[0];
        value.y = components[1];
        value.z = components[2];
        value.w = components[3];
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const glm::qua<T, Q>& value, Writer& writer) {
        const T components[4] = {value.x, value.y, value.z, value.w};
        return detail::WriteComponents(components, 4, writer);
    }
};

template <>
struct JsonValueTraits<Color> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, Color& value, Reader& reader) {
        float components[4] = {value.r, value.g, value.b, 1.0f};
        if (!detail::ReadComponents(json, components, 4, 3, "rgba", reader)) return false;
        value = Color(components[0], components[1], components[2], components[3]);
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const Color& value, Writer& writer) {
        const float components[4] = {value.r, value.g, value.b, value.a};
        return detail::WriteComponents(components, 4, writer);
    }
};

template <>
struct JsonValueTraits<nlohmann::json> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, nlohmann::json& value, Reader&) {
        value = json;
        return true;
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const nlohmann::json& value, Writer&) {
        return nlohmann::ordered_json(value);
    }
};

template <JsonRecord T>
struct JsonValueTraits<T> {
    template <class Reader>
    static bool Read(const nlohmann::json& json, T& value, Reader& reader) {
        return reader.ReadRecord(json, value);
    }
    template <class Writer>
    static nlohmann::ordered_json Write(const T& value, Writer& writer) {
        return writer.WriteRecord(value);
    }
};

}  // namespace engine
