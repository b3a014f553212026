#pragma once
// A shoulder-like joint for ragdolls: the body swings within a cone about `Axis` and twists about it, all
// within limits in degrees (swing 1 about the frame's z axis, swing 2 about its y axis). The connected anchor
// is computed when the joint is enabled (see Joint), which is when a ragdoll is switched on.

#include "engine/physics/Joint.h"

namespace engine {

class ConeTwistJoint final : public Joint {
public:
    float SwingLimit1 = 45.0f;
    float SwingLimit2 = 45.0f;
    float TwistLimit = 20.0f;

    template <class V>
    void Visit(V& v) {
        Joint::Visit(v);
        v.Field("SwingLimit1", SwingLimit1);
        v.Field("SwingLimit2", SwingLimit2);
        v.Field("TwistLimit", TwistLimit);
    }

    void SetLimits(float swing1, float swing2, float twist);

protected:
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& self, btRigidBody& connected,
                                                       const btTransform& selfFrame,
                                                       const btTransform& connectedFrame) const override;

private:
    void ApplyLimits(btTypedConstraint& constraint) const;
};

}  // namespace engine
