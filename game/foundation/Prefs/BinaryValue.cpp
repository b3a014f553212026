/*
 * Implements a tagged value, its binary form and its conversion to and from JSON. Encode writes a
 * magic text, a version, one value and an end mark; Decode runs a Reader over the same layout. Put
 * and Reader::Value mirror each other, so a change to the layout of one needs the same change in
 * the other. Records enter through FromJson, which turns their fields into nested values, and
 * leave through ToJson.
 */
#include "game/foundation/Prefs/BinaryValue.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <limits>

namespace OstrelPackages::Tech {

BinaryValue BinaryValue::Bool(bool value) {
    BinaryValue v;
    v.m_Kind = Kind::Bool;
    v.m_Int = value ? 1 : 0;
    return v;
}

BinaryValue BinaryValue::Int32(int32_t value) {
    BinaryValue v;
    v.m_Kind = Kind::Int32;
    v.m_Int = value;
    return v;
}

BinaryValue BinaryValue::Int64(int64_t value) {
    BinaryValue v;
    v.m_Kind = Kind::Int64;
    v.m_Int = value;
    return v;
}

// Shares the signed m_Int and keeps the bits: 18446744073709551615 is stored as -1, and the kind
// tells how to read it.
BinaryValue BinaryValue::UInt64(uint64_t value) {
    BinaryValue v;
    v.m_Kind = Kind::UInt64;
    v.m_Int = static_cast<int64_t>(value);
    return v;
}

// Widening to the 64-bit m_Real loses nothing, since a double can represent any float value
// exactly.
BinaryValue BinaryValue::Float(float value) {
    BinaryValue v;
    v.m_Kind = Kind::Float;
    v.m_Real = value;
    return v;
}

BinaryValue BinaryValue::Double(double value) {
    BinaryValue v;
    v.m_Kind = Kind::Double;
    v.m_Real = value;
    return v;
}

BinaryValue BinaryValue::String(std::string value) {
    BinaryValue v;
    v.m_Kind = Kind::String;
    v.m_Text = std::move(value);
    return v;
}

BinaryValue BinaryValue::List(std::vector<BinaryValue> items) {
    BinaryValue v;
    v.m_Kind = Kind::List;
    v.m_Items = std::move(items);
    return v;
}

// The type name takes the m_Text slot that strings use for their content. The object starts
// without fields; AddField supplies them.
BinaryValue BinaryValue::Object(std::string typeName) {
    BinaryValue v;
    v.m_Kind = Kind::Object;
    v.m_Text = std::move(typeName);
    return v;
}

// Names and values are parallel lists: entry i of one belongs to entry i of the other, so they
// must grow together. Duplicate names are not checked here.
void BinaryValue::AddField(std::string name, BinaryValue value) {
    m_Names.push_back(std::move(name));
    m_Items.push_back(std::move(value));
}

// Scans in insertion order and returns the first match. The pointer goes into m_Items, so a later
// AddField can invalidate it.
const BinaryValue* BinaryValue::FindField(std::string_view name) const {
    for (size_t i = 0; i < m_Names.size(); ++i)
        if (m_Names[i] == name) return &m_Items[i];
    return nullptr;
}

// Kinds must match before contents are compared, so Int32 5 and Int64 5 differ. Lists and objects
// compare their items recursively.
bool BinaryValue::operator==(const BinaryValue& other) const {
    if (m_Kind != other.m_Kind) return false;
    switch (m_Kind) {
        case Kind::Null:
            return true;
        case Kind::Bool:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::UInt64:
            return m_Int == other.m_Int;
        // Bit patterns, so that a NaN read back equals the NaN written.
        case Kind::Float:
            // Comparing bits also makes 0.0 and -0.0 unequal.
            return std::bit_cast<uint32_t>(AsFloat()) == std::bit_cast<uint32_t>(other.AsFloat());
        case Kind::Double:
            return std::bit_cast<uint64_t>(m_Real) == std::bit_cast<uint64_t>(other.m_Real);
        case Kind::String:
            return m_Text == other.m_Text;
        case Kind::List:
            return m_Items == other.m_Items;
        case Kind::Object:
            // Order counts: the same fields added in another order make a different object.
            return m_Text == other.m_Text && m_Names == other.m_Names && m_Items == other.m_Items;
    }
    return false;
}

namespace {

// Little-endian, whatever the machine.
void PutU32(std::string& out, uint32_t v) {
    // Lowest byte first: 258, which is 0x0102, becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The length in bytes comes first, so the text needs no terminator and may contain zero bytes.
// "Hi" becomes 02 00 00 00 48 69.
void PutText(std::string& out, const std::string& text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// Writes the kind as a one-byte tag, then the payload. The tag is the enumerator's own number, so
// renumbering Kind would change the meaning of files already saved.
void Put(std::string& out, const BinaryValue& value) {
    using Kind = BinaryValue::Kind;
    out.push_back(static_cast<char>(value.GetKind()));
    switch (value.GetKind()) {
        case Kind::Null:
            break;
        case Kind::Bool:
            out.push_back(value.AsBool() ? 1 : 0);
            break;
        case Kind::Int32:
            // The unsigned cast keeps the two's complement bits: -1 is written as FF FF FF FF and
            // the reader casts it back.
            PutU32(out, static_cast<uint32_t>(value.AsInt32()));
            break;
        case Kind::Int64:
            PutU64(out, static_cast<uint64_t>(value.AsInt64()));
            break;
        case Kind::UInt64:
            PutU64(out, value.AsUInt64());
            break;
        case Kind::Float:
            // Writes the bit pattern and not a number as text, so NaN and -0.0 survive the round
            // trip.
            PutU32(out, std::bit_cast<uint32_t>(value.AsFloat()));
            break;
        case Kind::Double:
            PutU64(out, std::bit_cast<uint64_t>(value.AsDouble()));
            break;
        case Kind::String:
            PutText(out, value.Text());
            break;
        case Kind::List:
            PutU32(out, static_cast<uint32_t>(value.Items().size()));
            // Each item carries its own tag, so one list can mix kinds.
            for (const BinaryValue& item : value.Items()) Put(out, item);
            break;
        case Kind::Object:
            // Layout: type name, field count, then a name and a value for each field. An object of
            // type "A" without fields is its tag, 01 00 00 00 41 and 00 00 00 00.
            PutText(out, value.Text());
            PutU32(out, static_cast<uint32_t>(value.Items().size()));
            for (size_t i = 0; i < value.Items().size(); ++i) {
                PutText(out, value.FieldNames()[i]);
                Put(out, value.Items()[i]);
            }
            break;
    }
}

// Walks the bytes with one cursor. A method that fails has set m_Error and returns false, and its
// callers return false at once, so the first message is the one kept. It owns neither the bytes
// nor the error string; both must outlive it.
class Reader {
public:
    Reader(std::string_view bytes, std::string& error) : m_Bytes(bytes), m_Error(error) {}

    bool Header() {
        // substr shortens its result when the input is shorter than the magic, so an empty file
        // fails the comparison here and does not throw.
        if (m_Bytes.substr(0, BinaryEncoding::c_Magic.size()) != BinaryEncoding::c_Magic)
            return Fail("not a binary save (bad header)");
        m_Pos = BinaryEncoding::c_Magic.size();
        uint8_t version = 0;
        if (!Byte(version)) return false;
        if (version != BinaryEncoding::c_Version) return Fail(fmt::format("unknown version {}", version));
        return true;
    }

    // Checks both for a cut and for an excess: the mark must be there, and it must be the last
    // byte.
    bool End() {
        uint8_t end = 0;
        if (!Byte(end)) return false;
        if (end != BinaryEncoding::c_End) return Fail(fmt::format("expected the end mark at byte {}", m_Pos - 1));
        if (m_Pos != m_Bytes.size()) return Fail(fmt::format("{} stray bytes after the value", m_Bytes.size() - m_Pos));
        return true;
    }

    // Reads one value, calling itself for nested ones. The root has depth 0 and children one more;
    // depth c_MaxDepth is still accepted. The limit bounds how much stack a damaged file can use.
    // On failure out is left as it was.
    bool Value(BinaryValue& out, int depth) {
        using Kind = BinaryValue::Kind;
        if (depth > BinaryEncoding::c_MaxDepth) return Fail("values nested too deep");
        // Kept for the last line, so that the message gives the tag's own position after the
        // cursor has moved on.
        const size_t at = m_Pos;
        uint8_t tag = 0;
        if (!Byte(tag)) return false;
        switch (static_cast<Kind>(tag)) {
            case Kind::Null:
                out = BinaryValue();
                return true;
            case Kind::Bool: {
                uint8_t b = 0;
                if (!Byte(b)) return false;
                // Accepts only the two bytes Put writes; other values point to damaged data and
                // are not read as true.
                if (b > 1) return Fail(fmt::format("bad boolean {} at byte {}", b, m_Pos - 1));
                out = BinaryValue::Bool(b == 1);
                return true;
            }
            case Kind::Int32: {
                uint32_t v = 0;
                if (!U32(v)) return false;
                out = BinaryValue::Int32(static_cast<int32_t>(v));
                return true;
            }
            case Kind::Int64: {
                uint64_t v = 0;
                if (!U64(v)) return false;
                out = BinaryValue::Int64(static_cast<int64_t>(v));
                return true;
            }
            case Kind::UInt64: {
                uint64_t v = 0;
                if (!U64(v)) return false;
                out = BinaryValue::UInt64(v);
                return true;
            }
            case Kind::Float: {
                uint32_t v = 0;
                if (!U32(v)) return false;
                out = BinaryValue::Float(std::bit_cast<float>(v));
                return true;
            }
            case Kind::Double: {
                uint64_t v = 0;
                if (!U64(v)) return false;
                out = BinaryValue::Double(std::bit_cast<double>(v));
                return true;
            }
            case Kind::String: {
                std::string text;
                if (!Text(text)) return false;
                out = BinaryValue::String(std::move(text));
                return true;
            }
            case Kind::List: {
                uint32_t count = 0;
                // The list grows item by item and nothing is reserved from the count, which comes
                // from the file.
                if (!Count(count)) return false;
                std::vector<BinaryValue> items;
                for (uint32_t i = 0; i < count; ++i) {
                    BinaryValue item;
                    if (!Value(item, depth + 1)) return false;
                    items.push_back(std::move(item));
                }
                out = BinaryValue::List(std::move(items));
                return true;
            }
            case Kind::Object: {
                std::string type;
                uint32_t count = 0;
                if (!Text(type) || !Count(count)) return false;
                BinaryValue object = BinaryValue::Object(std::move(type));
                for (uint32_t i = 0; i < count; ++i) {
                    std::string name;
                    BinaryValue field;
                    if (!Text(name)) return false;
                    // FindField would return the first of two equal names while ToJson would keep
                    // the last, so such an object has no single meaning and is refused.
                    if (object.FindField(name)) return Fail(fmt::format("field '{}' twice at byte {}", name, m_Pos));
                    if (!Value(field, depth + 1)) return false;
                    object.AddField(std::move(name), std::move(field));
                }
                out = std::move(object);
                return true;
            }
        }
        // Reached when the byte matches no kind above. The tag prints as two hex digits: 10
        // appears as 0x0a.
        return Fail(fmt::format("unknown value tag {:#04x} at byte {}", tag, at));
    }

private:
    // Returns false in each case, so a caller can report and leave in one statement.
    bool Fail(std::string message) {
        m_Error = std::move(message);
        return false;
    }
    // Subtracts because m_Pos + n could wrap for a large n; m_Pos never passes the size, so the
    // difference cannot. With 10 bytes, the cursor at 8 and n of 4, only 2 are left and the read
    // fails.
    bool Need(size_t n) {
        if (m_Bytes.size() - m_Pos >= n) return true;
        return Fail(fmt::format("data ends early at byte {}", m_Bytes.size()));
    }
    bool Byte(uint8_t& out) {
        if (!Need(1)) return false;
        out = static_cast<uint8_t>(m_Bytes[m_Pos++]);
        return true;
    }
    bool U32(uint32_t& out) {
        if (!Need(4)) return false;
        out = 0;
        // The inner cast matters where char is signed: without it a byte of FF would extend to
        // FFFFFFFF and spill into the higher bytes.
        for (int i = 0; i < 4; ++i) out |= static_cast<uint32_t>(static_cast<uint8_t>(m_Bytes[m_Pos++])) << (8 * i);
        return true;
    }
    bool U64(uint64_t& out) {
        if (!Need(8)) return false;
        out = 0;
        // Widened to 64 bits before the shift, which goes up to 56 and would be undefined on a
        // 32-bit type.
        for (int i = 0; i < 8; ++i) out |= static_cast<uint64_t>(static_cast<uint8_t>(m_Bytes[m_Pos++])) << (8 * i);
        return true;
    }
    bool Text(std::string& out) {
        uint32_t size = 0;
        // The length is checked against the remaining data before the copy: a length of 1000 with
        // 3 bytes left fails without allocating the text.
        if (!U32(size) || !Need(size)) return false;
        out.assign(m_Bytes.substr(m_Pos, size));
        m_Pos += size;
        return true;
    }
    // Every element takes at least one byte, so a count above what is left is a lie: refuse it before
    // allocating anything.
    bool Count(uint32_t& out) {
        if (!U32(out)) return false;
        // This is only a lower bound; a count that passes can still run out of data while its
        // elements are read.
        if (out > m_Bytes.size() - m_Pos) return Fail(fmt::format("count {} exceeds the data at byte {}", out, m_Pos));
        return true;
    }

    std::string_view m_Bytes;
    std::string& m_Error;
    // Index of the next unread byte. It moves only after a check that the bytes exist, which keeps
    // it within the size.
    size_t m_Pos = 0;
};

}  // namespace

// An Int32 of 7 gives the magic, the version byte, the tag, 07 00 00 00 and the end mark.
std::string BinaryEncoding::Encode(const BinaryValue& value) {
    std::string out(c_Magic);
    out.push_back(static_cast<char>(c_Version));
    Put(out, value);
    out.push_back(static_cast<char>(c_End));
    return out;
}

bool BinaryEncoding::Decode(std::string_view bytes, BinaryValue& value, std::string& error) {
    Reader reader(bytes, error);
    BinaryValue decoded;
    // The three calls share the cursor and must run in this order; the first failure stops the
    // rest.
    if (!reader.Header() || !reader.Value(decoded, 0) || !reader.End()) return false;
    // Moved out only after the end mark has been verified, so a failed decode leaves the caller's
    // value unchanged.
    value = std::move(decoded);
    return true;
}

// The type name goes to the outermost object only; nested calls use the default name. For JSON
// that is not an object, the name is unused.
BinaryValue BinaryEncoding::FromJson(const nlohmann::ordered_json& json, std::string typeName) {
    switch (json.type()) {
        case nlohmann::json::value_t::boolean:
            return BinaryValue::Bool(json.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return BinaryValue::Int64(json.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            const uint64_t v = json.get<uint64_t>();
            // An integer that fits becomes Int64 whichever signedness JSON gave it, so the same
            // number has one kind. 5 becomes Int64; 9223372036854775808, one above the limit,
            // becomes UInt64.
            if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return BinaryValue::Int64(static_cast<int64_t>(v));
            return BinaryValue::UInt64(v);
        }
        case nlohmann::json::value_t::number_float:
            return BinaryValue::Double(json.get<double>());
        case nlohmann::json::value_t::string:
            return BinaryValue::String(json.get<std::string>());
        case nlohmann::json::value_t::array: {
            std::vector<BinaryValue> items;
            items.reserve(json.size());
            for (const auto& item : json) items.push_back(FromJson(item));
            return BinaryValue::List(std::move(items));
        }
        case nlohmann::json::value_t::object: {
            BinaryValue object = BinaryValue::Object(std::move(typeName));
            // ordered_json iterates in insertion order, so the fields keep the order in which they
            // were added.
            for (const auto& [name, item] : json.items()) object.AddField(name, FromJson(item));
            return object;
        }
        // JSON null ends here and becomes the Null kind.
        default:
            return BinaryValue();
    }
}

// The type name is not carried into the JSON, so a caller that needs to check it must do so on the
// value first, as BinaryPrefs does in Lookup.
nlohmann::json BinaryEncoding::ToJson(const BinaryValue& value) {
    using Kind = BinaryValue::Kind;
    switch (value.GetKind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Bool:
            return value.AsBool();
        case Kind::Int32:
            return value.AsInt32();
        case Kind::Int64:
            return value.AsInt64();
        case Kind::UInt64:
            return value.AsUInt64();
        case Kind::Float:
            return static_cast<double>(value.AsFloat());
        case Kind::Double:
            return value.AsDouble();
        case Kind::String:
            return value.Text();
        case Kind::List: {
            // Starts as an explicit array, so an empty list gives [] and not null; the object case
            // below does the same for {}.
            nlohmann::json array = nlohmann::json::array();
            for (const BinaryValue& item : value.Items()) array.push_back(ToJson(item));
            return array;
        }
        case Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            // The plain json type sorts its keys, so the field order of the value is not kept
            // here.
            for (size_t i = 0; i < value.Items().size(); ++i) object[value.FieldNames()[i]] = ToJson(value.Items()[i]);
            return object;
        }
    }
    return nullptr;
}

}  // namespace OstrelPackages::Tech
