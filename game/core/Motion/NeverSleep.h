#pragma once
// Keeps the rigid body on the object awake; removes itself from an object without one.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

class NeverSleep : public engine::Component {
public:
    engine::Handle<engine::RigidBody> RB;

protected:
    void Awake() override {
        RB = GetComponent<engine::RigidBody>();
        if (!RB) GetWorld().Destroy(this);
    }
    void FixedUpdate() override {
        if (engine::RigidBody* body = RB.Get(); body && body->IsSleeping()) body->WakeUp();
    }
};
