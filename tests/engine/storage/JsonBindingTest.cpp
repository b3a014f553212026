/*
 * Tests the binding between C++ records and JSON text. A record lists its fields once, in a Visit
 * template, and the same list serves both reading and writing. Reading starts from the record's
 * defaults and overwrites what the text supplies; a wrong value is reported with its path and
 * leaves the default in place. The records defined here cover the value kinds, inheritance, and a
 * reader extended with a type of its own.
 */
#include "engine/storage/JsonBinding.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace engine {
namespace {

// Stored in JSON as its number, so 2 reads as Epic. The one-byte underlying type makes 300 out of
// range.
enum class Rarity : std::uint8_t { Common, Rare, Epic };

struct Reward {
    int Amount = 10;
    Rarity Kind = Rarity::Common;
    bool operator==(const Reward&) const = default;
    template <class V>
    void Visit(V& v) {
        v.Field("Amount", Amount);
        v.Field("Kind", Kind);
    }
};

// Holds one field for each kind of value the tests bind. Many defaults are not zero, so a field
// that was wrongly cleared differs from one left alone. A new field has to be added to Visit as
// well: equality compares it either way, but only Visit gets it read and written.
struct AllKinds {
    bool Flag = false;
    int Int = 1;
    std::int64_t Long = 2;
    std::uint64_t Unsigned = 3;
    std::uint8_t Byte = 4;
    float Single = 0.5f;
    double Double = 0.25;
    std::string Text = "text";
    Rarity Kind = Rarity::Common;
    std::vector<int> Ints{1, 2};
    std::vector<double> Doubles;
    std::vector<Reward> Rewards;
    std::map<std::string, int> Counts;
    std::optional<int> Maybe = 9;
    Vector2 Size{1, 2};
    Vector3 Offset{0, 1, 0};
    Vector4 Plane{0, 0, 0, 0};
    Quaternion Rotation{1, 0, 0, 0};
    Color Tint = Color::White();
    Reward Nested;
    bool operator==(const AllKinds&) const = default;

