#pragma once
// A constant acceleration of the rigid body on the object, independent of its mass, applied at every physics
// step: Acceleration in world axes, RelativeAcceleration in the body's own axes. Nothing without a body.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Helpers/RecycledMemory.h"

// Put on every shaving thrown through a finish line, mid-play: recycled.
class ConstantAcceleration : public engine::Component, public RecycledMemory<ConstantAcceleration> {
public:
    engine::Vector3 Acceleration{0.0f};
    engine::Vector3 RelativeAcceleration{0.0f};
    engine::Handle<engine::RigidBody> RB;

    template <class V>
    void Visit(V& v) {
        v.Field("Acceleration", Acceleration);
        v.Field("RelativeAcceleration", RelativeAcceleration);
    }

protected:
    void FixedUpdate() override {
        if (!RB) RB = GetComponent<engine::RigidBody>();
        engine::RigidBody* body = RB.Get();
        if (!body) return;
        body->AddForce(Acceleration, engine::ForceMode::Acceleration);
        body->AddRelativeForce(RelativeAcceleration, engine::ForceMode::Acceleration);
    }
};
