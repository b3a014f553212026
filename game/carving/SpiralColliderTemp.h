#pragma once
// A trigger capsule that can follow a shaving, for course objects that want to know what the shaving is about
// to touch. It adds its capsule and a kinematic body when created.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"

namespace engine {
class CapsuleCollider;
class Collider;
}
class SpiralScrit;

class SpiralColliderTemp : public engine::Component {
public:
    engine::Handle<engine::CapsuleCollider> m_CapsuleCollider;
    engine::Event<engine::Collider&> OnTempSpiralEnter;
    engine::Handle<SpiralScrit> m_Spiral;

    void Init(SpiralScrit& spiral) { m_Spiral = &spiral; }
    // Centres the capsule on the shaving and gives it the shaving's current radius.
    void UpdateCollider();

    engine::Vector3 Center() const;
    void SetCenter(const engine::Vector3& center);
    float Radius() const;
    void SetRadius(float radius);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;
};
