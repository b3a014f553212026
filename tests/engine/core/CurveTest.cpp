#include "engine/core/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

using Key = Curve::Keyframe;

TEST(CurveTest, HermiteSegmentMatchesHandComputation) {
    // Keys (0, 0) out-slope 1 and (2, 4) in-slope 3: over a span of 2 the Hermite tangents are 2 and 6.
    Curve curve;
    curve.AddKey(0.0f, 0.0f, 0.0f, 1.0f);
    curve.AddKey(2.0f, 4.0f, 3.0f, 0.0f);
    // s = 0.5: h10 = 0.125, h01 = 0.5, h11 = -0.125 -> 0.25 + 2 - 0.75.
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.5f, 1e-6f);
    // s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 -> 0.28125 + 0.625 - 0.28125.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.625f, 1e-6f);
    // Compared exactly, not with a tolerance: at a key's own time the stored value must come back
    // without rounding.
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 4.0f);
}

TEST(CurveTest, TangentsAreSlopesPerUnitOfTime) {
    // A long segment whose out-slope is 1: the curve leaves its first key climbing at 1 per second.
    Curve curve;
    curve.AddKey(0.0f, 0.0f, 0.0f, 1.0f);
    // The span of 10 scales the slope to a Hermite tangent of 10. At t = 0.001, s = 0.0001 and h10
    // is about 0.0001, so the value is about 0.001 and the ratio about 1. Without the scaling the
    // ratio would be about 0.1.
    curve.AddKey(10.0f, 0.0f);
    EXPECT_NEAR(curve.Evaluate(1e-3f) / 1e-3f, 1.0f, 1e-2f);
}

TEST(CurveTest, FactoriesAndEmptyCurves) {
    const Curve line = Curve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    for (float t : {0.0f, 0.5f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 1.0f + 2.0f * t, 1e-5f) << t;
    EXPECT_EQ(line.FirstTime(), 0.0f);
    EXPECT_EQ(line.LastTime(), 2.0f);

    const Curve flat = Curve::Constant(3.5f);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 9.0f}) EXPECT_EQ(flat.Evaluate(t), 3.5f);

    // Equal end times leave no span to divide by. The expected result is a step: 2 before time 1,
    // and 8 from time 1 on.
    const Curve degenerate = Curve::Linear(1.0f, 2.0f, 1.0f, 8.0f);
    EXPECT_EQ(degenerate.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(degenerate.Evaluate(1.0f), 8.0f);

    const Curve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.FirstTime(), 0.0f);
    EXPECT_EQ(empty.LastTime(), 0.0f);

    Curve single;
    // With one key there is no segment, so even steep tangents must have no effect.
    single.AddKey(4.0f, 7.0f, 100.0f, -100.0f);
    for (float t : {-10.0f, 4.0f, 4.5f, 1e6f}) EXPECT_EQ(single.Evaluate(t), 7.0f);
}

TEST(CurveTest, HoldsTheEndValuesOutsideTheKeys) {
    // The slopes of 5 would show any extrapolation: carrying on in a straight line would give 5 at
    // time 0 and 22.5 at time 3.5, instead of the held 10 and 20.
    Curve curve({Key{1.0f, 10.0f, 5.0f, 5.0f}, Key{3.0f, 20.0f, 5.0f, 5.0f}});
    EXPECT_EQ(curve.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(curve.Evaluate(-1e9f), 10.0f);
    EXPECT_EQ(curve.Evaluate(3.5f), 20.0f);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 20.0f);
    // NaN compares false with every time, so it fits no segment; the test fixes the answer as the
    // first key's value.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
}

TEST(CurveTest, KeysAreKeptInTimeOrder) {
    Curve fromList({Key{2.0f, 4.0f}, Key{0.0f, 0.0f}, Key{1.0f, 1.0f}});
    ASSERT_EQ(fromList.Keys().size(), 3u);
    EXPECT_EQ(fromList.Keys()[0].Time, 0.0f);
    EXPECT_EQ(fromList.Keys()[1].Time, 1.0f);
    EXPECT_EQ(fromList.Keys()[2].Time, 2.0f);
    EXPECT_EQ(fromList.Evaluate(1.0f), 1.0f);

    Curve added;
    // AddKey returns the index where the key landed. Time 5 goes into an empty list at 0, time 1
    // goes before it at 0, and time 3 goes between them at 1.
    EXPECT_EQ(added.AddKey(5.0f, 50.0f), 0u);
    EXPECT_EQ(added.AddKey(1.0f, 10.0f), 0u);
    EXPECT_EQ(added.AddKey(3.0f, 30.0f), 1u);
    EXPECT_EQ(added.FirstTime(), 1.0f);
    EXPECT_EQ(added.LastTime(), 5.0f);
    EXPECT_EQ(added.Evaluate(3.0f), 30.0f);
}

