/*
 * Follows designer fields from JSON text through a parsed template into live components, and from
 * there into the simulation. Component types are registered first, then the template is parsed and
 * built, the fields are compared, and at last the world is stepped to see that the joint and the
 * collider links work.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsComponents.h"

#include <nlohmann/json.hpp>

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, TemplatesCarryDesignerFieldsIntoTheSimulation) {
    // This has to come before the template is used, as its components are named by these
    // registered types.
    RegisterPhysicsComponents();
    RegisterPhysicsComponents();  // harmless twice
    for (const char* name : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "FixedJoint", "HingeJoint", "PointJoint", "ConeTwistJoint"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;

    const auto json = nlohmann::json::parse(R"({
        "name": "Pendulum",
        "components": [
            {"type": "BoxCollider", "Size": [4, 0.2, 1], "Material": {"Friction": 0.2, "Bounciness": 0.5}},
            {"type": "RigidBody", "IsKinematic": true}
        ],
        "children": [{
            "name": "Bob",
            "transform": {"position": [0, -2, 0]},
            "components": [
                {"type": "CapsuleCollider", "Radius": 0.2, "Height": 1, "Direction": 0, "IsTrigger": true},
                {"type": "RigidBody", "Mass": 3, "Drag": 0.5, "Interpolation": 1, "CollisionDetection": 1},
                {"type": "HingeJoint", "ConnectedBody": {"ref": ""}, "Anchor": [0, 2, 0], "Axis": [0, 0, 1],
                 "UseLimits": true, "MinAngle": -20, "MaxAngle": 20}
            ]
        }]
    })");
    std::vector<std::string> errors;
    const auto pendulum = Template::Parse(json, "Templates/Pendulum.json", &errors);
    // The guard keeps the message from indexing an empty error list.
    ASSERT_TRUE(pendulum) << (errors.empty() ? "" : errors[0]);
    Object* root = pendulum->Build(World);
    ASSERT_TRUE(root);
    Transform* bobTransform = root->GetTransform().Find("Bob");
    ASSERT_TRUE(bobTransform);
    Object& bob = bobTransform->GetObject();

    auto& box = *root->GetComponent<BoxCollider>();
    EXPECT_EQ(box.Size, Vector3(4, 0.2f, 1));
    EXPECT_FLOAT_EQ(box.Material.Bounciness, 0.5f);
    EXPECT_TRUE(root->GetComponent<RigidBody>()->IsKinematic);
    auto& capsule = *bob.GetComponent<CapsuleCollider>();
    EXPECT_TRUE(capsule.IsTrigger);
    EXPECT_EQ(capsule.Direction, 0);
    auto& body = *bob.GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body.Mass, 3.0f);
    // Enum fields are plain numbers in the template: 1 gives Interpolate here and Continuous
    // below.
    EXPECT_EQ(body.Interpolation, RigidBodyInterpolation::Interpolate);
    EXPECT_EQ(body.CollisionDetection, CollisionDetectionMode::Continuous);
    auto& hinge = *bob.GetComponent<HingeJoint>();
    // The reference must lead to the body built in the same pass on the parent, not to the bob's
    // own.
    EXPECT_EQ(hinge.ConnectedBody.Get(), root->GetComponent<RigidBody>());

    // Links are checked once a step has run. The bob is a child of the beam, yet its capsule must
    // attach to the bob's own body and not to the parent's.
    Step();
    EXPECT_TRUE(hinge.IsActive());
    EXPECT_EQ(capsule.AttachedBody(), &body);
    EXPECT_EQ(box.AttachedBody(), root->GetComponent<RigidBody>());
    // The bob hangs from the kinematic beam instead of falling away.
    Step(50);
    // The bob starts 2 below the root and its anchor is 2 above itself, so the hinge sits at the
    // root's position. A working hinge keeps the distance at 2, while a free fall would soon
    // stretch it.
    EXPECT_NEAR(glm::length(bob.GetTransform().Position() - root->GetTransform().Position()), 2.0f, 0.05f);
}