    template <class V>
    void Visit(V& v) {
        v.Field("Flag", Flag);
        v.Field("Int", Int);
        v.Field("Long", Long);
        v.Field("Unsigned", Unsigned);
        v.Field("Byte", Byte);
        v.Field("Single", Single);
        v.Field("Double", Double);
        v.Field("Text", Text);
        v.Field("Kind", Kind);
        v.Field("Ints", Ints);
        v.Field("Doubles", Doubles);
        v.Field("Rewards", Rewards);
        v.Field("Counts", Counts);
        v.Field("Maybe", Maybe);
        v.Field("Size", Size);
        v.Field("Offset", Offset);
        v.Field("Plane", Plane);
        v.Field("Rotation", Rotation);
        v.Field("Tint", Tint);
        v.Field("Nested", Nested);
    }
};

TEST(JsonBinding, ReadsEveryValueKind) {
    AllKinds record;
    JsonErrors errors;
    // The numbers sit at the edges of their types. 18446744073709551615 is 2^64 - 1, which a
    // double would round to 2^64, so integers must not pass through floating point. Unknown keys,
    // at the top and inside Nested, are skipped without an error.
    ASSERT_TRUE(ParseRecord(R"({
        "Flag": true, "Int": -7, "Long": -9223372036854775808, "Unsigned": 18446744073709551615, "Byte": 255,
        "Single": 3, "Double": 1.7976931348623157e308, "Text": "ünï\"code", "Kind": 2,
        "Ints": [], "Doubles": [0.1, -2, 5e-324], "Rewards": [{"Amount": 1}, {"Kind": 1}],
        "Counts": {"oak": 2, "pine": 3}, "Maybe": null,
        "Size": [3, 4], "Offset": {"x": 1, "y": 2, "z": 3}, "Plane": [1, 2, 3, 4], "Rotation": [0, 0, 0.5, 0.75],
        "Tint": {"r": 0.5, "g": 0.25, "b": 0}, "Nested": {"Amount": 42, "Unknown": [1, 2]},
        "NotAField": {"deep": true}
    })",
                            record, &errors, "AllKinds"));
    EXPECT_TRUE(errors.empty());

    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.Int, -7);
    EXPECT_EQ(record.Long, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(record.Unsigned, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(record.Byte, 255);
    EXPECT_EQ(record.Single, 3.0f) << "an integer is a number";
    EXPECT_EQ(record.Double, std::numeric_limits<double>::max());
    EXPECT_EQ(record.Text, "ünï\"code");
    EXPECT_EQ(record.Kind, Rarity::Epic);
    EXPECT_TRUE(record.Ints.empty());
    EXPECT_EQ(record.Doubles, (std::vector<double>{0.1, -2.0, std::numeric_limits<double>::denorm_min()}));
    EXPECT_EQ(record.Rewards, (std::vector<Reward>{{1, Rarity::Common}, {10, Rarity::Rare}}))
        << "missing members of list elements keep their defaults";
    EXPECT_EQ(record.Counts, (std::map<std::string, int>{{"oak", 2}, {"pine", 3}}));
    // null is a value for an optional: it clears the default 9 and does not count as missing.
    EXPECT_EQ(record.Maybe, std::nullopt);
    EXPECT_EQ(record.Size, Vector2(3, 4));
    // Size came as an array and Offset as an object with x, y and z; both forms are accepted.
    EXPECT_EQ(record.Offset, Vector3(1, 2, 3));
    EXPECT_EQ(record.Plane, Vector4(1, 2, 3, 4));
    // The array order is x, y, z, w, so [0, 0, 0.5, 0.75] puts 0.75 in w. Checking the members by
    // name pins that order.
    EXPECT_EQ(record.Rotation.x, 0.0f);
    EXPECT_EQ(record.Rotation.z, 0.5f);
    EXPECT_EQ(record.Rotation.w, 0.75f);
    EXPECT_EQ(record.Tint, Color(0.5f, 0.25f, 0.0f, 1.0f)) << "alpha defaults to opaque";
    EXPECT_EQ(record.Nested, (Reward{42, Rarity::Common}));
}

TEST(JsonBinding, MissingMembersKeepDefaults) {
    AllKinds record;
    ASSERT_TRUE(ParseRecord("{}", record));
    EXPECT_EQ(record, AllKinds{});
}

TEST(JsonBinding, RoundTripIsExact) {
    AllKinds record;
    record.Flag = true;
    record.Int = std::numeric_limits<int>::min();
    // 9007199254740993; a double would turn it into 9007199254740992.
    record.Long = (std::int64_t(1) << 53) + 1;  // not representable as a double
    record.Unsigned = std::numeric_limits<std::uint64_t>::max() - 1;
    record.Single = 0.1f;
    // The sum is 0.30000000000000004, which needs 17 digits to come back as the same double.
    record.Double = 0.1 + 0.2;
    record.Kind = Rarity::Rare;
    record.Doubles = {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), -0.0, 1e-300};
    record.Rewards = {{5, Rarity::Epic}};
    record.Counts = {{"a", -1}};
    record.Maybe = std::nullopt;
    record.Rotation = Quaternion(0.5f, 0.1f, 0.2f, 0.3f);
    record.Tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
    record.Nested.Amount = -3;

    for (const JsonStyle style : {JsonStyle::Compact, JsonStyle::Pretty}) {
        AllKinds read;
        // If an empty optional were left out of the text, this 4 would survive the read and the
        // comparison would fail.
        read.Maybe = 4;
        ASSERT_TRUE(ParseRecord(RecordToText(record, style), read));
        EXPECT_EQ(read, record);
        // Equality treats -0.0 and 0.0 as the same, so the sign needs its own check.
        EXPECT_TRUE(std::signbit(read.Doubles[2]));
    }
}

TEST(JsonBinding, RandomDoublesAndFloatsRoundTripThroughText) {
    std::mt19937_64 random(1234);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not random values, spread the samples over all exponents, subnormals
        // included. The low half of the same bits serves as the float. The fixed seed makes a
        // failure repeatable.
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float f;
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        // Infinities and NaNs have no JSON number and cannot round-trip. About 1 double in 2048
        // and 1 float in 256 are such patterns, so nearly all rounds still run.
        if (!std::isfinite(d) || !std::isfinite(f)) continue;

        std::vector<double> doubles;
        ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(std::vector<double>{d}).dump()), doubles));
        ASSERT_EQ(doubles.at(0), d);
        float single = 0;
        ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(f).dump()), single));
        ASSERT_EQ(single, f);
    }
    // Widened to a double first, the text would be 0.10000000149011612.
    EXPECT_EQ(ToJson(0.1f).dump(), "0.1") << "floats are written in their shortest form";
    // Floats whose shortest decimal, read as a double, rounds to a neighbouring float.
    for (const std::uint32_t bits : {0x15ae43fdu, 0x95ae43fdu}) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        float single = 0;
        ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(f).dump()), single));
        EXPECT_EQ(single, f);
    }
}

