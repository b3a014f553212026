/*
 * Turns the two joint frames into Bullet's point-to-point constraint, using their origins as
 * pivots; the frames' rotations are dropped, because a ball joint ties positions only and leaves
 * turning free.
 */
#include "engine/physics/PointJoint.h"

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

namespace engine {

std::unique_ptr<btTypedConstraint> PointJoint::BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                               const btTransform& selfFrame,
                                                               const btTransform& connectedFrame) const {
    return std::make_unique<btPoint2PointConstraint>(self, connected, selfFrame.getOrigin(),
                                                     connectedFrame.getOrigin());
}

}  // namespace engine
