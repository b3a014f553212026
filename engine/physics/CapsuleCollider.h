#pragma once
// A capsule along one local axis (`Direction` 0 = x, 1 = y, 2 = z), `Height` from tip to tip including the
// caps, centred on `Center`. A height below two radii makes a ball.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float Radius = 0.5f;
    float Height = 2.0f;
    int Direction = 1;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v.Field("Radius", Radius);
        v.Field("Height", Height);
        v.Field("Direction", Direction);
    }

    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
};

}  // namespace engine
