#pragma once
// A box of `Size` (full edge lengths, in the object's local space) centred on `Center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 Size{1.0f};

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v.Field("Size", Size);
    }

    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
};

}  // namespace engine
