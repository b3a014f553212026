/*
 * Pins down the results of the Math helpers, above all where a plain formula would go wrong: equal
 * bounds, wrapped angles, ties in rounding, zero vectors, zero time steps and the poles of Euler
 * angles. Angles are in degrees. Rotations are compared through ExpectSameRotation, since one
 * rotation has two quaternions and many Euler triples; vectors go through ExpectVectorNear or,
 * where the result must be exact, plain equality. The smoothing functions update a velocity passed
 * by reference, so value and velocity form one state that must be carried together from frame to
 * frame.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float c_Nan = std::numeric_limits<float>::quiet_NaN();

void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Same rotation (q and -q count as equal), to within toleranceDegrees.
void ExpectSameRotation(const Quaternion& expected, const Quaternion& actual, float toleranceDegrees = 1e-3f) {
    // A dot product near 1 catches a result that lost its unit length. It is blunt for small
    // errors, though: 1e-5 below 1 is about half a degree, so the angle check after it is the
    // strict one.
    EXPECT_NEAR(std::fabs(glm::dot(expected, actual)), 1.0f, 1e-5f);
    EXPECT_LE(Math::Angle(expected, actual), toleranceDegrees)
        << "expected (" << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z << ") got ("
        << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// ---- Scalars ----

TEST(MathTest, LerpClampsAndInverseLerpSurvivesEqualBounds) {
    // 2 + (4 - 2) * 0.25 = 2.5. Outside 0 to 1 the clamped form stops at a bound, while
    // LerpUnclamped carries on: 2 + 2 * 2 = 6.
    EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 4.0f, 7.0f), 4.0f);
    EXPECT_FLOAT_EQ(Math::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Math::Lerp(0.1f, 0.7f, 1.0f), 0.7f);  // exact end, so equality checks on arrival hold
    ExpectVectorNear(Vector3(1, 2, 3), Math::Lerp(Vector3(0), Vector3(1, 2, 3), 5.0f));
    EXPECT_EQ(Math::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());

    EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(Math::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // Equal bounds would divide by zero, so the answer is 0 both on the bound and away from it.
    EXPECT_EQ(Math::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Math::InverseLerp(3.0f, 3.0f, 9.0f), 0.0f);
}

TEST(MathTest, ClampIsDefinedForEveryOrderOfBounds) {
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp(-5, 0, 3), 0);
    // With the bounds reversed, the first one decides here: 2 is below 3, so 3 comes back although
    // the other bound is 1.
    EXPECT_EQ(Math::Clamp(2.0f, 3.0f, 1.0f), 3.0f);
    EXPECT_EQ(Math::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Math::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Math::Clamp(0.25f, 0, 1), 0.25f);  // a float, not truncated to an int
}

TEST(MathTest, SignRepeatPingPongMoveTowards) {
    EXPECT_EQ(Math::Sign(0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Math::Sign(-3.0f), -1.0f);

    EXPECT_FLOAT_EQ(Math::Repeat(7.5f, 3.0f), 1.5f);
    // Negative values wrap upwards, -0.5 + 3 = 2.5, unlike std::fmod, which keeps the sign and
    // would give -0.5.
    EXPECT_FLOAT_EQ(Math::Repeat(-0.5f, 3.0f), 2.5f);
    EXPECT_EQ(Math::Repeat(3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Math::Repeat(5.0f, 0.0f), 0.0f);
    // -1e-9 + 360 rounds to exactly 360 in a float, which lies outside the half-open range, so
    // wrapping by addition alone isn't enough.
    const float tinyNegative = Math::Repeat(-1e-9f, 360.0f);
    EXPECT_GE(tinyNegative, 0.0f);
    EXPECT_LT(tinyNegative, 360.0f);

    EXPECT_FLOAT_EQ(Math::PingPong(1.0f, 2.0f), 1.0f);
    // The value climbs to 2 and comes back down: 3 is one past the top, so 1; 4.5 is half a unit
    // into the next climb, so 0.5.
    EXPECT_FLOAT_EQ(Math::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Math::PingPong(4.5f, 2.0f), 0.5f);

    EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Math::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    ExpectVectorNear(Vector3(0, 0, 2), Math::MoveTowards(Vector3(0), Vector3(0, 0, 5), 2.0f));
    ExpectVectorNear(Vector3(0, 0, 5), Math::MoveTowards(Vector3(0), Vector3(0, 0, 5), 9.0f));

    EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + 5e-7f));
    // The tolerance grows with the values: a gap of 0.5 passes at a million, while 0.001 fails at
    // 1.
    EXPECT_TRUE(Math::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Math::Approximately(1.0f, 1.001f));
}

TEST(MathTest, RoundingIsHalfToEvenAndSaturates) {
    struct Case {
        float Value;
        int Expected;
    };
    // Exact halves go to the even neighbour, so 0.5 and 2.5 go down but 1.5 and 3.5 go up. Values
    // beyond the int range stop at its ends and NaN gives 0, where a bare cast would be undefined
    // behaviour.
    const Case cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0},           {-1.5f, -2},
        {-2.5f, -2}, {2.4f, 2},   {2.6f, 3},   {-2.6f, -3}, {-2.4f, -2},          {0.0f, 0},
        {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {c_Nan, 0},  {std::numeric_limits<float>::infinity(), INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(Math::RoundToInt(c.Value), c.Expected) << "value " << c.Value;

    EXPECT_EQ(Math::Round(2.5f), 2.0f);
    EXPECT_EQ(Math::Round(-3.5f), -4.0f);
    EXPECT_EQ(Math::Round(1.25f), 1.0f);
    // Doubles keep scores above 2^24 exact.
    EXPECT_EQ(Math::RoundToInt(16777217.0), 16777217);
    // A double holds this half exactly, so it is a true tie and goes to the even 16777216.
    EXPECT_EQ(Math::RoundToInt(16777216.5), 16777216);
    EXPECT_EQ(Math::RoundToInt(std::numeric_limits<double>::infinity()), INT_MAX);

    EXPECT_EQ(Math::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Math::FloorToInt(2.9f), 2);
    EXPECT_EQ(Math::CeilToInt(2.1f), 3);
    EXPECT_EQ(Math::CeilToInt(-2.9f), -2);
    EXPECT_EQ(Math::CeilToInt(3e9f), INT_MAX);
    EXPECT_EQ(Math::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Math::Trunc(-2.7f), -2.0f);
}

// ---- Angles ----

TEST(MathTest, DeltaAngleTakesTheShortWayRound) {
    struct Case {
        float Current, Target, Expected;
    };
    // Results lie in (-180, 180]: a half turn reads +180 from both sides, and 0 to 181 becomes
    // -179. For -400 to 400 the gap of 800 loses two full turns, leaving 80.
    const Case cases[] = {
        {0, 90, 90},     {0, 270, -90},  {350, 10, 20},  {10, 350, -20}, {0, 180, 180},  {0, -180, 180},
        {720, 0, 0},     {0, 540, 180},  {-30, 30, 60},  {0, 181, -179}, {-400, 400, 80}, {90, 90, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Math::DeltaAngle(c.Current, c.Target), c.Expected, 1e-4f) << c.Current << " -> " << c.Target;
    }
}

TEST(MathTest, AngleWrappingHelpers) {
    EXPECT_FLOAT_EQ(Math::NormalizeAngle360(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(Math::NormalizeAngle360(725.0f), 5.0f);
    EXPECT_EQ(Math::NormalizeAngle360(360.0f), 0.0f);
    const float nearlyZero = Math::NormalizeAngle360(-1e-6f);
    EXPECT_GE(nearlyZero, 0.0f);
    EXPECT_LT(nearlyZero, 360.0f);

    // The result is counted from the first angle and isn't wrapped: the short way from 350 to 10
    // is +20, so halfway is 360, not 0.
    EXPECT_FLOAT_EQ(Math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Math::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

// ---- Smoothing ----

TEST(MathTest, SmoothDampStepMatchesTheCriticallyDampedFormula) {
    // T = 1, dt = 0.5: omega = 2, x = 1, k = 1 / 2.715.
    const float k = 1.0f / 2.715f;
    float velocity = 0.0f;
    const float value = Math::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.5f);
    // k is about 0.368, so the value reaches about 0.263 and the velocity about 0.737.
    EXPECT_NEAR(value, 1.0f - 2.0f * k, 1e-6f);
    EXPECT_NEAR(velocity, 2.0f * k, 1e-6f);
}

TEST(MathTest, SmoothDampEdgeCases) {
    // dt = 0 changes nothing, whatever the velocity or smoothing time.
    for (float smoothTime : {0.0f, 0.3f}) {
        // The call both reads and writes velocity, so a frame of zero length must hand it back
        // untouched, or motion would resume at a different speed.
        float velocity = 2.5f;
        EXPECT_EQ(Math::SmoothDamp(3.0f, 10.0f, velocity, smoothTime, 0.0f), 3.0f);
        EXPECT_EQ(velocity, 2.5f);
    }
    {
        float velocity = 0.0f;
        EXPECT_EQ(Math::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, 0.0f), 5.0f);
    }

    // Smoothing time 0 is finite and all but arrives in one frame.
    {
        float velocity = 0.0f;
        const float value = Math::SmoothDamp(0.0f, 10.0f, velocity, 0.0f, 1.0f / 60.0f);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_TRUE(std::isfinite(velocity));
        EXPECT_NEAR(value, 10.0f, 1e-2f);
        EXPECT_LE(value, 10.0f);
    }

    // A step that would pass the target ends on it, at rest.
    {
        // At speed 100 a step of 0.1 could cover far more than the distance of 1. Ending exactly
        // on the target with velocity 0 keeps the next frame from carrying on past it.
        float velocity = 100.0f;
        EXPECT_EQ(Math::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f), 1.0f);
        EXPECT_EQ(velocity, 0.0f);
    }
    {
        float velocity = -100.0f;
        EXPECT_EQ(Math::SmoothDamp(0.0f, -1.0f, velocity, 1.0f, 0.1f), -1.0f);
        EXPECT_EQ(velocity, 0.0f);
    }
}

TEST(MathTest, SmoothDampConvergesWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    // 180 frames are 3 seconds, ten times the smoothing time. ASSERT stops at the first bad frame,
    // since later ones build on it.
    for (int frame = 0; frame < 180; ++frame) {
        value = Math::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-2f);

    // The optional speed cap holds the speed down.
    float capped = 0.0f;
    float cappedVelocity = 0.0f;
    // The cap of 2 units per second allows about 2 in this one second; uncapped, ten smoothing
    // times would bring the value close to 10.
    for (int frame = 0; frame < 60; ++frame) capped = Math::SmoothDamp(capped, 10.0f, cappedVelocity, 0.1f, 1.0f / 60.0f, 2.0f);
    EXPECT_LT(capped, 2.1f);
}

TEST(MathTest, SmoothDampVectorsFollowTheScalarAndGuardOvershoot) {
    Vector3 velocity(0.0f);
    float scalarVelocity = 0.0f;
    const Vector3 value = Math::SmoothDamp(Vector3(0), Vector3(0, 0, 4), velocity, 0.5f, 0.1f);
    const float scalar = Math::SmoothDamp(0.0f, 4.0f, scalarVelocity, 0.5f, 0.1f);
    ExpectVectorNear(Vector3(0, 0, scalar), value);
    EXPECT_NEAR(velocity.z, scalarVelocity, 1e-5f);

    Vector3 fast(0, 50, 0);
    EXPECT_EQ(Math::SmoothDamp(Vector3(0), Vector3(0, 1, 0), fast, 1.0f, 0.1f), Vector3(0, 1, 0));
    EXPECT_EQ(fast, Vector3(0.0f));

    Vector2 velocity2(1.0f, 2.0f);
    // With smoothing time and step both 0, an unguarded division would turn the result into NaN or
    // infinity.
    EXPECT_EQ(Math::SmoothDamp(Vector2(3, 4), Vector2(0), velocity2, 0.0f, 0.0f), Vector2(3, 4));
    EXPECT_EQ(velocity2, Vector2(1.0f, 2.0f));

    Vector2 still(0.0f);
    const Vector2 snapped = Math::SmoothDamp(Vector2(0), Vector2(1, 1), still, 0.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(snapped.x) && std::isfinite(snapped.y));
}

TEST(MathTest, SmoothDampAngleCrossesTheSeam) {
    // From 350 toward 10 the value climbs through 360 rather than sweeping back through 180.
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        const float next = Math::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1.0f / 60.0f);
        ASSERT_GE(next, angle);
        angle = next;
    }
    EXPECT_NEAR(Math::DeltaAngle(angle, 10.0f), 0.0f, 1e-2f);
    // The angle stays at 370 rather than wrapping to 10: it settles at the start plus the short
    // way, 350 + 20.
    EXPECT_NEAR(angle, 370.0f, 1e-2f);

    angle = 10.0f;
    velocity = 0.0f;
    angle = Math::SmoothDampAngle(angle, 350.0f, velocity, 0.2f, 1.0f / 60.0f);
    EXPECT_LT(angle, 10.0f);
    EXPECT_LT(velocity, 0.0f);

    float unchanged = 4.0f;
    EXPECT_EQ(Math::SmoothDampAngle(350.0f, 10.0f, unchanged, 0.2f, 0.0f), 350.0f);
    EXPECT_EQ(unchanged, 4.0f);
}

// ---- Rotations ----

TEST(MathTest, StandardRotationMatricesInTheLeftHandedFrame) {
    const Vector3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    ExpectVectorNear(forward, Math::FromEuler(Vector3(90, 0, 0)) * up);
    ExpectVectorNear(right, Math::FromEuler(Vector3(0, 90, 0)) * forward);
    ExpectVectorNear(up, Math::FromEuler(Vector3(0, 0, 90)) * right);
    ExpectVectorNear(forward, Math::AngleAxis(90, right) * up);
}

TEST(MathTest, EulerComposesZThenXThenY) {
    const Vector3 cases[] = {{10, 20, 30}, {-45, 120, 200}, {89, -30, 15}, {270, 90, 180}};
    for (const Vector3& e : cases) {
        // A quaternion product applies its right-hand factor first, so reading from right to left
        // gives z, then x, then y.
        const Quaternion composed = Math::AngleAxis(e.y, Vector3(0, 1, 0)) * Math::AngleAxis(e.x, Vector3(1, 0, 0)) *
                                    Math::AngleAxis(e.z, Vector3(0, 0, 1));
        ExpectSameRotation(composed, Math::FromEuler(e));
    }
}

TEST(MathTest, EulerRoundTripReadsBackInZeroTo360) {
    struct Case {
        Vector3 Set;
        Vector3 Read;
    };
    // Set and Read differ where several triples describe one rotation. For example, (90, 30, 20)
    // keeps just y - z = 10 and reads (90, 10, 0), while (-90, 30, 20) keeps y + z = 50, with x
    // shown as 270.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{30, 0, 0}, {30, 0, 0}},        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},        {{-30, 0, 0}, {330, 0, 0}},      {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -120}, {0, 0, 240}},     {{10, 20, 30}, {10, 20, 30}},    {{80, 200, 300}, {80, 200, 300}},
        {{300, 10, 350}, {300, 10, 350}}, {{0, 720, 0}, {0, 0, 0}},       {{0, 180, 0}, {0, 180, 0}},
        // x outside [-90, 90] reads back as the equivalent triple with x inside it.
        {{180, 0, 0}, {0, 180, 180}},    {{120, 0, 0}, {60, 180, 180}},
        // Gimbal lock: only y - z (x = 90) or y + z (x = -90) survives; z reads 0.
        {{90, 30, 0}, {90, 30, 0}},      {{90, 30, 20}, {90, 10, 0}},     {{-90, 30, 20}, {270, 50, 0}},
        {{90, 0, 0}, {90, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Math::FromEuler(c.Set);
        const Vector3 read = Math::ToEuler(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(read[axis], 0.0f);
            EXPECT_LT(read[axis], 360.0f);
            // Compared through DeltaAngle because 359.999 and 0 are neighbours, though their plain
            // difference is nearly 360.
            EXPECT_NEAR(Math::DeltaAngle(read[axis], c.Read[axis]), 0.0f, 2e-3f)
                << "set (" << c.Set.x << ", " << c.Set.y << ", " << c.Set.z << ") axis " << axis << " read "
                << read[axis];
        }
        ExpectSameRotation(q, Math::FromEuler(read));
    }
}

TEST(MathTest, EulerReadBackRebuildsTheRotation) {
    // Steps of 22.5 land exactly on -90 and 90, so the grid includes both poles; 17 by 10 by 9
    // steps make 1530 rotations.
    for (float x = -180.0f; x <= 180.0f; x += 22.5f) {
        for (float y = -180.0f; y <= 180.0f; y += 37.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 41.0f) {
                const Quaternion q = Math::FromEuler(Vector3(x, y, z));
                ExpectSameRotation(q, Math::FromEuler(Math::ToEuler(q)));
            }
        }
    }
    // Close to the pole the triple is ill-defined, but the rotation it gives must be the same one.
    for (float x : {89.99f, 89.9999f, -89.999f, 90.0001f}) {
        for (const Vector2 yz : {Vector2(30, 20), Vector2(200, 10), Vector2(-75, 140)}) {
            const Quaternion q = Math::FromEuler(Vector3(x, yz.x, yz.y));
            ExpectSameRotation(q, Math::FromEuler(Math::ToEuler(q)));
        }
    }
    // A non-unit quaternion reads as its normalised self.
    const Quaternion q = Math::FromEuler(Vector3(10, 20, 30));
    const Vector3 read = Math::ToEuler(Quaternion(q.w * 3, q.x * 3, q.y * 3, q.z * 3));
    ExpectVectorNear(Vector3(10, 20, 30), read, 1e-3f);
}

TEST(MathTest, LookRotation) {
    ExpectSameRotation(Quaternion(1, 0, 0, 0), Math::LookRotation(Vector3(0, 0, 1), Vector3(0, 1, 0)));
    ExpectSameRotation(Math::AngleAxis(90, Vector3(0, 1, 0)), Math::LookRotation(Vector3(1, 0, 0), Vector3(0, 1, 0)));
    ExpectSameRotation(Math::AngleAxis(180, Vector3(0, 1, 0)), Math::LookRotation(Vector3(0, 0, -1)));
    ExpectSameRotation(Quaternion(1, 0, 0, 0), Math::LookRotation(Vector3(0.0f)));

    // Forward is met exactly, up as nearly as it can be.
    const Vector3 forward = glm::normalize(Vector3(1, 2, 3));
    // (2, 4, 6) isn't of unit length but points the same way as forward, so this also shows that
    // the length has no effect.
    const Quaternion q = Math::LookRotation(Vector3(2, 4, 6), Vector3(0, 1, 0));
    ExpectVectorNear(forward, q * Vector3(0, 0, 1));
    const Vector3 up = q * Vector3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up, forward), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR((q * Vector3(1, 0, 0)).y, 0.0f, 1e-5f);  // right stays level

    // Up along forward: still faces forward, nothing degenerate.
    ExpectVectorNear(Vector3(0, 1, 0), Math::LookRotation(Vector3(0, 5, 0), Vector3(0, 1, 0)) * Vector3(0, 0, 1));
    // Pointing opposite to up is just as degenerate as pointing along it: the cross product of the
    // two is zero either way.
    ExpectVectorNear(Vector3(0, -1, 0), Math::LookRotation(Vector3(0, -1, 0), Vector3(0, 1, 0)) * Vector3(0, 0, 1));
}

TEST(MathTest, FromToRotationTurnsOneDirectionOntoAnother) {
    // The second and third pairs are opposite directions, where the cross product gives no axis
    // and some perpendicular one has to be picked. Lengths differ too, as only direction counts.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-3, 0, 0}}, {{1, 2, 3}, {-2, 1, 0.5f}}};
    for (const auto& p : pairs) {
        ExpectVectorNear(glm::normalize(p[1]), Math::FromToRotation(p[0], p[1]) * glm::normalize(p[0]));
    }
}

TEST(MathTest, VectorAngles) {
    EXPECT_NEAR(Math::Angle(Vector3(1, 0, 0), Vector3(0, 1, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(Vector3(1, 0, 0), Vector3(-2, 0, 0)), 180.0f, 1e-4f);
    // The cosine of so small an angle rounds to 1 in a float, so taking its arc cosine would give
    // 0; the tolerance is tight enough to reject that.
    EXPECT_NEAR(Math::Angle(Vector3(1, 0, 0), Vector3(1, 1e-4f, 0)), 1e-4f * Math::Rad2Deg, 1e-6f);
    EXPECT_EQ(Math::Angle(Vector3(0.0f), Vector3(1, 0, 0)), 0.0f);

    // The sign follows the rotation sense: turning from by SignedAngle about axis lands on to.
    const Vector3 axis(0, 1, 0);
    const Vector3 from(0, 0, 1);
    for (const Vector3 to : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(1, 0, -1), Vector3(-1, 0, -1)}) {
        const float angle = Math::SignedAngle(from, to, axis);
        ExpectVectorNear(glm::normalize(to), Math::AngleAxis(angle, axis) * from);
    }
    EXPECT_NEAR(Math::SignedAngle(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Math::SignedAngle(Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, -1, 0)), -90.0f, 1e-4f);
}

TEST(MathTest, RotationAnglesSlerpAndRotateTowards) {
    const Vector3 up(0, 1, 0);
    const Quaternion a = Math::AngleAxis(30, up);
    const Quaternion b = Math::AngleAxis(100, up);
    EXPECT_NEAR(Math::Angle(a, b), 70.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(a, -a), 0.0f, 1e-3f);
    // The same trap for quaternions: their dot product rounds to 1 here, and an answer of 0 would
    // miss by 0.01, a hundred times the tolerance.
    EXPECT_NEAR(Math::Angle(Quaternion(1, 0, 0, 0), Math::AngleAxis(0.01f, up)), 0.01f, 1e-4f);

    ExpectSameRotation(Math::AngleAxis(65, up), Math::Slerp(a, b, 0.5f));
    ExpectSameRotation(b, Math::Slerp(a, b, 3.0f));
    ExpectSameRotation(a, Math::Slerp(a, b, -1.0f));
    // The short way even when the quaternions sit on opposite hemispheres.
    ExpectSameRotation(Math::AngleAxis(65, up), Math::Slerp(a, -b, 0.5f));

    ExpectSameRotation(Math::AngleAxis(40, up), Math::RotateTowards(a, b, 10.0f));
    ExpectSameRotation(b, Math::RotateTowards(a, b, 500.0f));
    ExpectSameRotation(Quaternion(1, 0, 0, 0), Math::AngleAxis(45, Vector3(0.0f)));
}

// ---- Vectors and hashing ----

TEST(MathTest, VectorHelpers) {
    // The normal has length 5, so the projection has to allow for that length: y goes to 0 and
    // nothing else changes. A zero normal leaves the vector as it is.
    ExpectVectorNear(Vector3(1, 0, 3), Math::ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 5, 0)));
    ExpectVectorNear(Vector3(1, 2, 3), Math::ProjectOnPlane(Vector3(1, 2, 3), Vector3(0.0f)));
    ExpectVectorNear(Vector3(1, 1, 0), Math::Reflect(Vector3(1, -1, 0), Vector3(0, 1, 0)));
    ExpectVectorNear(Vector3(0, 0, 2), Math::ClampMagnitude(Vector3(0, 0, 5), 2.0f));
    ExpectVectorNear(Vector3(0, 0, 1), Math::ClampMagnitude(Vector3(0, 0, 1), 2.0f));
    // Normalising zero would divide by its length of 0; the zero vector comes back instead of NaN.
    EXPECT_EQ(Math::Normalize(Vector3(0.0f)), Vector3(0.0f));
    EXPECT_EQ(Math::Normalize(Vector2(0.0f)), Vector2(0.0f));
    ExpectVectorNear(Vector3(0.6f, 0, 0.8f), Math::Normalize(Vector3(3, 0, 4)));
    EXPECT_FLOAT_EQ(Math::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
}

TEST(MathTest, HashIsStandardFnv1a) {
    // The compiler evaluates these, so a wrong hash breaks the build before any test runs, and
    // Hash must stay constexpr.
    static_assert(Math::Hash("") == 0x811C9DC5u);
    static_assert(Math::Hash("a") == 0xE40C292Cu);
    static_assert(Math::Hash("foobar") == 0xBF9CF968u);
    EXPECT_NE(Math::Hash("Main"), Math::Hash("main"));
}

}  // namespace
}  // namespace engine
