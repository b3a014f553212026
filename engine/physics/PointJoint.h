#pragma once
// Ties the anchor points of the two bodies together and leaves them free to turn about it (a ball joint).

#include "engine/physics/Joint.h"

namespace engine {

class PointJoint final : public Joint {
protected:
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                       const btTransform& selfFrame,
                                                       const btTransform& connectedFrame) const override;
};

}  // namespace engine
