/*
 * Checks the binary encoding of BinaryValue trees and their conversion from and to JSON. Sample
 * builds one nested value that the first two tests encode: one decodes it again and compares both
 * value and bytes, the other damages such bytes or writes bad ones by hand and expects Decode to
 * refuse them. Decode answers through its bool result, the output value and an error text. The
 * JSON test works on values alone and needs no bytes.
 */
#include "game/foundation/Prefs/BinaryValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using OstrelPackages::Tech::BinaryEncoding;
using OstrelPackages::Tech::BinaryValue;

BinaryValue Sample() {
    BinaryValue record = BinaryValue::Object("Tests.ItemProgress");
    record.AddField("id", BinaryValue::Int64(-7));
    record.AddField("big", BinaryValue::UInt64(std::numeric_limits<uint64_t>::max()));
    // NaN is unequal to itself and -0.0 equals 0.0 under ordinary comparison, so this field and
    // the next show whether equality and encoding keep to the bits.
    record.AddField("ratio", BinaryValue::Float(std::nanf("")));
    record.AddField("when", BinaryValue::Double(-0.0));
    // The length of 3 keeps the zero byte in the middle; from the bare literal the string would
    // end after "a".
    record.AddField("name", BinaryValue::String(std::string("a\0b", 3)));
    record.AddField("flags", BinaryValue::List({BinaryValue::Bool(true), BinaryValue(), BinaryValue::Int32(-1)}));
    BinaryValue list = BinaryValue::Object("DataList");
    list.AddField("data", BinaryValue::List({record, record}));
    return list;
}

TEST(BinaryEncoding, RoundTripsEveryKindBitForBit) {
    const BinaryValue value = Sample();
    const std::string bytes = BinaryEncoding::Encode(value);
    EXPECT_EQ(bytes.substr(0, 5), std::string("OSTB\x01"));
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), BinaryEncoding::c_End);
    BinaryValue decoded;
    std::string error;
    ASSERT_TRUE(BinaryEncoding::Decode(bytes, decoded, error)) << error;
    EXPECT_EQ(decoded, value);
    EXPECT_EQ(BinaryEncoding::Encode(decoded), bytes);
}

TEST(BinaryEncoding, RefusesAnythingButOneWellFormedValue) {
    const std::string good = BinaryEncoding::Encode(Sample());
    std::string hugeCount = BinaryEncoding::Encode(BinaryValue::List());
    // The count follows five header bytes and a one-byte list tag, hence offset 6. It is
    // little-endian, so these four bytes read as 0x7fffffff.
    hugeCount.replace(6, 4, std::string("\xff\xff\xff\x7f", 4));  // a list "of two billion" in a few bytes
    std::string deep = "OSTB\x01";
    // Each group of five bytes is a list tag and a count of one, so every round opens another list
    // inside the last.
    for (int i = 0; i < 100; ++i) deep += std::string("\x08\x01\x00\x00\x00", 5);
    std::string duplicate = BinaryEncoding::Encode([] {
        BinaryValue o = BinaryValue::Object("T");
        o.AddField("x", BinaryValue::Int32(1));
        o.AddField("x", BinaryValue::Int32(2));
        return o;
    }());
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"another format", "{\"data\": []}"},
        {"unknown version", std::string("OSTB\x02\x00\xff", 7)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no end mark", good.substr(0, good.size() - 1)},
        {"stray bytes", good + "x"},
        {"unknown tag", std::string("OSTB\x01\x42\xff", 7)},
        {"bad boolean", std::string("OSTB\x01\x01\x02\xff", 8)},
        {"count beyond the data", hugeCount},
        {"nested too deep", deep},
        {"field twice", duplicate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BinaryValue value = BinaryValue::Int32(42);
        std::string error;
        EXPECT_FALSE(BinaryEncoding::Decode(c.Bytes, value, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(value, BinaryValue::Int32(42)) << "the output is untouched";
    }
}

TEST(BinaryEncoding, RecordFieldsTravelThroughJson) {
    nlohmann::ordered_json json = {
        {"id", 3}, {"name", "Gem"}, {"ratio", 0.5}, {"tags", {1, 2}}, {"nested", {{"on", true}}}};
    const BinaryValue value = BinaryEncoding::FromJson(json, "Tests.ItemConfig");
    EXPECT_EQ(value.Text(), "Tests.ItemConfig");
    EXPECT_TRUE(value.FindField("id")->Is(BinaryValue::Kind::Int64));
    EXPECT_TRUE(value.FindField("ratio")->Is(BinaryValue::Kind::Double));
    // Parsing the dump gives a plain json, whose objects compare without regard to insertion
    // order. The type name given to FromJson is not part of the expected JSON.
    EXPECT_EQ(BinaryEncoding::ToJson(value), nlohmann::json::parse(json.dump()));
}

}  // namespace
