#pragma once
// Result of a ray query.

#include "engine/core/Types.h"

namespace engine {

class Collider;
class Object;
class RigidBody;

struct RaycastHit {
    engine::Collider* Collider = nullptr;
    engine::RigidBody* Body = nullptr;  // the collider's body; none for static colliders
    engine::Object* Object = nullptr;   // the collider's object
    Vector3 Point{0.0f};
    Vector3 Normal{0.0f};
    float Distance = 0.0f;
};

// Whether queries see trigger colliders.
enum class TriggerHits { Include, Ignore };

}  // namespace engine