TEST(CurveTest, KeysSharingATimeMakeAStep) {
    Curve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 0.0f);
    curve.AddKey(1.0f, 5.0f);  // added later at the same time: wins from that time on
    curve.AddKey(2.0f, 5.0f);
    EXPECT_NEAR(curve.Evaluate(0.999f), 0.0f, 1e-6f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);

    // A step on the first key: the earlier value only to its left.
    Curve startStep({Key{0.0f, 1.0f}, Key{0.0f, 2.0f}, Key{1.0f, 2.0f}});
    EXPECT_EQ(startStep.Evaluate(-0.5f), 1.0f);
    EXPECT_EQ(startStep.Evaluate(0.0f), 2.0f);
}

TEST(CurveTest, InfiniteTangentHoldsTheLeftValue) {
    constexpr float c_Infinity = std::numeric_limits<float>::infinity();
    Curve curve;
    curve.AddKey(0.0f, 1.0f, 0.0f, c_Infinity);
    curve.AddKey(1.0f, 3.0f);
    // The first segment is held by its left key's out-tangent and this one by its right key's
    // in-tangent, so either side is enough and the sign does not matter. Put into the Hermite sum,
    // an infinite tangent would give no finite value.
    curve.AddKey(2.0f, 0.0f, -c_Infinity, 0.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 3.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 0.0f);
}

// Stand-ins for the content reader: one that records field names, one that fills the keys as JSON would.
struct NameRecorder {
    std::vector<std::string> Names;
    template <class T>
    void Field(std::string_view name, T&) {
        Names.emplace_back(name);
    }
};

// Replaces the whole key list through the reference, bypassing AddKey, so any sorting seen
// afterwards has to come from the curve's Visit.
struct KeysLoader {
    std::vector<Key> Loaded;
    void Field(std::string_view name, std::vector<Key>& keys) {
        // A failed ASSERT_EQ returns from Field only, so the keys stay as they were and the
        // calling test runs on.
        ASSERT_EQ(name, "Keys");
        keys = Loaded;
    }
};

TEST(CurveTest, VisitsTheContentFieldsAndSortsWhatItLoads) {
    NameRecorder curveNames;
    Curve curve;
    curve.Visit(curveNames);
    EXPECT_EQ(curveNames.Names, (std::vector<std::string>{"Keys"}));

    NameRecorder keyNames;
    Key key;
    key.Visit(keyNames);
    EXPECT_EQ(keyNames.Names, (std::vector<std::string>{"Time", "Value", "InTangent", "OutTangent"}));

    KeysLoader loader;
    // Out of order on purpose, with one NaN time and one infinite value. Both of those keys must
    // go, leaving times 0 and 1 from the four loaded.
    loader.Loaded = {Key{1.0f, 10.0f}, Key{std::numeric_limits<float>::quiet_NaN(), 3.0f}, Key{0.0f, 0.0f},
                     Key{0.5f, std::numeric_limits<float>::infinity()}};
    curve.Visit(loader);
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0], (Key{0.0f, 0.0f}));
    EXPECT_EQ(curve.Keys()[1], (Key{1.0f, 10.0f}));
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-6f);
}

TEST(CurveTest, NormalizeReportsDroppedKeysAndKeepsEqualTimesInOrder) {
    Curve curve;
    EXPECT_EQ(curve.Normalize(), 0u);
    // The key at infinite time is dropped and time 0 moves to the front, giving values 0, 7, 8.
    // The order of 7 and 8 matters because the later of two keys at one time wins from that time
    // on.
    curve = Curve({Key{1.0f, 7.0f}, Key{std::numeric_limits<float>::infinity(), 0.0f}, Key{1.0f, 8.0f}, Key{0.0f, 0.0f}});
    EXPECT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[1].Value, 7.0f);
    EXPECT_EQ(curve.Keys()[2].Value, 8.0f);
}

}  // namespace
}  // namespace engine
