// 500 shavings (convex hulls of ~200 points) dropped onto a course of static boxes, stepped at 50 Hz: once
// through our layer (PhysicsWorld::Step, with a contact listener on every shaving) and once as the same scene
// built on Bullet directly. Each iteration builds the scene afresh (untimed) and times the steps from the
// drop until the pile has settled; the time reported is per fixed step. The engine run also reports its own
// split: Bullet's step and our layer around it. Figures and how to run: docs/performance.md, "Physics".

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int c_Shavings = 500;
constexpr int c_Steps = 250;  // 5 s: falling, landing, settling
constexpr float c_Step = 0.02f;
constexpr int c_CourseX = 20, c_CourseZ = 10;

// A curled strip: two edges of a spiral, 100 points each.
std::vector<Vector3> ShavingPoints() {
    std::vector<Vector3> points;
    for (int i = 0; i < 100; ++i) {
        const float a = 0.12f * static_cast<float>(i);
        const float r = 0.25f + 0.0025f * static_cast<float>(i);
        for (float z : {-0.06f, 0.06f}) points.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    return points;
}

Vector3 BoxPosition(int x, int z) {
    const float height = 0.6f * std::sin(0.5f * static_cast<float>(x)) + 0.4f * std::cos(0.7f * static_cast<float>(z));
    return {static_cast<float>(x) * 1.6f - 16.0f, height, static_cast<float>(z) * 1.6f - 8.0f};
}
const Vector3 c_BoxSize{1.5f, 0.5f, 1.5f};

Vector3 ShavingPosition(int i) {
    const int x = i % 20, z = (i / 20) % 5, y = i / 100;
    return {static_cast<float>(x) * 1.5f - 15.0f, 3.0f + 1.2f * static_cast<float>(y), static_cast<float>(z) * 1.5f - 3.5f};
}

// Multiplied, as Bullet combines friction, so that both scenes meet the same contact friction.
const PhysicsMaterial c_Material{std::sqrt(0.6f), 0.0f, PhysicsCombine::Multiply, PhysicsCombine::Average};

Quaternion ShavingRotation(int i) { return glm::angleAxis(0.37f * static_cast<float>(i), glm::normalize(Vector3(1, 2, 3))); }

struct ImpactCounter : Component {
    int Impacts = 0;
    void OnCollisionEnter(const Collision&) override { ++Impacts; }
};

void BM_ShavingsOnCourse_Engine(benchmark::State& state) {
    const std::vector<Vector3> points = ShavingPoints();
    double bulletSeconds = 0.0, syncSeconds = 0.0, writeSeconds = 0.0, contactSeconds = 0.0;
    size_t pairs = 0;
    for (auto _ : state) {
        World world;
        PhysicsWorld& physics = PhysicsWorld::Of(world);
        for (int x = 0; x < c_CourseX; ++x) {
            for (int z = 0; z < c_CourseZ; ++z) {
                Object& box = world.CreateObject("course");
                box.GetTransform().SetPosition(BoxPosition(x, z));
                auto& collider = box.AddComponent<BoxCollider>();
                collider.SetMaterial(c_Material);
                collider.SetSize(c_BoxSize);
            }
        }
        for (int i = 0; i < c_Shavings; ++i) {
            Object& shaving = world.CreateObject("shaving");
            shaving.GetTransform().SetPositionAndRotation(ShavingPosition(i), ShavingRotation(i));
            auto& mesh = shaving.AddComponent<MeshCollider>();
            mesh.SetMaterial(c_Material);
            mesh.SetConvex(true);
            mesh.SetMesh(points);
            shaving.AddComponent<RigidBody>();
            shaving.AddComponent<ImpactCounter>();
        }
        physics.SyncTransforms();

        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < c_Steps; ++s) {
            physics.Step(c_Step);
            const PhysicsStats& stats = physics.Stats();
            bulletSeconds += stats.SimulateSeconds;
            syncSeconds += stats.SyncSeconds;
            writeSeconds += stats.WriteBackSeconds;
            contactSeconds += stats.ContactSeconds;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / c_Steps);
        pairs = physics.Stats().TouchingPairs;
    }
    const double steps = static_cast<double>(state.iterations()) * c_Steps;
    const double layerSeconds = syncSeconds + writeSeconds + contactSeconds;
    state.counters["bullet_ms"] = 1e3 * bulletSeconds / steps;
    state.counters["sync_ms"] = 1e3 * syncSeconds / steps;
    state.counters["write_ms"] = 1e3 * writeSeconds / steps;
    state.counters["contacts_ms"] = 1e3 * contactSeconds / steps;
    state.counters["layer_pct"] = 100.0 * layerSeconds / bulletSeconds;
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_ShavingsOnCourse_Engine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same scene on Bullet alone, configured and filled as our layer does it (static colliders first, then the
// bodies with their shapes; explicit groups; sleeping static objects re-bounded only when moved; the same
// sleep thresholds, damping and friction), so both simulate the very same steps.
void BM_ShavingsOnCourse_RawBullet(benchmark::State& state) {
    const std::vector<Vector3> points = ShavingPoints();
    size_t pairs = 0;
    for (auto _ : state) {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        const float friction = c_Material.Friction;
        volatile float step = c_Step;  // computed at run time, as the body computes it
        const float angularDamping = 1.0f - std::pow(1.0f + step * 0.05f, -1.0f / step);

        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btCollisionObject>> objects;
        for (int x = 0; x < c_CourseX; ++x) {
            for (int z = 0; z < c_CourseZ; ++z) {
                auto box = std::make_unique<btBoxShape>(btVector3(0.5f * c_BoxSize.x, 0.5f * c_BoxSize.y, 0.5f * c_BoxSize.z));
                auto object = std::make_unique<btCollisionObject>();
                const Vector3 p = BoxPosition(x, z);
                object->setCollisionShape(box.get());
                object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                object->setFriction(friction);
                object->forceActivationState(ISLAND_SLEEPING);
                world.addCollisionObject(object.get(), 1, -1);
                shapes.push_back(std::move(box));
                objects.push_back(std::move(object));
            }
        }

        for (int i = 0; i < c_Shavings; ++i) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vector3& p : points) hull->addPoint(btVector3(p.x, p.y, p.z), false);
            hull->setLocalScaling(btVector3(1, 1, 1));
            hull->optimizeConvexHull();
            hull->setMargin(MeshCollider::c_HullMargin);
            btVector3 inertia;
            hull->calculateLocalInertia(1.0f, inertia);
            const Vector3 p = ShavingPosition(i);
            const Quaternion q = glm::normalize(ShavingRotation(i));  // as a transform stores it
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, hull.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
            info.m_friction = friction;
            info.m_angularDamping = angularDamping;
            auto body = std::make_unique<btRigidBody>(info);
            body->setSleepingThresholds(RigidBody::c_SleepLinearSpeed, RigidBody::c_SleepAngularSpeed);
            world.addRigidBody(body.get(), 1, -1);
            shapes.push_back(std::move(hull));
            objects.push_back(std::move(body));
        }
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < c_Steps; ++s) world.stepSimulation(c_Step, 0, c_Step);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / c_Steps);
        pairs = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            if (dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0) ++pairs;

        for (auto& object : objects) {
            if (auto* body = btRigidBody::upcast(object.get()))
                world.removeRigidBody(body);
            else
                world.removeCollisionObject(object.get());
        }
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_ShavingsOnCourse_RawBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
