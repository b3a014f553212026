/*
 * Drives rigid bodies and joints through forces, falls, collisions and sleep, then compares
 * velocities and positions with values worked out by hand. Most tests spawn their bodies, step
 * once so that the simulation takes them in, push them, step again and read the result; impulses
 * and velocity setters can be read back without a step. Cases that share a world are kept well
 * apart on x or z so that they cannot touch. Tolerances leave room for the solver, so the bounds
 * are wider for joints and bounces than for plain integration.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PointJoint.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

class DynamicsTest : public PhysicsTest {
protected:
    // Expected values are worked out with this length, so it has to equal the time that Step()
    // advances by default.
    static constexpr float c_Step = 0.02f;

    // Without gravity or angular drag, a velocity read back reflects what the test did to the body
    // and nothing else. The radius is 0.5, so callers need more than 1 between bodies.
    RigidBody& FloatingBody(float mass, const Vector3& position = {0, 0, 0}) {
        Object& o = Spawn("body", position, [&](Object& object) {
            object.AddComponent<SphereCollider>().Radius = 0.5f;
            auto& body = object.AddComponent<RigidBody>();
            body.Mass = mass;
            body.UseGravity = false;
            body.AngularDrag = 0.0f;
        });
        return *o.GetComponent<RigidBody>();
    }
};

TEST_F(DynamicsTest, ForceModesChangeVelocityAsDocumentedForEachMass) {
    struct Case {
        ForceMode Mode;
        float Mass;
        float ExpectedDeltaV;  // for a push of 10 along x
    };
    // Force is spread over the step and divided by mass: 10 * 0.02 / 4 = 0.05. Acceleration skips
    // the mass, Impulse skips the time (10 / 4 = 2.5), and VelocityChange skips both.
    const std::vector<Case> cases = {
        {ForceMode::Force, 1, 10 * c_Step},       {ForceMode::Force, 4, 10 * c_Step / 4},
        {ForceMode::Acceleration, 1, 10 * c_Step}, {ForceMode::Acceleration, 4, 10 * c_Step},
        {ForceMode::Impulse, 1, 10},              {ForceMode::Impulse, 4, 2.5f},
        {ForceMode::VelocityChange, 1, 10},       {ForceMode::VelocityChange, 4, 10},
    };
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < cases.size(); ++i) {
        RigidBody& body = FloatingBody(cases[i].Mass, {static_cast<float>(i) * 5.0f, 0, 0});
        bodies.push_back(&body);
    }
    Step();  // settle into the simulation
    // Force and Acceleration act over the step that follows, so the velocities are compared only
    // after it.
    for (size_t i = 0; i < cases.size(); ++i) bodies[i]->AddForce({10, 0, 0}, cases[i].Mode);
    Step();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(cases[i].Mode)) + " mass " +
                     std::to_string(cases[i].Mass));
        EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].ExpectedDeltaV, 1e-3f);
        EXPECT_NEAR(bodies[i]->Velocity().y, 0.0f, 1e-5f);
    }
}

TEST_F(DynamicsTest, TorqueModesAndForceAtAPoint) {
    RigidBody& light = FloatingBody(1, {0, 0, 0});
    RigidBody& heavy = FloatingBody(4, {5, 0, 0});
    Step();
    // VelocityChange gives the whole 2 at once, while Acceleration gives 2 * 0.02 = 0.04 over the
    // step.
    light.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    heavy.AddTorque({0, 2, 0}, ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(light.AngularVelocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(heavy.AngularVelocity().y, 2.0f * c_Step, 1e-4f);  // mass-independent

    // A push off the centre both moves and turns.
    RigidBody& spun = FloatingBody(1, {10, 0, 0});
    Step();
    // The arm (0.5, 0, 0) crossed with the push (0, 0, 1) gives (0, -0.5, 0), hence the negative
    // turn. An impulse acts at once, so no step is needed before reading.
    spun.AddForceAtPosition({0, 0, 1}, spun.Position() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(spun.Velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(spun.AngularVelocity().y, -0.1f);  // +x arm, +z push: turns about -y
}

TEST_F(DynamicsTest, KinematicToDynamicStartsAtRestAwakeWithInertiaAndFalls) {
    Object& o = Spawn("shaving", {0, 5, 0}, [](Object& object) {
        object.AddComponent<BoxCollider>().Size = {1, 0.2f, 0.5f};
        auto& body = object.AddComponent<RigidBody>();
        body.IsKinematic = true;
        body.Mass = 2.0f;
    });
    auto& body = *o.GetComponent<RigidBody>();
    for (int i = 0; i < 10; ++i) {
        // Moving 0.5 per step amounts to 25 units a second, and none of that speed may remain when
        // the body is released below.
        o.GetTransform().Translate({0, 0, 0.5f}, Space::World);  // carried along by the chisel
        Step();
    }
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 5.0f);  // gravity ignores kinematic bodies

    body.SetKinematic(false);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-6f);
    body.AddTorque({1, 0, 0}, ForceMode::Impulse);
    // A unit impulse turns a 2 kg plank at 1/I: finite, so inertia came from the shape and the mass.
    const float spin = body.AngularVelocity().x;
    EXPECT_GT(spin, 0.5f);
    EXPECT_LT(spin, 50.0f);
    // Half a second of falling drops the body by a little over 1.2, from 5 to below 4.
    Step(25);
    EXPECT_LT(o.GetTransform().Position().y, 4.0f);
}

TEST_F(DynamicsTest, KinematicBodiesHoldWhatLandsFarFromTheirOrigin) {
    // A beam on its pivot with a plate hanging 3 out, as the end-of-level balance has, and a coin poured onto
    // the plate at real frame rates. A kinematic body must not give way: with the turning room of a dynamic
    // body left in it, each off-centre contact went into turning it and the coin sank through.
    struct Case {
        const char* Name;
        bool Scaled;          // under a parent scaled 2.2, the coin too
        bool TurnedKinematic;  // dynamic first, then held
    };
    for (const Case& c : {Case{"kinematic from the start", false, false}, Case{"scaled balance", true, false},
                          Case{"turned kinematic", false, true}}) {
        SCOPED_TRACE(c.Name);
        const float s = c.Scaled ? 2.2f : 1.0f;
        // The three cases run in one world and stand 40 apart.
        const float x = c.Scaled ? 40.0f : c.TurnedKinematic ? 80.0f : 0.0f;
        Object& root = Spawn("balance", {x, 0, 0}, [&](Object& o) { o.GetTransform().SetLocalScale(Vector3(s)); });
        // Spawn positions are in world space and need the factor s, while box sizes are local and
        // get it from the scaled root. The plate has no body of its own, so it belongs to the
        // beam's.
        Object& beam = Spawn("beam", {x, 3.4f * s, 0}, [&](Object& o) {
            o.AddComponent<BoxCollider>().Size = {7, 0.22f, 0.4f};
            auto& body = o.AddComponent<RigidBody>();
            body.IsKinematic = !c.TurnedKinematic;
            body.UseGravity = false;
        }, &root.GetTransform());
        Object& plate = Spawn("plate", {x + 3 * s, 2 * s, 0},
                              [](Object& o) { o.AddComponent<BoxCollider>().Size = {2.9f, 0.2f, 2.9f}; },
                              &beam.GetTransform());
        // The beam has to go through a step as a dynamic body first, or the last case would be the
        // same as the first.
        Step(1, 1.0f / 30);
        if (c.TurnedKinematic) beam.GetComponent<RigidBody>()->SetKinematic(true);
        // The coin lands 0.3 out and 0.2 aside from the plate's centre, far from the beam's
        // origin, where a beam able to turn would give way most.
        Object& coin = Spawn("coin", {x + 3.3f * s, 2.8f * s, 0.2f * s}, [](Object& o) {
            o.AddComponent<BoxCollider>().Size = {0.7f, 0.12f, 0.7f};
            o.AddComponent<RigidBody>().Mass = 0.4f;
        }, &root.GetTransform());
        coin.GetComponent<RigidBody>()->SetVelocity({0, -3, 0});
        Step(60, 1.0f / 30);
        // Resting on the plate: its centre half its thickness above the plate's top.
        const float rest = (0.1f + 0.06f) * s;
        EXPECT_NEAR(coin.GetTransform().Position().y - plate.GetTransform().Position().y, rest, 0.03f * s);
    }
}

TEST_F(DynamicsTest, AThrowSpinsByTheInertiaOfTheThrownShape) {
    // Held: kinematic with a trigger. Thrown: dynamic and solid, spun at once, in the same frame.
    auto spinAfterImpulse = [&](bool held, float x) {
        Object& o = Spawn("shaving", {x, 5, 0}, [&](Object& object) {
            auto& box = object.AddComponent<BoxCollider>();
            box.Size = {2, 0.2f, 0.5f};
            box.IsTrigger = held;
            auto& body = object.AddComponent<RigidBody>();
            body.IsKinematic = held;
            body.UseGravity = false;
        });
        Step();
        auto& body = *o.GetComponent<RigidBody>();
        if (held) {
            // No step runs between these calls and the torque, so the inertia has to be right as
            // soon as the switch is made and not at the next step.
            body.SetKinematic(false);
            o.GetComponent<Collider>()->SetTrigger(false);
        }
        body.AddTorque({0, 0, 1}, ForceMode::Impulse);
        return body.AngularVelocity().z;
    };
    const float thrown = spinAfterImpulse(true, 0);
    // This body was dynamic and solid from the start and serves as the reference for the thrown
    // one.
    const float always = spinAfterImpulse(false, 10);
    EXPECT_GT(always, 0.1f);
    EXPECT_NEAR(thrown, always, 1e-4f);
}

TEST_F(DynamicsTest, MassStaysAboveZeroAndDragDampsPerStep) {
    // Capturing starts before the body exists, because a mass of zero is raised to the minimum at
    // spawn as well as in the setter.
    LogCapture capture;
    RigidBody& body = FloatingBody(0.0f);
    EXPECT_FLOAT_EQ(body.Mass, RigidBody::c_MinimumMass);
    body.SetMass(-3.0f);
    EXPECT_FLOAT_EQ(body.Mass, RigidBody::c_MinimumMass);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "mass"));

    body.SetMass(1.0f);
    body.SetDrag(2.0f);
    body.SetVelocity({10, 0, 0});
    Step();
    // Drag divides instead of subtracting: 10 / 1.04 = 9.615, where 10 * (1 - 0.04) would give
    // 9.6. The tolerance is tight enough to tell them apart.
    EXPECT_NEAR(body.Velocity().x, 10.0f / (1.0f + c_Step * 2.0f), 1e-3f);
}

TEST_F(DynamicsTest, GravityCanBeSwitchedPerBodyAndReadGlobally) {
    EXPECT_FLOAT_EQ(Physics().Gravity().y, -9.81f);
    RigidBody& floating = FloatingBody(1, {0, 0, 0});
    RigidBody& falling = FloatingBody(1, {5, 0, 0});
    falling.SetUseGravity(true);
    // Set after both bodies were created, so the new gravity has to reach existing ones: ten steps
    // of 0.02 at 20 give a speed of 4 downward.
    Physics().SetGravity({0, -20, 0});
    Step(10);
    EXPECT_FLOAT_EQ(floating.Velocity().y, 0.0f);
    EXPECT_NEAR(falling.Velocity().y, -20.0f * 10 * c_Step, 1e-3f);
}

TEST_F(DynamicsTest, FastBodiesDoNotTunnelThroughThinWalls) {
    struct Case {
        const char* Name;
        bool Hull;
    };
    for (const Case& c : {Case{"ball", false}, Case{"shaving hull", true}}) {
        SCOPED_TRACE(c.Name);
        const float z = c.Hull ? 20.0f : 0.0f;
        Object& wall = StaticBox("wall", {0, 0, z}, {0.1f, 4, 4});
        auto& wallLog = wall.AddComponent<ContactLog>();
        Object& thrown = Spawn("thrown", {-3, 0, z}, [&](Object& o) {
            if (c.Hull) {
                auto& mesh = o.AddComponent<MeshCollider>();
                mesh.Convex = true;
                std::vector<Vector3> curl;
                for (int i = 0; i < 40; ++i) {
                    const float a = 0.3f * static_cast<float>(i);
                    curl.push_back({0.15f * std::cos(a), 0.15f * std::sin(a), 0.005f * static_cast<float>(i)});
                }
                mesh.SetMesh(curl);
            } else {
                o.AddComponent<SphereCollider>().Radius = 0.1f;
            }
            auto& body = o.AddComponent<RigidBody>();
            body.UseGravity = false;
            body.CollisionDetection = CollisionDetectionMode::Continuous;
        });
        auto& body = *thrown.GetComponent<RigidBody>();
        Step();
        // At 1.2 per step the centre would go from -3 to -1.8, -0.6 and 0.6, clearing a wall 0.1
        // thick without a step ending in it. Only the continuous mode stops it on the near side.
        body.SetVelocity({60, 0, 0});
        Step(10);
        EXPECT_LT(thrown.GetTransform().Position().x, 0.0f);
        EXPECT_EQ(wallLog.CollisionEnter, 1);
    }
}

TEST_F(DynamicsTest, FastBodiesCrossingAThinTriggerWithinOneStepStillReportIt) {
    Object& finish = StaticBox("finish", {0, 0, 0}, {0.1f, 4, 4}, true);
    auto& finishLog = finish.AddComponent<ContactLog>();
    // From -3.1 the steps end at -1.9, -0.7 and 0.5, while an overlap needs the centre within 0.15
    // of the gate. The enter and the exit must therefore come from the path between two steps.
    Object& thrown = Spawn("thrown", {-3.1f, 0, 0}, [](Object& o) {
        o.AddComponent<SphereCollider>().Radius = 0.1f;
        auto& body = o.AddComponent<RigidBody>();
        body.UseGravity = false;
        body.CollisionDetection = CollisionDetectionMode::Continuous;
    });
    auto& thrownLog = thrown.AddComponent<ContactLog>();
    Step();
    thrown.GetComponent<RigidBody>()->SetVelocity({60, 0, 0});  // 1.2 per step: no step ends inside the gate
    Step(6);
    EXPECT_GT(thrown.GetTransform().Position().x, 1.0f);
    EXPECT_EQ(finishLog.TriggerEnter, 1);
    EXPECT_EQ(finishLog.TriggerExit, 1);
    EXPECT_EQ(thrownLog.TriggerEnter, 1);
}

TEST_F(DynamicsTest, RemovingWhatABodySleepsOnWakesIt) {
    Object& shelf = StaticBox("shelf", {0, -0.5f, 0}, {4, 1, 4});
    StaticBox("floor", {0, -5.5f, 0}, {20, 1, 20});
    Object& ball = Ball("ball", {0, 0.25f, 0}, 0.25f);
    // Long enough for the ball to fall asleep on the shelf; a sleeping body is not moved, so
    // without being woken it would hang in the air once the shelf is gone.
    Step(200);
    ASSERT_TRUE(ball.GetComponent<RigidBody>()->IsSleeping());
    World.Destroy(&shelf);
    // The fall of 5 takes about a second, and 60 steps cover 1.2. The floor's top is at -5, so the
    // ball rests at -4.75.
    Step(60);
    EXPECT_NEAR(ball.GetTransform().Position().y, -4.75f, 0.05f);
}

TEST_F(DynamicsTest, HingePendulumSwingsWithinItsLimits) {
    // A bob hanging 1 below a pivot at the origin, free about z between -10 and +40 degrees.
    Object& bob = Spawn("bob", {0, -1, 0}, [](Object& o) {
        o.AddComponent<BoxCollider>().Size = Vector3(0.2f);
        o.AddComponent<RigidBody>().AngularDrag = 0.0f;
        auto& hinge = o.AddComponent<HingeJoint>();
        // Given in the bob's own space: 1 above its centre is the world origin, and with no
        // connected body the pivot stays fixed there.
        hinge.Anchor = {0, 1, 0};
        hinge.Axis = {0, 0, 1};
        hinge.UseLimits = true;
        hinge.MinAngle = -10.0f;
        hinge.MaxAngle = 40.0f;
    });
    auto& hinge = *bob.GetComponent<HingeJoint>();
    auto& body = *bob.GetComponent<RigidBody>();
    Step();
    ASSERT_TRUE(hinge.IsActive());
    // Unhindered, this speed would lift the bob by 9 / 19.62 = 0.46, a swing of about 57 degrees,
    // so it is sure to run into the 40 degree limit.
    body.SetVelocity({3, 0, 0});  // swings up toward +x: a positive turn about +z

    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Step();
        // The bob's own rotation about z tells the angle independently of the joint's reading.
        const Quaternion q = bob.GetTransform().Rotation();
        // For a turn about z alone, q.z is sin(angle / 2) and q.w is cos(angle / 2), so twice
        // their atan2 is the signed angle.
        const float angle = 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
        EXPECT_NEAR(angle, hinge.Angle(), 1.0f);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        EXPECT_NEAR(glm::length(bob.GetTransform().Position()), 1.0f, 0.05f);  // still hanging from the pivot
    }
    // The swing has to come close to both limits, or they would go untested, and may overshoot
    // each by up to 3 degrees.
    EXPECT_GT(highest, 35.0f);
    EXPECT_LT(highest, 43.0f);
    EXPECT_LT(lowest, -7.0f);
    EXPECT_GT(lowest, -13.0f);
}

TEST_F(DynamicsTest, ConeTwistJointKeepsALimbWithinItsCone) {
    // A limb hanging from a shoulder at the origin, free to swing 30 degrees either way, kicked sideways.
    Object& limb = Spawn("limb", {0, -1, 0}, [](Object& o) {
        o.AddComponent<CapsuleCollider>().Height = 1.0f;
        o.AddComponent<RigidBody>();
        auto& joint = o.AddComponent<ConeTwistJoint>();
        joint.Anchor = {0, 1, 0};
        // The axis runs along the limb, so swing is how far the limb's up leans away from the
        // world's up, which is measured below.
        joint.Axis = {0, 1, 0};
        joint.SwingLimit1 = 30.0f;
        joint.SwingLimit2 = 30.0f;
    });
    Step();
    // Tilting by 30 degrees takes a rise of only 0.13, while this speed of about 6.3 could lift
    // the limb by 2, so the cone is what stops it.
    limb.GetComponent<RigidBody>()->SetVelocity({6, 0, 2});
    float widest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Step();
        const Vector3 up = limb.GetTransform().Up();
        // Rounding can push up.y slightly past 1, where acos returns NaN, hence the clamp.
        widest = std::max(widest, std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f);
        EXPECT_NEAR(glm::length(limb.GetTransform().Position()), 1.0f, 0.05f);
    }
    EXPECT_GT(widest, 25.0f);
    EXPECT_LT(widest, 35.0f);
}

TEST_F(DynamicsTest, PointJointHoldsTwoBodiesTogether) {
    Object& anchor = Spawn("anchor", {0, 3, 0}, [](Object& o) {
        o.AddComponent<SphereCollider>().Radius = 0.2f;
        o.AddComponent<RigidBody>().IsKinematic = true;
    });
    Object& link = Spawn("link", {0, 2, 0}, [&](Object& o) {
        o.AddComponent<SphereCollider>().Radius = 0.2f;
        o.AddComponent<RigidBody>();
        auto& joint = o.AddComponent<PointJoint>();
        // One above the link is (0, 3, 0), the centre of the other body, so the distance between
        // the two centres has to stay 1.
        joint.Anchor = {0, 1, 0};
        joint.ConnectedBody = anchor.GetComponent<RigidBody>();
    });
    link.GetComponent<RigidBody>()->SetVelocity({2, 0, 0});
    for (int i = 0; i < 100; ++i) {
        // The held end moves 1 unit per second for two seconds; only the gap is checked, since the
        // link may swing meanwhile.
        anchor.GetTransform().Translate({0.02f, 0, 0}, Space::World);
        Step();
    }
    const float gap = glm::length(link.GetTransform().Position() - anchor.GetTransform().Position());
    EXPECT_NEAR(gap, 1.0f, 0.05f);
}

TEST_F(DynamicsTest, ReanchoredJointsKeepTheAnimatedPoseWhenTheDollGoesLimp) {
    // Two limbs on fixed shoulders, each jointed while kinematic and then moved by "animation" 0.8 sideways.
    // Going limp, the re-anchored one stays where the animation left it; the other swings back to its old pose.
    struct Limb {
        RigidBody* Body;
        PointJoint* Joint;
    };
    const auto limb = [&](float x) {
        Object& shoulder = Ball("shoulder", {x, 3, 0}, 0.2f, false, true);
        Object& arm = Spawn("arm", {x, 2, 0}, [&](Object& o) {
            o.AddComponent<SphereCollider>().Radius = 0.2f;
            auto& body = o.AddComponent<RigidBody>();
            body.IsKinematic = true;
            body.UseGravity = false;
            auto& joint = o.AddComponent<PointJoint>();
            joint.ConnectedBody = shoulder.GetComponent<RigidBody>();
        });
        return Limb{arm.GetComponent<RigidBody>(), arm.GetComponent<PointJoint>()};
    };
    const Limb reanchored = limb(0.0f);
    const Limb stale = limb(5.0f);
    Step(5);
    // Kinematic bodies go where their transform is put, whatever the joint says, so both joints
    // now remember a place 0.8 away from their limb.
    for (const Limb& l : {reanchored, stale}) l.Body->GetTransform().Translate({0.8f, 0, 0}, Space::World);
    Step(5);
    // Recomputes the anchor from the present pose: the arm at (0.8, 2) minus the shoulder at (0,
    // 3) is (0.8, -1).
    reanchored.Joint->ConfigureConnectedAnchor();
    EXPECT_NEAR(reanchored.Joint->ConnectedAnchor.x, 0.8f, 1e-4f);
    EXPECT_NEAR(reanchored.Joint->ConnectedAnchor.y, -1.0f, 1e-4f);
    for (const Limb& l : {reanchored, stale}) l.Body->SetKinematic(false);
    Step(50);
    EXPECT_NEAR(reanchored.Body->Position().x, 0.8f, 0.05f);
    EXPECT_NEAR(reanchored.Body->Position().y, 2.0f, 0.05f);
    EXPECT_LT(stale.Body->Position().x, 5.4f);  // pulled back toward x 5
}

TEST_F(DynamicsTest, SleepWakeAndNeverSleep) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    // Both balls start exactly on the floor, with centre height equal to radius, so there is no
    // fall or bounce to delay sleep.
    RigidBody& resting = *Ball("resting", {0, 0.5f, 0}, 0.5f).GetComponent<RigidBody>();
    RigidBody& restless = *Ball("restless", {3, 0.5f, 0}, 0.5f).GetComponent<RigidBody>();
    restless.SetNeverSleep(true);
    Step(200);
    EXPECT_TRUE(resting.IsSleeping());
    EXPECT_FALSE(restless.IsSleeping());

    // WakeUp, Sleep and the push take effect at once; no step runs between them and the checks.
    resting.WakeUp();
    EXPECT_FALSE(resting.IsSleeping());
    resting.Sleep();
    EXPECT_TRUE(resting.IsSleeping());
    resting.AddForce({0, 0, 1}, ForceMode::VelocityChange);  // a push wakes it
    EXPECT_FALSE(resting.IsSleeping());
}

TEST_F(DynamicsTest, AngularSpeedIsCapped) {
    RigidBody& body = FloatingBody(1);
    body.SetMaxAngularSpeed(20.0f);
    body.SetAngularVelocity({0, 60, 0});
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 20.0f, 1e-3f);
    // With a moment of inertia of 0.1 this would add about 1000 radians per second, so the cap has
    // to hold against torque as well as in the setter.
    body.AddTorque({0, 0, 100}, ForceMode::Impulse);
    Step();
    EXPECT_LE(glm::length(body.AngularVelocity()), 20.0f + 1e-3f);
}

TEST_F(DynamicsTest, BouncinessCombinesByTheStrongerMode) {
    // The floor has bounciness 0 and leaves its combine mode alone, so the ball's mode decides: a
    // bounciness of 1 gives 0.5 with Average and 1 with Maximum.
    auto dropHeight = [&](float x, float bounciness, PhysicsCombine combine) {
        Object& floor = StaticBox("floor", {x, -0.5f, 0}, {4, 1, 4});
        PhysicsMaterial dull;
        dull.Bounciness = 0.0f;
        floor.GetComponent<Collider>()->SetMaterial(dull);
        Object& ball = Ball("ball", {x, 3, 0}, 0.25f);
        PhysicsMaterial bouncy;
        bouncy.Bounciness = bounciness;
        bouncy.BounceCombine = combine;
        ball.GetComponent<Collider>()->SetMaterial(bouncy);
        return &ball;
    };
    Object* averaged = dropHeight(0, 1.0f, PhysicsCombine::Average);
    Object* maximum = dropHeight(10, 1.0f, PhysicsCombine::Maximum);
    Object* dead = dropHeight(20, 0.0f, PhysicsCombine::Average);
    float peakAveraged = 0, peakMaximum = 0, peakDead = 0;
    // Peaks are recorded only after the first impact; started earlier, they would pick up the drop
    // height of 3 itself.
    Step(45);  // past the first impact (about 0.7 s)
    for (int i = 0; i < 60; ++i) {
        Step();
        peakAveraged = std::max(peakAveraged, averaged->GetTransform().Position().y);
        peakMaximum = std::max(peakMaximum, maximum->GetTransform().Position().y);
        peakDead = std::max(peakDead, dead->GetTransform().Position().y);
    }
    EXPECT_GT(peakMaximum, 2.0f);                 // restitution 1: nearly back to the drop height
    // Half the speed means a quarter of the height: 2.75 / 4 + 0.25 is about 0.94 for the ball's
    // centre.
    EXPECT_GT(peakAveraged, 0.5f);                // restitution 0.5: a quarter of it
    EXPECT_LT(peakAveraged, peakMaximum - 0.5f);
    EXPECT_LT(peakDead, 0.3f);
}

TEST_F(DynamicsTest, InterpolatedBodiesAreDrawnBetweenSteps) {
    Object& o = Spawn("cap", {0, 0, 0}, [](Object& object) {
        object.AddComponent<SphereCollider>();
        auto& body = object.AddComponent<RigidBody>();
        body.UseGravity = false;
        body.Interpolation = RigidBodyInterpolation::Interpolate;
    });
    auto& body = *o.GetComponent<RigidBody>();
    Step();
    body.SetVelocity({1, 0, 0});
    float drawn = -1.0f;
    // The hook reads the transform while drawing and Reader reads it in Update, so one frame
    // yields both the drawn and the simulated position.
    World.AddHook(FramePhase::Render, [&] { drawn = o.GetTransform().Position().x; });
    float updateSeen = -1.0f;
    struct Reader : Component {
        float* Seen;
        void Update() override { *Seen = GetTransform().Position().x; }
    };
    // Update writes through Seen unchecked, so the pointer has to be set before the next frame
    // runs.
    o.AddComponent<Reader>().Seen = &updateSeen;

    Step(4);  // steady motion at 1 u/s
    const float simulated = o.GetTransform().Position().x;
    // With 0.01 of a 0.02 step elapsed, the drawn pose lies halfway between the last two simulated
    // ones, 0.01 behind the newer at this speed.
    World.Frame(0.01f);  // half a step later, no new step
    EXPECT_FLOAT_EQ(updateSeen, simulated);            // game code reads the simulated pose
    EXPECT_NEAR(drawn, simulated - 0.5f * c_Step, 1e-4f);  // drawn half a step behind it
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, simulated);  // and restored after the frame
}