// Each row holds one mistake, the path it must be reported under and part of the message. Several
// numbers are just past a limit: 256 for a byte, 9223372036854775808 (2^63) for a signed 64-bit
// integer. An error in an element adds its index or key to the path, while text that does not
// parse is reported at the root name.
TEST(JsonBinding, WrongValuesKeepTheDefaultAndNameTheField) {
    const struct {
        const char* Json;
        const char* Path;
        const char* Message;
    } cases[] = {
        {R"({"Flag": 1})", "Cfg.Flag", "expected true or false"},
        {R"({"Int": "3"})", "Cfg.Int", "expected integer"},
        {R"({"Int": 2.5})", "Cfg.Int", "expected integer"},
        {R"({"Int": 3000000000})", "Cfg.Int", "out of range"},
        {R"({"Int": 1e30})", "Cfg.Int", "out of range"},
        {R"({"Long": 9223372036854775808})", "Cfg.Long", "out of range"},
        {R"({"Unsigned": -1})", "Cfg.Unsigned", "out of range"},
        {R"({"Byte": 256})", "Cfg.Byte", "256 is out of range 0..255"},
        {R"({"Single": 1e39})", "Cfg.Single", "out of the float range"},
        {R"({"Single": null})", "Cfg.Single", "expected number"},
        {R"({"Double": "1.0"})", "Cfg.Double", "expected number"},
        {R"({"Text": 5})", "Cfg.Text", "expected string"},
        {R"({"Kind": 300})", "Cfg.Kind", "out of range"},
        {R"({"Ints": {"0": 1}})", "Cfg.Ints", "expected array"},
        {R"({"Ints": [1, "two", 3]})", "Cfg.Ints[1]", "expected integer"},
        {R"({"Rewards": [{}, 5]})", "Cfg.Rewards[1]", "expected object"},
        {R"({"Counts": {"oak": true}})", "Cfg.Counts.oak", "expected integer"},
        {R"({"Maybe": "x"})", "Cfg.Maybe", "expected integer"},
        {R"({"Offset": [1, 2]})", "Cfg.Offset", "expected [x, y, z]"},
        {R"({"Offset": {"x": 1, "y": 2}})", "Cfg.Offset", "expected [x, y, z]"},
        {R"({"Offset": [1, 2, "z"]})", "Cfg.Offset[2]", "expected number"},
        {R"({"Tint": [1, 1]})", "Cfg.Tint", "expected [r, g, b, a]"},
        {R"({"Tint": "red"})", "Cfg.Tint", "expected [r, g, b, a]"},
        {R"({"Nested": {"Amount": false}})", "Cfg.Nested.Amount", "expected integer"},
        {R"({"Nested": []})", "Cfg.Nested", "expected object"},
        {R"([1, 2])", "Cfg", "expected object"},
        {R"({"Int": 1,)", "Cfg", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Json);
        AllKinds record;
        JsonErrors errors;
        LogCapture capture;
        EXPECT_FALSE(ParseRecord(c.Json, record, &errors, "Cfg"));
        // Containers are taken whole or not at all: for [1, "two", 3] the 1 that was already read
        // is dropped and Ints stays {1, 2}. Likewise an Offset with a bad third component keeps
        // all three defaults.
        EXPECT_EQ(record, AllKinds{}) << "every field keeps its default";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Path, c.Path);
        EXPECT_NE(errors[0].Message.find(c.Message), std::string::npos) << errors[0].Message;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, std::string(c.Path) + ": "));
    }
}

TEST(JsonBinding, OneBadFieldDoesNotStopTheOthers) {
    AllKinds record;
    JsonErrors errors;
    // The result is false although Text and Kind were read: it means that something went wrong,
    // not that the record is unusable.
    EXPECT_FALSE(ParseRecord(R"({"Int": "x", "Text": "read", "Nested": {"Amount": "y", "Kind": 1}})", record,
                             &errors, "GeneralConfig"));
    EXPECT_EQ(record.Int, 1);
    EXPECT_EQ(record.Text, "read");
    EXPECT_EQ(record.Nested, (Reward{10, Rarity::Rare}));
    EXPECT_EQ(errors, (JsonErrors{{"GeneralConfig.Int", "expected integer"},
                                  {"GeneralConfig.Nested.Amount", "expected integer"}}));
}

