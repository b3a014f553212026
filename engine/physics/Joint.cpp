/*
 * Computes where a joint sits in each of its two bodies and hands the joint to PhysicsWorld, which
 * creates the actual constraint later, during a sync. Frames are taken from the poses at the
 * moment of ComputeFrames, so that call must come before AddJoint. Any later change goes through
 * Rebuild, which takes the joint out, recomputes and adds it again.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <cmath>

namespace engine {

namespace {

// A rotation whose x axis is `axis`, with y as close to `up` as it can be.
Quaternion FrameFromAxis(Vector3 axis) {
    const float length = glm::length(axis);
    // A zero axis falls back to x instead of dividing by zero.
    axis = length > 1e-6f ? axis / length : Vector3(1, 0, 0);
    // An axis almost parallel to y would make the cross product vanish, so z serves as up: axis
    // (0, 1, 0) gives z (1, 0, 0) and y (0, 0, 1).
    Vector3 up = std::abs(axis.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    const Vector3 z = glm::normalize(glm::cross(axis, up));
    const Vector3 y = glm::cross(z, axis);
    return glm::normalize(glm::quat_cast(glm::mat3(axis, y, z)));
}

}  // namespace

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
    PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
    ComputeFrames();
    physics.AddJoint(*this);
}

void Joint::OnDisable() {
    if (m_Physics) m_Physics->RemoveJoint(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    ConnectedBody = body;
    Rebuild();
}

void Joint::ConfigureConnectedAnchor() {
    // A disabled joint computes its frames when it is enabled again.
    if (m_Physics) Rebuild();
}

void Joint::Rebuild() {
    if (!m_Physics) return;
    // RemoveJoint clears m_Physics, so the world is kept in a local for the AddJoint below.
    PhysicsWorld& physics = *m_Physics;
    physics.RemoveJoint(*this);
    ComputeFrames();
    physics.AddJoint(*this);
}

void Joint::ComputeFrames() {
    m_Self = GetComponent<RigidBody>();
    if (!m_Self) Log::Error("Joint on '{}' has no rigid body on its object; it does nothing", GetObject().Name());
    RigidBody* connected = ConnectedBody.Get();
    // Remembers that a connected body was wanted, so CreateJoint can tell a destroyed one from a
    // joint to the world.
    m_HasConnected = connected != nullptr;

    // Body frames are the objects' poses without scale; anchors are in the scaled local space.
    const Transform& t = GetTransform();
    // With Anchor (0, 1, 0) and scale 2 the frame sits at (0, 2, 0) in the unscaled body.
    m_FramePositionA = Anchor * t.LossyScale();
    m_FrameRotationA = FrameFromAxis(Axis);
    const Vector3 worldPosition = t.TransformPoint(Anchor);
    const Quaternion worldRotation = t.Rotation() * m_FrameRotationA;

    Vector3 otherPosition(0.0f);
    Quaternion otherRotation(1.0f, 0.0f, 0.0f, 0.0f);
    Vector3 otherScale(1.0f);
    if (connected) {
        const Transform& other = connected->GetTransform();
        otherPosition = other.Position();
        otherRotation = other.Rotation();
        otherScale = other.LossyScale();
    }
    const Quaternion toOther = glm::inverse(otherRotation);
    if (AutoConfigureConnectedAnchor) {
        m_FramePositionB = toOther * (worldPosition - otherPosition);
        // Undoes the scale so that ConnectedAnchor times scale gives the frame position back: 3 at
        // scale 2 is stored as 1.5. A scale near zero cannot be undone and leaves the value as it
        // is.
        const auto unscale = [](float v, float scale) { return std::abs(scale) > 1e-6f ? v / scale : v; };
        ConnectedAnchor = Vector3(unscale(m_FramePositionB.x, otherScale.x), unscale(m_FramePositionB.y, otherScale.y),
                                  unscale(m_FramePositionB.z, otherScale.z));
    } else {
        m_FramePositionB = ConnectedAnchor * otherScale;
    }
    // The current relative rotation is the rest rotation, even when the connected anchor was set
    // by hand.
    m_FrameRotationB = glm::normalize(toOther * worldRotation);
}

}  // namespace engine
