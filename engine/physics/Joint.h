#pragma once
// Base of the joints. A joint sits on an object with a rigid body and ties that body to `ConnectedBody`, or
// to a fixed point in the world when it has none.
//
// The joint frame is at `Anchor` (this object's local space) with its first axis along `Axis`. With
// AutoConfigureConnectedAnchor (the default) the connected side is computed when the joint is enabled, from
// where the bodies are at that moment, so the joint starts satisfied; otherwise `ConnectedAnchor` is in the
// connected body's local space (world space without one). Designer fields are read when the joint is enabled;
// SetConnectedBody and the subclasses' setters apply at once. ConfigureConnectedAnchor re-anchors on demand.
//
// If either body leaves the simulation the joint waits for it to return; a connected body that is destroyed
// leaves the joint inert.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"

#include <cstddef>
#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
public:
    ~Joint() override;

    Handle<RigidBody> ConnectedBody;
    Vector3 Anchor{0.0f};
    Vector3 Axis{1.0f, 0.0f, 0.0f};
    Vector3 ConnectedAnchor{0.0f};
    bool AutoConfigureConnectedAnchor = true;
    bool EnableCollision = false;  // between the two bodies

    template <class V>
    void Visit(V& v) {
        v.Field("ConnectedBody", ConnectedBody);
        v.Field("Anchor", Anchor);
        v.Field("Axis", Axis);
        v.Field("ConnectedAnchor", ConnectedAnchor);
        v.Field("AutoConfigureConnectedAnchor", AutoConfigureConnectedAnchor);
        v.Field("EnableCollision", EnableCollision);
    }

    // Rebuilds the joint from the bodies' current poses.
    void SetConnectedBody(RigidBody* body);
    // Takes the bodies' poses of this moment as the joint's rest pose (with AutoConfigureConnectedAnchor; the
    // computed point is written to ConnectedAnchor). A ragdoll animated while kinematic calls it as it goes limp,
    // so that no joint pulls its limb back to where the joint was enabled. Without auto-configuration the joint
    // is rebuilt from its fields.
    void ConfigureConnectedAnchor();
    // True while the constraint is in the simulation.
    bool IsActive() const { return m_Constraint != nullptr; }

protected:
    Joint();
    void OnEnable() override;
    void OnDisable() override;

    // The constraint between `self` and `connected` (Bullet's fixed body for the world), with the joint frame
    // in each body's space: x along Axis.
    virtual std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                               const btTransform& selfFrame,
                                                               const btTransform& connectedFrame) const = 0;
    btTypedConstraint* Constraint() const { return m_Constraint.get(); }
    // Recomputes the frames and recreates the constraint.
    void Rebuild();

private:
    friend class PhysicsWorld;

    void ComputeFrames();

    PhysicsWorld* m_Physics = nullptr;
    std::unique_ptr<btTypedConstraint> m_Constraint;
    Handle<RigidBody> m_Self;      // this object's body when the frames were computed
    RigidBody* m_BodyA = nullptr;  // the bodies the live constraint holds
    RigidBody* m_BodyB = nullptr;
    Vector3 m_FramePositionA{0.0f};
    Quaternion m_FrameRotationA{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_FramePositionB{0.0f};
    Quaternion m_FrameRotationB{1.0f, 0.0f, 0.0f, 0.0f};
    size_t m_Slot = SIZE_MAX;
    bool m_HasConnected = false;
    bool m_Pending = false;
};

}  // namespace engine
