// Motion helpers on the paths the game takes: a turn whose target is read under a reference and kept under a
// rotated parent (the menu camera, the finish-line props), and a constant acceleration of a rigid body (thrown
// shavings pushed aside, or lifted through the finish line), at the fixed step and at 30 frames a second.

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/RotateObjectComponent.h"
#include "game/core/Motion/ConstantAcceleration.h"
#include "tests/game/core/GameTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace game_testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Runs two motion helpers in a stepped world and compares where the object ends up with a result
// worked out separately. The turn tests ask MyLib::RotateObjet for a RotateObjectComponent, move
// the parent and reference, then step until the component is gone. The acceleration tests attach a
// ConstantAcceleration to a rigid body and compare the velocity gained with the fixed time that
// passed. Both parameterised suites pair each case with the two step lengths below.
constexpr float c_FixedDt = 1.0f / 50.0f;
constexpr float c_FrameDt = 1.0f / 30.0f;

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value; rounding can
    // push the dot above 1, where acos gives NaN, hence the cap. A dot of 0.7071 gives 2 * 45 = 90
    // degrees.
    const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(dot));
}

// ---- Turns read under a reference, kept under the parent ----

struct TurnCase {
    const char* Name;
    std::optional<Vector3> Parent;     // the parent's world euler angles; none: no parent
    std::optional<Vector3> Reference;  // the reference's world euler angles; none: world terms
    // Euler angles in degrees, read in the reference's frame, or in the world's when there is
    // none.
    Vector3 Orientation;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TurnCase.
void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.Name; }

class RotateObjetTest : public GameTest, public testing::WithParamInterface<std::tuple<TurnCase, float>> {};

