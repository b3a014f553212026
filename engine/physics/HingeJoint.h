#pragma once
// Lets the body turn about `Axis` through `Anchor` only. With UseLimits the angle of this body relative to
// the connected one (degrees, counted from the pose at enable time, positive by the usual rotation about Axis)
// stays within [MinAngle, MaxAngle].

#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint final : public Joint {
public:
    bool UseLimits = false;
    float MinAngle = -45.0f;
    float MaxAngle = 45.0f;

    template <class V>
    void Visit(V& v) {
        Joint::Visit(v);
        v.Field("UseLimits", UseLimits);
        v.Field("MinAngle", MinAngle);
        v.Field("MaxAngle", MaxAngle);
    }

    void SetLimits(bool useLimits, float minAngle, float maxAngle);
    // Degrees, as the simulation has it now; 0 while the joint is not active.
    float Angle() const;

protected:
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                       const btTransform& selfFrame,
                                                       const btTransform& connectedFrame) const override;

private:
    void ApplyLimits(btTypedConstraint& constraint) const;
};

}  // namespace engine
