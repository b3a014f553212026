#pragma once
// The simulation of one engine::World: a Bullet dynamics world stepped once per fixed step, after the
// components' FixedUpdate. Each step: apply pending changes (new colliders, shape swaps, layer changes,
// kinematic and moved poses from transforms), simulate one step of the fixed length, write dynamic poses back
// to transforms, then deliver trigger and collision callbacks.
//
// Created on first use by PhysicsWorld::Of(world) (every body and collider does so when enabled) and owned by
// the world's fixed-step hook, so it lives exactly as long as the world. Tests and the headless build run the
// same simulation.
//
// Pairs and events:
// - Solid pairs need a dynamic side; trigger pairs need a body (kinematic or dynamic) on either side; two
//   static colliders never pair. Layers come from the 32 x 32 matrix, then IgnoreCollision.
// - Contacts are diffed after every step per pair of collider ids, so re-creating a collider's simulation
//   object (a new shape, a kinematic switch, a layer change) keeps its contacts. Callbacks go to the enabled
//   components of each collider's object and of its body's object; destroying anything inside one is safe.
// - Stay callbacks pause while both sides sleep.

#include "engine/core/Types.h"
#include "engine/core/World.h"
#include "engine/physics/DebugLine.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btSphereShape;

namespace engine {

class Collider;
class ContactTracker;
class Joint;
class RigidBody;

// Counts and timings of the last step, for benchmarks and the debug overlay.
struct PhysicsStats {
    size_t Bodies = 0;
    size_t Colliders = 0;
    size_t TouchingPairs = 0;
    double SyncSeconds = 0.0;       // pending changes and poses into the simulation
    double SimulateSeconds = 0.0;   // Bullet's own step
    double WriteBackSeconds = 0.0;  // poses out to transforms
    double ContactSeconds = 0.0;    // pair diff and callbacks
};

class PhysicsWorld {
    struct Key {
        explicit Key() = default;
    };

public:
    // The world's simulation, created on first use.
    static PhysicsWorld& Of(World& world);
    static PhysicsWorld* Find(const World& world);
    static PhysicsWorld& Current() { return Of(World::Current()); }

    // Made by Of() only.
    PhysicsWorld(World& world, Key);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& GetWorld() const { return *m_World; }

    Vector3 Gravity() const { return m_Gravity; }
    void SetGravity(const Vector3& gravity);

    const LayerMatrix& Layers() const { return m_Layers; }
    void SetLayerMatrix(const LayerMatrix& matrix);
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const { return m_Layers.Collides(layerA, layerB); }

    // Stops (or restores) contacts between two colliders. A collider that is part of a body's shape stands for
    // the whole shape here.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

    // Queries see the colliders as they are now (pending changes are applied first). Triggers are hit unless
    // told otherwise. `direction` need not be normalised.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), LayerMask layerMask = AllLayers,
                 TriggerHits triggers = TriggerHits::Include);
    // Every hit along the ray, nearest first; returns how many (out is cleared first).
    size_t RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
                      float maxDistance = std::numeric_limits<float>::infinity(), LayerMask layerMask = AllLayers,
                      TriggerHits triggers = TriggerHits::Include);
    // Colliders touching the sphere, each once; returns how many (out is cleared first).
    size_t OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                         LayerMask layerMask = AllLayers, TriggerHits triggers = TriggerHits::Include);

    // One simulation step of `dt` seconds with its callbacks; the fixed-step hook calls it with the fixed step.
    void Step(float dt);
    // Applies pending changes and transform moves without stepping.
    void SyncTransforms();

    // Collider outlines (and joints) as line segments, for the renderer's debug view.
    void DebugLines(std::vector<DebugLine>& out);

    const PhysicsStats& Stats() const { return m_Stats; }

private:
    friend class Collider;
    friend class RigidBody;
    friend class Joint;
    friend class ContactTracker;

    struct Bullet;

    // Ids for colliders and bodies, unique in the process.
    static uint32_t NewId();
    // The collider behind a simulation object; `childIndex` picks the child of a compound body shape.
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);

    // Registration, from the components' OnEnable / OnDisable / setters.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ForgetCollider(Collider& collider);  // destroyed: drops its ignore entries
    void ColliderChanged(Collider& collider);  // trigger flag
    // Brings pending attachments and the body's shape (so its inertia) up to date before a force needs them.
    void PrepareBody(RigidBody* body);
    void MaterialChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyModeChanged(RigidBody& body);     // kinematic switch
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    // Attachment of colliders to bodies, and shapes.
    static RigidBody* FindBodyFor(const Collider& collider);
    static bool IsStandalone(const Collider& collider);
    static btCollisionObject* Holder(const Collider& collider);
    static int LayerOf(const Collider& collider);
    static void ClearCompound(btCompoundShape& compound);
    void ResolveAttachments();
    void Attach(Collider& collider, RigidBody* body);
    void Detach(Collider& collider);
    void RebuildShape(Collider& collider);
    void RebuildBodyShape(RigidBody& body);
    bool UpdateChildPose(Collider& collider, bool applyToShape);

    // Simulation objects.
    void AddToSimulation(btCollisionObject& object, int layer);
    void RemoveFromSimulation(btCollisionObject& object);
    void Refilter(btCollisionObject& object, int layer);
    void RefilterAll();
    void UpdateBounds(btCollisionObject& object);
    void WakeTouching(const btCollisionObject& object);
    bool IgnoredObjects(const btCollisionObject& a, const btCollisionObject& b) const;

    // Stepping.
    void Sync(float dt, bool forStep);
    void SyncCollider(Collider& collider);
    void SyncBody(RigidBody& body, float dt, bool forStep);
    void WriteBack();
    void SweepFastBodies();
    void AbsorbOwnMoves(RigidBody& body);
    void ShowInterpolatedPoses();
    void RestoreSimulatedPoses();
    void SyncJoints();
    void CreateJoint(Joint& joint);
    void TearDownJoint(Joint& joint);
    static bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& from,
                           Vector3& to);

    World* m_World;
    std::unique_ptr<Bullet> m_Bullet;
    std::unique_ptr<ContactTracker> m_Contacts;
    std::vector<Collider*> m_Colliders;
    std::vector<RigidBody*> m_Bodies;   // parents before children, so poses are written top-down
    std::vector<Joint*> m_Joints;
    std::vector<uint64_t> m_Ignored;    // sorted pair keys of collider ids
    std::vector<Collider*> m_Scratch;
    LayerMatrix m_Layers;
    Vector3 m_Gravity{0.0f, -9.81f, 0.0f};
    PhysicsStats m_Stats;
    double m_RenderAccumulator = 0.0;
    float m_LastStep = 0.02f;
    bool m_AttachPending = false;
    bool m_JointsPending = false;
    bool m_Stepping = false;
};

}  // namespace engine
