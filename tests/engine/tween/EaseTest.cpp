/*
 * Checks the easing functions by value: both ends, a table of known points, the mirror rules
 * between the In, Out and InOut forms, and the lookup from an integer id. The loops reach the
 * eases by number through EaseAt, so they depend on Linear being 0 and on each family following in
 * the order In, Out, InOut.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

Ease EaseAt(int i) { return static_cast<Ease>(i); }

}  // namespace

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < c_EaseCount; ++i) {
        SCOPED_TRACE(EaseName(EaseAt(i)));
        EXPECT_EQ(EaseValue(EaseAt(i), 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(EaseAt(i), 1.0f), 1.0f);
        // Out of range progress is clamped, so an overshooting clock never extrapolates.
        EXPECT_EQ(EaseValue(EaseAt(i), -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(EaseAt(i), 1.5f), 1.0f);
        // NaN compares false with everything, so plain range checks can let it through; it has to
        // come out as the start value.
        EXPECT_EQ(EaseValue(EaseAt(i), std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease E;
        float T;
        float Expected;
    };
    // Worked by hand: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InBounce at 0.5 is 1 -
    // OutBounce(0.5) = 1 - 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start before leaving
        {Ease::OutBack, 0.5f, 1.0876975f},  // passes the end before settling
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.15f, 1.0f + std::exp2(-1.5f)},  // the first crest of the spring
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.E));
        EXPECT_NEAR(EaseValue(c.E, c.T), c.Expected, 1e-5f);
    }
}

TEST(EaseTest, InOutEasesAreSymmetricAndOutMirrorsIn) {
    // Linear has no family, hence the - 1.
    for (int family = 0; family < (c_EaseCount - 1) / 3; ++family) {
        const Ease in = EaseAt(1 + family * 3);
        const Ease out = EaseAt(2 + family * 3);
        const Ease inOut = EaseAt(3 + family * 3);
        SCOPED_TRACE(EaseName(in));
        EXPECT_NEAR(EaseValue(inOut, 0.5f), 0.5f, 1e-6f);
        for (float t : {0.1f, 0.3f, 0.45f}) {
            EXPECT_NEAR(EaseValue(inOut, t) + EaseValue(inOut, 1.0f - t), 1.0f, 1e-5f);
            // For the quadratic pair at 0.3: In(0.7) is 0.49, so Out(0.3) must be 0.51.
            EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-5f);
        }
    }
}

TEST(EaseTest, IdsAreStableAndUnknownIdsFallBackToTheDefault) {
    // Inserting or reordering eases before these would shift the numbers and fail here.
    EXPECT_EQ(EaseFromId(0), Ease::Linear);
    EXPECT_EQ(EaseFromId(17), Ease::OutExpo);
    EXPECT_EQ(EaseFromId(30), Ease::InOutBounce);
    EXPECT_EQ(EaseName(Ease::InOutCubic), "InOutCubic");

    LogCapture capture;
    // The first number past the end and a negative one log one error each.
    EXPECT_EQ(EaseFromId(c_EaseCount), c_DefaultEase);
    EXPECT_EQ(EaseFromId(-1), c_DefaultEase);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}
