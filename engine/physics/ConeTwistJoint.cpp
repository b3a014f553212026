/*
 * Creates Bullet's cone-twist constraint and gives it the joint's swing and twist limits, through
 * the same conversion both when it is built and when SetLimits changes them later.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/core/Math.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bullet's cone solver misbehaves at spans near zero and beyond half a turn.
float Span(float degrees) { return std::clamp(std::abs(degrees), 1.0f, 180.0f) * Math::Deg2Rad; }

}  // namespace

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
    SwingLimit1 = swing1;
    SwingLimit2 = swing2;
    TwistLimit = twist;
    // Without a live constraint the new values just wait in the fields until BuildConstraint
    // applies them.
    if (Constraint()) ApplyLimits(*Constraint());
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                                   const btTransform& selfFrame,
                                                                   const btTransform& connectedFrame) const {
    auto cone = std::make_unique<btConeTwistConstraint>(self, connected, selfFrame, connectedFrame);
    ApplyLimits(*cone);
    return cone;
}

void ConeTwistJoint::ApplyLimits(btTypedConstraint& constraint) const {
    // The fields keep the raw degrees; Span makes -45 into 45, 0 into 1 and 270 into 180 before
    // converting to radians.
    static_cast<btConeTwistConstraint&>(constraint).setLimit(Span(SwingLimit1), Span(SwingLimit2), Span(TwistLimit));
}

}  // namespace engine
