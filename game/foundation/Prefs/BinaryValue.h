#pragma once
// One value of the packages' own binary encoding: what a preferences file and a binary data-layer list hold.
// A tree of typed values: null, bool, 32- and 64-bit integers, 32- and 64-bit floats, strings, lists and
// objects (a type name and named fields in order). The byte layout is in docs/foundation.md.
//
// Decoding accepts only these shapes, within fixed limits, and the whole input must be one well-formed value:
// anything else is refused with a reason. Nothing in a file decides what C++ type gets built; the readers
// compare the object's type name with the one they expect.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OstrelPackages::Tech {

class BinaryValue {
public:
    enum class Kind : uint8_t { Null = 0, Bool, Int32, Int64, UInt64, Float, Double, String, List, Object };

    BinaryValue() = default;
    static BinaryValue Bool(bool value);
    static BinaryValue Int32(int32_t value);
    static BinaryValue Int64(int64_t value);
    static BinaryValue UInt64(uint64_t value);
    static BinaryValue Float(float value);
    static BinaryValue Double(double value);
    static BinaryValue String(std::string value);
    static BinaryValue List(std::vector<BinaryValue> items = {});
    static BinaryValue Object(std::string typeName);

    Kind GetKind() const { return m_Kind; }
    bool Is(Kind kind) const { return m_Kind == kind; }

    bool AsBool() const { return m_Int != 0; }
    int32_t AsInt32() const { return static_cast<int32_t>(m_Int); }
    int64_t AsInt64() const { return m_Int; }
    uint64_t AsUInt64() const { return static_cast<uint64_t>(m_Int); }
    float AsFloat() const { return static_cast<float>(m_Real); }
    double AsDouble() const { return m_Real; }
    // The string of a String, the type name of an Object.
    const std::string& Text() const { return m_Text; }

    // List elements, or object field values (named by FieldNames()).
    const std::vector<BinaryValue>& Items() const { return m_Items; }
    std::vector<BinaryValue>& Items() { return m_Items; }
    const std::vector<std::string>& FieldNames() const { return m_Names; }
    void AddField(std::string name, BinaryValue value);
    // The field of that name; null when there is none.
    const BinaryValue* FindField(std::string_view name) const;

    bool operator==(const BinaryValue& other) const;

private:
    Kind m_Kind = Kind::Null;
    int64_t m_Int = 0;
    double m_Real = 0.0;
    std::string m_Text;
    std::vector<BinaryValue> m_Items;
    std::vector<std::string> m_Names;
};

class BinaryEncoding {
public:
    static constexpr std::string_view c_Magic = "OSTB";
    static constexpr uint8_t c_Version = 1;
    static constexpr uint8_t c_End = 0xFF;
    static constexpr int c_MaxDepth = 64;

    static std::string Encode(const BinaryValue& value);
    // False, with `error` saying why and where, for anything that is not exactly one encoded value.
    static bool Decode(std::string_view bytes, BinaryValue& value, std::string& error);

    // Record fields travel through the JSON binding: objects lose their type names (nested records are
    // named by the field that holds them), integers become Int64 (UInt64 above its range), numbers with a
    // fraction Double.
    static BinaryValue FromJson(const nlohmann::ordered_json& json, std::string typeName = {});
    static nlohmann::json ToJson(const BinaryValue& value);
};

}  // namespace OstrelPackages::Tech
