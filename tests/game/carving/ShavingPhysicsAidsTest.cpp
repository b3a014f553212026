// Floating bodies and the trigger zones that act on thrown shavings.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ShavingPhysicsAids.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Motion/ConstantAcceleration.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

// Builds small scenes in a test world, steps them so that the components start, then reads the
// bodies and the components' public state back. The floating tests go through MakeFloater or
// assemble an object by hand, and let the simulation supply the motion. The zone tests skip the
// simulated contact: they call OnTriggerEnter with a collider, so the number and order of entries
// are exact. That works because the handlers find the body or shaving from the collider they are
// given. The last test checks that a camera component takes itself off.
class ShavingPhysicsAidsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterCarvingComponents();
    }

    // A dynamic body of mass 1 with a box mesh of `size`, floating on water at y = 0.
    Floater& MakeFloater(Vector3 position, Vector3 size = Vector3(1.0f), float immersion = 0.0f) {
        World.BeginBuild();
        engine::Object& o = World.CreateObject("Floating");
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::MeshFilter>().SharedMesh = engine::PrimitiveMesh::BuildBox(size);
        o.AddComponent<engine::MeshRenderer>();
        // The mesh keeps the size it was asked for while the collider gets at least 0.01 per axis.
        // A flat (1, 0, 1) floater therefore has a mesh without volume but a box 0.01 thick to
        // collide with.
        o.AddComponent<engine::BoxCollider>().Size = glm::max(size, Vector3(0.01f));
        o.AddComponent<engine::RigidBody>();
        Floater& floater = o.AddComponent<Floater>();
        // Set before EndBuild and before any step, so the floater already has its immersion when
        // it first acts.
        floater.ImmersionControl = immersion;
        World.EndBuild();
        return floater;
    }

    // Dereferences without a check, so the component's object must own a RigidBody. The bare
    // floater further down has none and is not passed here.
    engine::RigidBody& Body(const engine::Component& c) { return *c.GetComponent<engine::RigidBody>(); }
};

TEST_F(ShavingPhysicsAidsTest, ACubeAtHalfImmersionSettlesHalfUnderTheSurface) {
    // The same cube is settled at two frame lengths, so a force or damping that depends on the
    // step size fails one of the rounds.
    for (float dt : {c_Dt, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        Floater& floater = MakeFloater({0.3f, 1.5f, 0.0f}, Vector3(1.0f), 0.5f);
        // The step count scales with dt to give about ten seconds in both rounds, around 300 steps
        // at 1/30.
        Step(static_cast<int>(10.0f / dt), dt);
        const engine::RigidBody& body = Body(floater);
        // The unit cube's centre on the water line at y = 0 means its lower half, from -0.5 to 0,
        // is under water.
        EXPECT_NEAR(body.Position().y, 0.0f, 0.03f);
        EXPECT_NEAR(floater.ImmersionRate, 0.5f, 0.03f);
        EXPECT_NEAR(floater.Density, 2.0f, 1e-3f);  // mass 1 over half of a unit volume
        EXPECT_LT(glm::length(body.Velocity()), 0.05f);
        // The next round puts its cube at the same starting point, so this one has to go first.
        World.Destroy(&floater.GetObject());
    }
}

TEST_F(ShavingPhysicsAidsTest, BuoyancyIsSharedAmongTheSubmergedCornersOnly) {
    Floater& above = MakeFloater({0.0f, 5.0f, 0.0f});
    Floater& under = MakeFloater({5.0f, -5.0f, 0.0f});
    Step(2);  // floaters start acting in the frame after they are made
    EXPECT_FLOAT_EQ(above.ImmersionRate, 0.0f);
    EXPECT_FLOAT_EQ(above.ArchimedesPush, 0.0f);
    for (const Floater::Buoy& buoy : above.Buoys) EXPECT_FALSE(buoy.InWater);

    EXPECT_FLOAT_EQ(under.ImmersionRate, 1.0f);
    // 1 x 2 x 9.81 = 19.62, twice the weight of a mass of 1, which is why the body is rising a few
    // steps later.
    EXPECT_NEAR(under.ArchimedesPush, 1.0f * 2.0f * 9.81f, 1e-3f);  // volume x density x gravity
    float shares = 0.0f;
    for (const Floater::Buoy& buoy : under.Buoys) {
        EXPECT_TRUE(buoy.InWater);
        shares += buoy.ForceFactor;
    }
    // The factors are fractions of one total push. If they did not add up to 1, the lift would
    // depend on how many corners are wet.
    EXPECT_NEAR(shares, 1.0f, 1e-5f);
    Step(5);
    EXPECT_GT(Body(under).Velocity().y, 0.0f);  // pushed up
}

TEST_F(ShavingPhysicsAidsTest, AFlatBodyKeepsItsDensityAndAFloaterWithoutABodyWarns) {
    // Zero height gives zero volume, and mass over volume would be infinite. The density has to
    // stay at 2 instead, and the finite position shows that no infinity reached the body.
    Floater& flat = MakeFloater({0.0f, 0.0f, 0.0f}, Vector3(1.0f, 0.0f, 1.0f), 0.5f);
    Step(3);
    EXPECT_FLOAT_EQ(flat.Density, 2.0f);
    EXPECT_TRUE(std::isfinite(Body(flat).Position().y));

    engine::LogCapture capture;
    World.BeginBuild();
    engine::Object& bare = World.CreateObject("Bare");
    Floater& lonely = bare.AddComponent<Floater>();
    World.EndBuild();
    Step(3);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "does not float"));
    EXPECT_FALSE(lonely.IsBuoyInit);

    // A held shaving has no mesh until it grows: no warning, and it floats once thrown with one.
    engine::LogCapture held;
    World.BeginBuild();
    engine::Object& shaving = World.CreateObject("Held");
    engine::MeshFilter& filter = shaving.AddComponent<engine::MeshFilter>();
    shaving.AddComponent<engine::MeshRenderer>();
    shaving.AddComponent<engine::BoxCollider>();
    engine::RigidBody& body = shaving.AddComponent<engine::RigidBody>();
    body.IsKinematic = true;
    Floater& growing = shaving.AddComponent<Floater>();
    World.EndBuild();
    Step(3);
    // This capture was opened after the bare floater had warned, so that earlier message cannot be
    // mistaken for one from the held shaving.
    EXPECT_FALSE(held.Contains(engine::LogLevel::Warning, "does not float"));
    // The mesh goes in before the body is released, with no step in between, so the floater does
    // not meet a free body without a mesh.
    filter.SharedMesh = engine::PrimitiveMesh::BuildBox(Vector3(1.0f));
    body.SetKinematic(false);
    Step(3);
    EXPECT_TRUE(growing.IsBuoyInit);
    EXPECT_FALSE(held.Contains(engine::LogLevel::Warning, "does not float"));
}

