/*
 * Puts together test scenes and records what their contacts report. StaticBox and Ball both go
 * through Spawn, passing a lambda that adds and fills the components inside one BeginBuild and
 * EndBuild bracket. A ContactLog added to an object keeps running totals, while its other fields
 * are overwritten and describe the latest event.
 */
#pragma once
// Shared pieces of the physics tests: a world with its simulation, objects built with their designer fields
// set before they wake, and a component that counts the contact callbacks its object receives.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <functional>

namespace physics_test {

// Trigger callbacks receive just the other collider, so they update LastOther and leave LastSelf,
// the velocity and the contact fields as the last collision set them. Nothing here resets the
// counters: compare values from before and after when testing a later phase.
struct ContactLog : engine::Component {
    int TriggerEnter = 0, TriggerStay = 0, TriggerExit = 0;
    int CollisionEnter = 0, CollisionStay = 0, CollisionExit = 0;
    engine::Handle<engine::Collider> LastOther;
    engine::Handle<engine::Collider> LastSelf;
    engine::Vector3 RelativeVelocity{0.0f};
    engine::ContactPoint FirstContact;
    size_t ContactCount = 0;

    int Enters() const { return TriggerEnter + CollisionEnter; }
    int Exits() const { return TriggerExit + CollisionExit; }

    void OnTriggerEnter(engine::Collider& other) override { ++TriggerEnter, LastOther = &other; }
    void OnTriggerStay(engine::Collider& other) override { ++TriggerStay, LastOther = &other; }
    void OnTriggerExit(engine::Collider& other) override { ++TriggerExit, LastOther = &other; }
    void OnCollisionEnter(const engine::Collision& c) override { ++CollisionEnter, Record(c); }
    void OnCollisionStay(const engine::Collision& c) override { ++CollisionStay, Record(c); }
    void OnCollisionExit(const engine::Collision& c) override { ++CollisionExit, Record(c); }

    void Record(const engine::Collision& c) {
        LastOther = c.Other;
        LastSelf = c.Self;
        RelativeVelocity = c.RelativeVelocity;
        ContactCount = c.Contacts.size();
        // An event may carry no contact points. FirstContact then keeps its older value, so trust
        // it only when ContactCount is above zero.
        if (!c.Contacts.empty()) FirstContact = c.Contacts[0];
    }
};

class PhysicsTest : public testing_support::WorldTest {
protected:
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(World); }

    // Creates an object whose components are added (and their fields set) before any of them wakes.
    engine::Object& Spawn(const char* name, const engine::Vector3& position,
                          const std::function<void(engine::Object&)>& build, engine::Transform* parent = nullptr) {
        // Components added by the callback stay asleep until EndBuild, so the position and their
        // fields are in place when they wake.
        World.BeginBuild();
        engine::Object& o = World.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        build(o);
        World.EndBuild();
        return o;
    }

    engine::Object& StaticBox(const char* name, const engine::Vector3& position, const engine::Vector3& size,
                              bool trigger = false) {
        // No RigidBody is added, which is what makes the box static. Size is the full extent: 1
        // reaches 0.5 to either side. Capturing by reference is fine because Spawn runs the lambda
        // before it returns.
        return Spawn(name, position, [&](engine::Object& o) {
            auto& box = o.AddComponent<engine::BoxCollider>();
            box.Size = size;
            box.IsTrigger = trigger;
        });
    }

    // The flags are positional, so a kinematic ball has to spell out gravity too. A call that ends
    // in radius, false turns off gravity and leaves the ball dynamic and solid.
    engine::Object& Ball(const char* name, const engine::Vector3& position, float radius, bool gravity = true,
                         bool kinematic = false, bool trigger = false) {
        return Spawn(name, position, [&](engine::Object& o) {
            auto& sphere = o.AddComponent<engine::SphereCollider>();
            sphere.Radius = radius;
            sphere.IsTrigger = trigger;
            auto& body = o.AddComponent<engine::RigidBody>();
            body.UseGravity = gravity;
            body.IsKinematic = kinematic;
        });
    }
};

}  // namespace physics_test
