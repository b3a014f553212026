#pragma once
// Base of the collider components: a shape on an object, offset by `Center` in the object's local space and
// scaled by the object's lossy scale.
//
// - Solid colliders under a rigid body (on the body's object, or on children down to the next body) form the
//   body's shape; several make a compound. A collider with no body above it is static.
// - A trigger pushes nothing; it reports overlaps through OnTriggerEnter/Stay/Exit. It follows its body if
//   it has one.
// - The layer is the object's layer, re-read every step (a body's solid shape uses the body object's layer).
// - Designer fields are read when the collider is enabled; after that change them through the setters, which
//   keep the fields current. Disabling the collider ends its contacts without exit callbacks; once enabled
//   again, a contact that still holds is a new enter.

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsMaterial.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger = false;
    Vector3 Center{0.0f};
    PhysicsMaterial Material;

    template <class V>
    void Visit(V& v) {
        v.Field("IsTrigger", IsTrigger);
        v.Field("Center", Center);
        v.Field("Material", Material);
    }

    void SetTrigger(bool trigger);
    void SetCenter(const Vector3& center);
    void SetMaterial(const PhysicsMaterial& material);

    // The body this collider moves with, or none for a static collider.
    RigidBody* AttachedBody() const;
    // Stable for the collider's life and never reused in its world; contact pairs are keyed by it.
    uint32_t ColliderId() const { return m_Id; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape for the current fields at `scale` (the lossy scale, componentwise positive). Null when there is
    // nothing to collide with (an empty mesh): the collider then takes no part until rebuilt.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // A concave shape (triangle mesh) cannot move dynamically; it is built convex under a dynamic body.
    virtual bool IsConcave() const { return false; }
    bool MustBeConvex() const { return m_ForceConvex; }
    // The fields changed: the shape is rebuilt at the next physics sync (the next step or query).
    void RebuildShape();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    PhysicsWorld* m_Physics = nullptr;
    RigidBody* m_Body = nullptr;                       // while attached: solid child of its shape, or followed
    std::unique_ptr<btCollisionShape> m_Shape;
    std::unique_ptr<btCollisionObject> m_Standalone;   // own simulation object: static colliders and triggers
    Vector3 m_ShapeScale{1.0f};
    Vector3 m_ChildPosition{0.0f};                     // pose in the body's frame, for solid children
    Quaternion m_ChildRotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t m_SyncedVersion = 0;
    size_t m_Slot = SIZE_MAX;                          // index in the world's collider list
    uint32_t m_Id = 0;
    uint32_t m_Epoch = 0;                              // bumped whenever its contacts must start afresh
    int m_Layer = -1;
    bool m_NeedsAttach = false;
    bool m_ShapeDirty = false;
    bool m_InSimulation = false;
    bool m_ForceConvex = false;
};

}  // namespace engine