TEST_F(ShavingPhysicsAidsTest, AForceAreaRedirectsEachBodyOnce) {
    World.BeginBuild();
    engine::Object& zone = World.CreateObject("Zone");
    ForceAreaEffector& effector = zone.AddComponent<ForceAreaEffector>();
    engine::Object& o = World.CreateObject("Shaving");
    engine::BoxCollider& collider = o.AddComponent<engine::BoxCollider>();
    engine::RigidBody& body = o.AddComponent<engine::RigidBody>();
    body.UseGravity = false;
    World.EndBuild();
    Step();
    body.SetVelocity({0.0f, 0.0f, 10.0f});
    body.SetAngularVelocity({0.0f, 0.0f, 4.0f});
    effector.OnTriggerEnter(collider);
    const Vector3 v = body.Velocity();
    // From a forward speed of 10 the zone adds -0.15 x 10 = -1.5 sideways and 0.3 x 10 = 3
    // upwards, and leaves z alone.
    EXPECT_NEAR(v.x, -1.5f, 1e-4f);
    EXPECT_NEAR(v.y, 3.0f, 1e-4f);
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);
    const Vector3 heading = body.Rotation() * Vector3(0, 0, 1);
    // The body is turned to its new horizontal course: -1.5 / 10 = -0.15, the same ratio as the
    // velocity.
    EXPECT_NEAR(heading.x / heading.z, -0.15f, 1e-4f);
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.6f * 4.0f, 1e-3f);

    body.SetVelocity({0.0f, 0.0f, 5.0f});
    effector.OnTriggerEnter(collider);
    // A second redirect would have given -0.15 x 5 = -0.75. That value appears below, once the
    // reset has made the zone forget the body.
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-6f);  // once per zone

    effector.ResetForReuse();  // the zone's element is reused
    effector.OnTriggerEnter(collider);
    EXPECT_NEAR(body.Velocity().x, -0.75f, 1e-4f);
}

TEST_F(ShavingPhysicsAidsTest, ShavingsArePushedSidewaysOnceAndOnlyWhenFlying) {
    World.BeginBuild();
    engine::Object& zone = World.CreateObject("Zone");
    MoveSpiralOutOfTheWay& push = zone.AddComponent<MoveSpiralOutOfTheWay>();
    auto make = [&](const char* name, bool kinematic, bool shaving) -> engine::BoxCollider& {
        engine::Object& o = World.CreateObject(name);
        if (shaving) o.AddComponent<SpiralScrit>();
        o.AddComponent<engine::RigidBody>().IsKinematic = kinematic;
        return o.AddComponent<engine::BoxCollider>();
    };
    engine::BoxCollider& held = make("Held", true, true);
    engine::BoxCollider& thrown = make("Thrown", false, true);
    engine::BoxCollider& crate = make("Crate", false, false);
    World.EndBuild();
    Step();
    // The thrown shaving enters twice, the held one and the crate once. The held one is kinematic
    // and the crate has no SpiralScrit, so neither may get a push.
    for (engine::BoxCollider* c : {&held, &thrown, &crate, &thrown}) push.OnTriggerEnter(*c);
    EXPECT_EQ(held.GetComponent<ConstantAcceleration>(), nullptr);
    EXPECT_EQ(crate.GetComponent<ConstantAcceleration>(), nullptr);
    std::vector<ConstantAcceleration*> pushes;
    // Collects all pushes on the object, since GetComponent alone would not reveal a second one.
    thrown.GetObject().GetComponents(pushes);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]->Acceleration, Vector3(-0.5f, 0.0f, 0.0f));
}

TEST_F(ShavingPhysicsAidsTest, CameraMoveBackRemovesItself) {
    engine::Object& camera = World.CreateObject("Camera");
    camera.AddComponent<MoveCameraBack>();
    Step();
    EXPECT_EQ(camera.GetComponent<MoveCameraBack>(), nullptr);
}

}  // namespace
