// Heap allocations while the physics steps; this binary links engine_diagnostics, which replaces the global
// operator new to count them (harmlessly for every other test in it).

#include "engine/diagnostics/AllocationCounter.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>
#include <vector>

using namespace engine;
using diagnostics::AllocationScope;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, SteadyStepsAllocateNothing) {
    StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    for (int i = 0; i < 5; ++i) StaticBox("gate", {static_cast<float>(i) * 3.0f - 6.0f, 2, 0}, {1, 1, 1}, true);
    for (int i = 0; i < 60; ++i) {
        Object& ball = Ball("ball", {static_cast<float>(i % 10) - 5.0f, 0.3f + static_cast<float>(i / 10), 3}, 0.3f);
        ball.GetComponent<RigidBody>()->SetNeverSleep(true);  // keep the solver and the contacts busy
        ball.AddComponent<ContactLog>();
    }
    Object& sweeper = Ball("sweeper", {-8, 2, 0}, 0.3f, false, true, true);
    auto& sweeperLog = sweeper.AddComponent<ContactLog>();
    auto sweep = [&](int step) {
        const float x = static_cast<float>(step % 160) * 0.1f - 8.0f;  // back and forth through the gates
        sweeper.GetTransform().SetPosition({x, 2, 0});
    };
    int step = 0;
    for (; step < 400; ++step) {
        sweep(step);
        Step();
    }
    const int entersBefore = sweeperLog.TriggerEnter;

    const AllocationScope steps;
    for (int i = 0; i < 200; ++i, ++step) {
        sweep(step);
        Physics().Step(0.02f);
    }
    EXPECT_EQ(steps.Count(), 0u);
    EXPECT_GT(sweeperLog.TriggerEnter, entersBefore);  // the window saw enters and exits
    EXPECT_GT(Physics().Stats().TouchingPairs, 50u);
}

TEST_F(PhysicsTest, GrowingMeshColliderAllocatesOnlyPastItsRoom) {
    Object& shaving = Spawn("shaving", {0, 0, 0}, [](Object& o) {
        o.AddComponent<RigidBody>().IsKinematic = true;
        auto& mesh = o.AddComponent<MeshCollider>();
        mesh.Convex = true;
        mesh.IsTrigger = true;
    });
    auto& collider = *shaving.GetComponent<MeshCollider>();
    std::vector<Vector3> points;
    points.reserve(2000);
    auto grow = [&](MeshCollider& target, int count) {
        for (int i = 0; i < count; ++i) {
            const float a = 0.4f * static_cast<float>(points.size());
            points.push_back({std::cos(a), std::sin(a), 0.01f * static_cast<float>(points.size())});
            target.SetMesh(points);
        }
    };

    // With room reserved, a point set growing every frame into it never allocates.
    collider.Reserve(1000);
    grow(collider, 8);
    const AllocationScope reserved;
    grow(collider, 900);
    EXPECT_EQ(reserved.Count(), 0u);
    ASSERT_EQ(collider.Vertices().size(), 908u);
    EXPECT_EQ(collider.Vertices().back(), points.back());

    // Without, it still grows geometrically: a handful of reallocations, not one per frame.
    Object& other = Spawn("other", {5, 0, 0}, [](Object& o) { o.AddComponent<MeshCollider>().Convex = true; });
    auto& unreserved = *other.GetComponent<MeshCollider>();
    points.clear();
    const AllocationScope growing;
    grow(unreserved, 1000);
    EXPECT_LE(growing.Count(), 12u);
    EXPECT_EQ(unreserved.Vertices().size(), 1000u);
}
