#pragma once
// Making objects from templates and copies of live objects:
//
//     Object* chisel = Instantiate(m_ChiselTemplate, spawnPoint, Quaternion(1, 0, 0, 0));
//     Object* caption = Instantiate(m_CaptionTemplate, &GetTransform());   // template pose read as local
//     Object* copy = Instantiate(skinContainer, &GetTransform());           // deep copy of a live hierarchy
//
// Awake and OnEnable of every new component run once the whole hierarchy exists, its fields are set and its
// references point at the new objects, before Instantiate returns; Start follows in the next frame. Each
// returns the new root, or null (with an error logged) when there is nothing to instantiate. Without a parent
// the new root joins the active scene of the current world (of the original's world, for copies).
//
// A copy takes every object of the hierarchy (inactive ones too) with name, tag, layer, active flag and local
// pose, and every component with its enabled flag and the fields its type visits (see ComponentRegistry.h).
// References that point inside the copied hierarchy are pointed at the copy; references to anything outside
// stay as they are. Components of unregistered types are left out, with a warning.

#include "engine/core/Types.h"

#include <memory>

namespace engine {

class Object;
class Template;
class Transform;

// The template root's pose is read as local to `parent` (or as a world pose without one).
Object* Instantiate(const Template& source, Transform* parent = nullptr);
// The root placed at a world position and rotation, under `parent` when given.
Object* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);
Object* Instantiate(const std::shared_ptr<Template>& source, Transform* parent = nullptr);
Object* Instantiate(const std::shared_ptr<Template>& source, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);

// Under `parent` the copy keeps the original's local pose; without one it takes the original's world pose.
Object* Instantiate(const Object& original, Transform* parent = nullptr);
Object* Instantiate(const Object& original, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);

}  // namespace engine