TEST(JsonBinding, IntegralFloatsAreAcceptedForIntegers) {
    std::int64_t value = 0;
    EXPECT_TRUE(FromJson(nlohmann::json::parse("3.0"), value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(FromJson(nlohmann::json::parse("-9.223372036854775808e18"), value));
    EXPECT_EQ(value, std::numeric_limits<std::int64_t>::min());
    // The largest 64-bit integer is 2^63 - 1, which becomes 2^63 when converted to a double. A
    // range check written as "value <= double(max)" would therefore let this number through. The
    // lower limit, -2^63, is exact and accepted above.
    EXPECT_FALSE(FromJson(nlohmann::json::parse("9.223372036854775808e18"), value)) << "2^63 does not fit";
}

struct Base {
    int Id = 0;
    template <class V>
    void Visit(V& v) {
        v.Field("id", Id);
    }
};

// Its Visit hides the one in Base, so it has to call it explicitly or "id" would be lost. Zeta
// stands before Alpha so that output sorted by name, as a default nlohmann::json object gives,
// would fail the test.
struct Derived : Base {
    std::string Name;
    float Zeta = 1;
    float Alpha = 2;
    template <class V>
    void Visit(V& v) {
        Base::Visit(v);
        v.Field("name", Name);
        v.Field("zeta", Zeta);
        v.Field("alpha", Alpha);
    }
};

TEST(JsonBinding, OutputKeepsDeclarationOrderBaseFirst) {
    Derived record;
    record.Id = 7;
    record.Name = "oak";
    EXPECT_EQ(RecordToText(record), R"({"id":7,"name":"oak","zeta":1.0,"alpha":2.0})");
    EXPECT_EQ(RecordToText(record, JsonStyle::Pretty),
              "{\n    \"id\": 7,\n    \"name\": \"oak\",\n    \"zeta\": 1.0,\n    \"alpha\": 2.0\n}");
}

TEST(JsonBinding, NonFiniteNumbersAreWrittenAsNullAndReadBackAsTheDefault) {
    std::vector<double> values{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    EXPECT_EQ(ToJson(values).dump(), "[null,null]");
    float single = 5;
    // For a plain number null is an error, unlike for an optional. The value already there stays.
    EXPECT_FALSE(FromJson(nlohmann::json(nullptr), single));
    EXPECT_EQ(single, 5);
}

// Another visitor (as the content system writes for its references) sees its own type at any depth, while
// every other kind still goes through the shared traits.
struct NodeRef {
    std::string Path;
    bool operator==(const NodeRef&) const = default;
};

struct Slot {
    int Count = 0;
    NodeRef Target;
    template <class V>
    void Visit(V& v) {
        v.Field("Count", Count);
        v.Field("Target", Target);
    }
};

struct Layout {
    std::vector<Slot> Slots;
    std::optional<NodeRef> Root;
    template <class V>
    void Visit(V& v) {
        v.Field("Slots", Slots);
        v.Field("Root", Root);
    }
};

// The base class is given this type as its template argument, so its handling of lists, optionals
// and records can call back into the overload below. Declaring a ReadValue here hides the
// inherited ones; the using line brings them back, and the test's first call, with a Layout, needs
// it.
class RefReader : public BasicJsonReader<RefReader> {
public:
    using BasicJsonReader::BasicJsonReader;
    using BasicJsonReader::ReadValue;
    bool ReadValue(const nlohmann::json& json, NodeRef& value) {
        // get_ref throws on any other type, so the string check has to come first. Value is not
        // touched on failure.
        if (!json.is_string() || json.get_ref<const std::string&>().empty()) return Fail("expected a node path");
        // The prefix shows that this overload, and not the shared code, read the value.
        value.Path = "resolved:" + json.get<std::string>();
        return true;
    }
};

TEST(JsonBinding, DerivedReaderHandlesItsOwnTypesAtAnyDepth) {
    Layout layout;
    JsonErrors errors;
    RefReader reader(&errors, "Layout");
    reader.ReadValue(nlohmann::json::parse(R"({"Slots": [{"Count": 2, "Target": "a/b"}, {"Target": 3}],
                                               "Root": "c"})"),
                     layout);
    ASSERT_EQ(layout.Slots.size(), 2u);
    EXPECT_EQ(layout.Slots[0].Count, 2);
    EXPECT_EQ(layout.Slots[0].Target, NodeRef{"resolved:a/b"});
    // A bad field inside a record does not discard the list that holds it: both slots are kept.
    // This differs from an element of the wrong kind, which makes the whole list keep its default.
    EXPECT_EQ(layout.Slots[1].Target, NodeRef{}) << "the bad field alone keeps its default";
    EXPECT_EQ(layout.Root, NodeRef{"resolved:c"});
    EXPECT_EQ(errors, (JsonErrors{{"Layout.Slots[1].Target", "expected a node path"}}));
}

}  // namespace
}  // namespace engine
