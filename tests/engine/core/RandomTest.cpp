/*
 * Checks the random generators: Rng, an object with its own stream, and Random, static calls over
 * one shared Rng. Some tests pin exact outputs or compare two streams bit for bit, which keeps
 * seeded content reproducible; the others check bounds and rough distribution. The sampling loops
 * use fixed seeds, so although they are statistical they repeat the same draws on each run. Each
 * draw advances the stream, so adding or reordering calls changes the values that follow.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

namespace engine {
namespace {

TEST(RandomTest, SequencesAreFixedForASeed) {
    // Reference outputs of xoshiro256** seeded through splitmix64: any change here changes every seeded level.
    Rng zero(0);
    EXPECT_EQ(zero.NextU64(), 0x99EC5F36CB75F2B4ull);
    EXPECT_EQ(zero.NextU64(), 0xBF6E1F784956452Aull);
    EXPECT_EQ(zero.NextU64(), 0x1A5F849D4933E6E0ull);

    // This pins how Range maps raw bits to integers, which could change while the raw outputs
    // above stay the same.
    Rng picks(42);
    const std::array<int, 5> expected = {8, 37, 68, 92, 99};
    for (int value : expected) EXPECT_EQ(picks.Range(0, 100), value);
}

TEST(RandomTest, SharedGeneratorRepeatsAfterReseeding) {
    Random::Seed(12345);
    std::array<float, 16> first{};
    for (float& f : first) f = Random::Range(-5.0f, 5.0f);
    const int firstInt = Random::Range(0, 1000);

    Random::Seed(12345);
    for (float f : first) EXPECT_EQ(Random::Range(-5.0f, 5.0f), f);
    EXPECT_EQ(Random::Range(0, 1000), firstInt);

    // The shared stream is the same generator as an Rng of that seed.
    Random::Seed(7);
    Rng own(7);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Value(), own.Value());

    // Copying snapshots the stream.
    Rng copy = own;
    EXPECT_EQ(copy.NextU64(), own.NextU64());
    Random::Seed(8);
    EXPECT_NE(Random::Shared().NextU64(), Rng(7).NextU64());
}

TEST(RandomTest, IntRangeExcludesItsMaximum) {
    Rng rng(1);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int v = rng.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[v];
    }
    // A third of 3000 is 1000, with a standard deviation near 26, so 150 is loose enough for
    // chance but catches a clearly biased mapping.
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);

    for (int i = 0; i < 200; ++i) {
        const int v = rng.Range(-5, -2);
        ASSERT_GE(v, -5);
        ASSERT_LE(v, -3);
    }
    EXPECT_EQ(rng.Range(5, 5), 5);
    // A reversed range gives its first argument, just as an empty one does.
    EXPECT_EQ(rng.Range(5, 3), 5);
    EXPECT_EQ(rng.Range(0, 1), 0);
    // The widest range neither overflows nor collapses.
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 64; ++i) {
        // The span is 2^32 - 1, too large for an int, so it has to be computed in an unsigned or
        // wider type.
        const int v = rng.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatRangesStayInsideTheirBounds) {
    Rng rng(2);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float value = rng.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);

        const float fraction = rng.Fraction();
        ASSERT_GE(fraction, 0.0f);
        ASSERT_LT(fraction, 1.0f);

        const float r = rng.Range(2.0f, 4.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 4.0f);
        // Unlike the int form, which returns its first argument, reversed float bounds give a
        // value between the two.
        const float reversed = rng.Range(4.0f, 2.0f);
        ASSERT_GE(reversed, 2.0f);
        ASSERT_LE(reversed, 4.0f);
        // The span is 6e38, above the largest float of about 3.4e38, so a plain max - min would
        // give infinity.
        const float wide = rng.Range(-3e38f, 3e38f);
        ASSERT_TRUE(std::isfinite(wide));
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(rng.Range(0.3f, 0.3f), 0.3f);
}

TEST(RandomTest, BoolIsEvenHanded) {
    Rng rng(3);
    int trues = 0;
    for (int i = 0; i < 2000; ++i) trues += rng.Bool() ? 1 : 0;
    EXPECT_NEAR(trues, 1000, 120);
}

TEST(RandomTest, GeometricDraws) {
    Rng rng(4);
    Vector3 sum(0.0f);
    for (int i = 0; i < 2000; ++i) {
        const Vector2 disc = rng.InsideUnitCircle();
        ASSERT_LE(glm::dot(disc, disc), 1.0f);
        const Vector3 ball = rng.InsideUnitSphere();
        ASSERT_LE(glm::dot(ball, ball), 1.0f);
        const Vector3 surface = rng.OnUnitSphere();
        ASSERT_NEAR(glm::length(surface), 1.0f, 1e-5f);
        // For evenly spread directions the mean of 2000 unit vectors has a length of about 1 /
        // sqrt(2000) = 0.022, well under the 0.1 allowed below.
        sum += surface;
        const Quaternion q = rng.Rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // Directions spread over the whole sphere: their mean is near the centre.
    EXPECT_LT(glm::length(sum / 2000.0f), 0.1f);
    EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(Random::RandomRotation()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
