/*
 * Builds a Bullet hinge from the frames the base joint computes, and reads and limits its angle in
 * degrees while Bullet works in radians. The limit fields are the source of truth: they are
 * applied when the constraint is built and pushed again by SetLimits while one is live.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>

namespace engine {

namespace {

// Bullet hinges turn about the frame's z axis; ours turn about x.
btTransform HingeFrame(const btTransform& frame) {
    // Turning +90 degrees about y carries z onto x, so Bullet's hinge axis falls on the joint's
    // Axis. Both frames get the same turn, which keeps the rest angle at zero.
    return frame * btTransform(btQuaternion(btVector3(0, 1, 0), Math::Pi / 2), btVector3(0, 0, 0));
}

}  // namespace

void HingeJoint::SetLimits(bool useLimits, float minAngle, float maxAngle) {
    UseLimits = useLimits;
    MinAngle = minAngle;
    MaxAngle = maxAngle;
    // Without a live constraint the stored fields suffice, since BuildConstraint applies them
    // later.
    if (Constraint()) ApplyLimits(*Constraint());
}

float HingeJoint::Angle() const {
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    return hinge ? hinge->getHingeAngle() * Math::Rad2Deg : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                               const btTransform& selfFrame,
                                                               const btTransform& connectedFrame) const {
    auto hinge = std::make_unique<btHingeConstraint>(self, connected, HingeFrame(selfFrame),
                                                     HingeFrame(connectedFrame));
    ApplyLimits(*hinge);
    return hinge;
}

void HingeJoint::ApplyLimits(btTypedConstraint& constraint) const {
    // The downcast holds because BuildConstraint creates only hinges.
    auto& hinge = static_cast<btHingeConstraint&>(constraint);
    if (!UseLimits) {
        // Bullet's "no limit": a lower bound above the upper one.
        hinge.setLimit(1.0f, -1.0f);
        return;
    }
    float low = std::clamp(MinAngle, -180.0f, 180.0f);
    float high = std::clamp(MaxAngle, -180.0f, 180.0f);
    // Left reversed, (30, -10) would read to Bullet as no limit at all; swapped, it becomes [-10,
    // 30].
    if (low > high) {
        Log::Warning("Hinge joint on '{}': limits [{}, {}] are reversed; swapped", GetObject().Name(), MinAngle, MaxAngle);
        std::swap(low, high);
    }
    hinge.setLimit(low * Math::Deg2Rad, high * Math::Deg2Rad);
}

}  // namespace engine