TEST_P(RotateObjetTest, TheTargetIsReadUnderTheReferenceAndHeldUnderTheParentAsItMoves) {
    const auto& [c, dt] = GetParam();
    engine::Transform* parent = nullptr;
    if (c.Parent) {
        parent = &World.CreateObject("Parent").GetTransform();
        parent->SetEulerAngles(*c.Parent);
    }
    engine::Transform* reference = nullptr;
    if (c.Reference) {
        reference = &World.CreateObject("Reference").GetTransform();
        reference->SetEulerAngles(*c.Reference);
    }
    engine::Transform& thing = World.CreateObject("Thing", parent).GetTransform();
    thing.SetLocalEulerAngles({10, 0, 0});

    // Taken before anything moves, since the reference turns further down. A reference at yaw 45
    // with an orientation of yaw 45 wants world yaw 90.
    const Quaternion wanted = (reference ? reference->Rotation() : Quaternion(1, 0, 0, 0)) * engine::Math::FromEuler(c.Orientation);
    RotateObjectComponent& turn = MyLib::RotateObjet(thing, c.Orientation, reference, 0.3f, 0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(turn.Orientation[axis], 0.0f) << axis;
        EXPECT_LT(turn.Orientation[axis], 360.0f) << axis;
    }
    // A copy, because the component behind the reference is expected to be gone by the time the
    // angles are compared.
    const Vector3 target = turn.Orientation;
    // Both move on once the turn is asked for: the reference no longer counts, the parent carries the target.
    const Quaternion parentBefore = parent ? parent->Rotation() : Quaternion(1, 0, 0, 0);
    if (parent) parent->Rotate({0, 90, 0}, engine::Space::World);
    // A turn that kept following the reference would end at yaw 180 instead of 90 in the
    // "Reference" case.
    if (reference) reference->Rotate({0, 90, 0}, engine::Space::World);
    const Quaternion parentAfter = parent ? parent->Rotation() : Quaternion(1, 0, 0, 0);

    // Stops as soon as the component removes itself; the bound of about five seconds keeps a turn
    // that never finishes from hanging the test, and the next check then fails.
    for (int i = 0; i < static_cast<int>(5.0f / dt) && thing.GetObject().GetComponent<RotateObjectComponent>(); ++i)
        Step(1, dt);
    EXPECT_EQ(thing.GetObject().GetComponent<RotateObjectComponent>(), nullptr);
    // Exact equality on purpose: the turn has to land on the stored angles, not merely come close.
    EXPECT_EQ(thing.LocalEulerAngles(), target);
    // Takes the old parent rotation out and puts the new one in. In "RotatedParent", wanted yaw 30
    // with the parent going from 90 to 180 gives 120. The limit is tight for floats: a dot one
    // step below 1 already reads as about 0.04 degrees.
    EXPECT_LT(AngleBetween(thing.Rotation(), parentAfter * glm::inverse(parentBefore) * wanted), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateObjetTest,
    testing::Combine(testing::Values(TurnCase{"RotatedParent", Vector3(0, 90, 0), std::nullopt, Vector3(0, 30, 0)},
                                     TurnCase{"Reference", std::nullopt, Vector3(0, 45, 0), Vector3(0, 45, 0)},
                                     TurnCase{"ReferenceUnderATiltedParent", Vector3(20, 90, 0), Vector3(0, -30, 10),
                                              Vector3(25, -20, 0)},
                                     TurnCase{"MenuRigInWorldTerms", std::nullopt, std::nullopt, Vector3(25, -15, 0)}),
                     testing::Values(c_FixedDt, c_FrameDt)),
    [](const auto& info) {
        // The exact float comparison holds because the parameter is the very constant it is
        // compared with.
        return std::string(std::get<0>(info.param).Name) + (std::get<1>(info.param) == c_FixedDt ? "FixedStep" : "At30");
    });

TEST_F(GameTest, ATurnUnderARotatedParentIsStoredInTheNormalRange) {
    engine::Transform& parent = World.CreateObject("Parent").GetTransform();
    parent.SetEulerAngles({0, 90, 0});
    engine::Transform& thing = World.CreateObject("Thing", &parent).GetTransform();
    // World yaw 30 under a parent at 90 is a local turn of -60, kept as 300 and reached the short way.
    EXPECT_NEAR(MyLib::RotateObjet(thing, {0, 30, 0}, nullptr, 0.2f, 0.0f).Orientation.y, 300.0f, 1e-3f);
    for (int i = 0; i < 100; ++i) {
        Step(1, c_FrameDt);
        const float yaw = thing.LocalEulerAngles().y;
        // The short way runs from 0 down through 359 to 300, with a degree of slack at both ends;
        // the long way would pass through values such as 150.
        EXPECT_TRUE(yaw < 1.0f || yaw > 299.0f) << yaw;
    }
}

// ---- Constant acceleration ----

struct PushCase {
    const char* Name;
    float Mass;
    Vector3 Euler;             // the body's orientation
    Vector3 Acceleration;      // world axes; NaN x: minus twice the gravity
    // Along the body's own axes: with the body at yaw 90, (0, 0, 2) pushes along world (2, 0, 0).
    Vector3 RelativeAcceleration;
    bool Gravity;
    Vector3 Expected;          // the body's change of velocity per second; NaN x: plus the gravity's size upward
};
void PrintTo(const PushCase& c, std::ostream* out) { *out << c.Name; }

class ConstantAccelerationTest : public GameTest, public testing::WithParamInterface<std::tuple<PushCase, float>> {
protected:
    // Fields are written directly inside the build bracket; the last test, which adds its body to
    // a world already stepping, calls SetUseGravity instead.
    engine::RigidBody& Body(float mass, const Vector3& euler, bool gravity) {
        World.BeginBuild();
        engine::Object& object = World.CreateObject("Shaving");
        object.GetTransform().SetEulerAngles(euler);
        object.AddComponent<engine::BoxCollider>();
        auto& body = object.AddComponent<engine::RigidBody>();
        body.Mass = mass;
        body.UseGravity = gravity;
        World.EndBuild();
        return body;
    }
};

TEST_P(ConstantAccelerationTest, PushesEveryPhysicsStepWhateverTheMassAndNeverStops) {
    const auto& [c, dt] = GetParam();
    engine::RigidBody& body = Body(c.Mass, c.Euler, c.Gravity);
    const Vector3 gravity = engine::PhysicsWorld::Of(World).Gravity();
    ConstantAcceleration& push = body.GetObject().AddComponent<ConstantAcceleration>();
    // NaN never equals itself, so the marker needs isnan. Twice the gravity upward, less gravity
    // itself, leaves one gravity upward as the expected gain.
    push.Acceleration = std::isnan(c.Acceleration.x) ? -2.0f * gravity : c.Acceleration;
    push.RelativeAcceleration = c.RelativeAcceleration;
    const Vector3 expected = std::isnan(c.Expected.x) ? -gravity : c.Expected;

    // Measured on the physics clock, because frames of 1/30 s don't line up with fixed steps of
    // 1/50 s.
    const double start = engine::Time::State().FixedTime;
    Step(static_cast<int>(std::lround(1.0 / dt)), dt);
    const float elapsed = static_cast<float>(engine::Time::State().FixedTime - start);
    // Without this, a physics clock that stood still would pass: zero velocity would match zero
    // expected gain.
    ASSERT_GT(elapsed, 0.9f);
    // Allows one fixed step's worth of push, plus one percent: for an acceleration of 2, that is 2
    // * 0.02 * 1.01 = 0.0404.
    EXPECT_LT(glm::length(body.Velocity() - expected * elapsed), glm::length(expected) * c_FixedDt * 1.01f)
        << "velocity " << body.Velocity().x << ", " << body.Velocity().y << ", " << body.Velocity().z;
    EXPECT_EQ(body.GetObject().GetComponent<ConstantAcceleration>(), &push);
}

constexpr float c_Nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantAccelerationTest,
    testing::Combine(
        testing::Values(PushCase{"WorldAxesLightBody", 1.0f, Vector3(0), Vector3(-0.5f, 0, 0), Vector3(0), false, Vector3(-0.5f, 0, 0)},
                        PushCase{"WorldAxesHeavyTurnedBody", 5.0f, Vector3(0, 90, 0), Vector3(-0.5f, 0, 0), Vector3(0), false,
                                 Vector3(-0.5f, 0, 0)},
                        PushCase{"OwnAxes", 3.0f, Vector3(0, 90, 0), Vector3(0), Vector3(0, 0, 2), false, Vector3(2, 0, 0)},
                        PushCase{"LiftThroughTheFinish", 2.0f, Vector3(0), Vector3(c_Nan, 0, 0), Vector3(0), true,
                                 Vector3(c_Nan, 0, 0)}),
        testing::Values(c_FixedDt, c_FrameDt)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name) + (std::get<1>(info.param) == c_FixedDt ? "FixedStep" : "At30");
    });

TEST_F(GameTest, AConstantAccelerationWaitsForABodyAndTakesTheOneThatComes) {
    engine::Object& object = World.CreateObject("Shaving");
    ConstantAcceleration& push = object.AddComponent<ConstantAcceleration>();
    push.Acceleration = {0, 0, 3};
    Step(10, c_FrameDt);  // nothing to push
    object.AddComponent<engine::BoxCollider>();
    auto& body = object.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    Step(30, c_FrameDt);
    // One second at 3 should give about 3; the margin of 0.5 covers roughly eight fixed steps of
    // 0.06 each.
    EXPECT_GT(body.Velocity().z, 2.5f);
    EXPECT_EQ(push.RB.Get(), &body);
}

}  // namespace
}  // namespace game_testing
