#pragma once
// What a collision callback receives. It describes the contact from the receiver's side: `Other` is the
// collider that was hit, normals point from the other collider toward the receiver, and the relative velocity
// is the other's velocity minus the receiver's, taken before the step resolved the impact (so a body falling
// onto a floor reads +y). Valid only during the callback.

#include "engine/core/Types.h"

#include <span>

namespace engine {

class Collider;
class Object;
class RigidBody;

struct ContactPoint {
    Vector3 Point{0.0f};       // world position, midway between the two surfaces
    Vector3 Normal{0.0f};      // unit, from the other collider toward the receiver
    float Separation = 0.0f;   // negative while penetrating
};

struct Collision {
    Collider* Other = nullptr;
    RigidBody* OtherBody = nullptr;  // the body the other collider belongs to; none for a static collider
    Object* OtherObject = nullptr;   // the other collider's object
    int OtherLayer = 0;
    Collider* Self = nullptr;        // the receiver's own collider of the pair
    Vector3 RelativeVelocity{0.0f};
    std::span<const ContactPoint> Contacts;  // empty on exit
};

}  // namespace engine
