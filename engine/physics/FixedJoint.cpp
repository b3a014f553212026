/*
 * Supplies the Bullet constraint for a joint that locks two bodies together; the base class
 * computes both frames and PhysicsWorld asks for the constraint when it creates the joint.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                               const btTransform& selfFrame,
                                                               const btTransform& connectedFrame) const {
    return std::make_unique<btFixedConstraint>(self, connected, selfFrame, connectedFrame);
}

}  // namespace engine
