#pragma once
// Holds the body rigidly to the connected body (or to the world) in the pose they had when enabled.

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint final : public Joint {
protected:
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                       const btTransform& selfFrame,
                                                       const btTransform& connectedFrame) const override;
};

}  // namespace engine
