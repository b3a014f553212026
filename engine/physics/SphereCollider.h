#pragma once
// A ball of `Radius` centred on `Center`. Under a non-uniform scale it takes the largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float Radius = 0.5f;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v.Field("Radius", Radius);
    }

    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
};

}  // namespace engine
