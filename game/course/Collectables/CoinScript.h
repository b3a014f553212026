#pragma once
// A coin on the course. Touched by the chisel in PLAY it pays one coin, once: it stops being solid, flies
// into the screen's coin counter ("CoinsTarget") in the camera's space while shrinking, and is switched off
// 2 s later. With the wheel's magnet power-up and the remote TraditionalMagnet on, a coin within 7 units of
// the chisel is drawn to it.
//
// On a pooled element it is a ReusablePart: taken again it stands where it was built, solid and unpaid.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/carving/ReusablePart.h"
#include "game/course/PathObjectScript.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
}  // namespace engine

class CoinScript : public PathObjectScript, public ReusablePart {
public:
    // Below this squared distance to the chisel the magnet draws a coin.
    static constexpr float c_MagnetSqrDistance = 50.0f;
    static constexpr float c_MagnetPull = 5.0f;
    static constexpr float c_FlightSmoothTime = 0.5f;
    static constexpr float c_ShrinkSmoothTime = 0.3f;
    static constexpr float c_MeshVanishDelay = 1.2f;
    static constexpr float c_MeshVanishTime = 0.1f;
    static constexpr float c_Lifetime = 2.0f;

    float RotationSpeed = 90.0f;
    std::shared_ptr<engine::Template> CoinExplosionRef;  // not used
    engine::Handle<engine::Object> CoinsTarget;
    engine::Handle<engine::MeshRenderer> CoinMeshRenderer;

    bool Collected() const { return collected; }
    // True while the coin flies to the counter.
    bool Flying() const { return m_Flying; }

    void Collect();

    void OnTriggerEnter(engine::Collider& other) override;

    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("RotationSpeed", RotationSpeed);
        v.Field("CoinExplosionRef", CoinExplosionRef);
    }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Fly(float dt);
    // Off, back under the element it was built on; a coin whose element is gone goes too.
    void PutAway();
    void SetSolid(bool solid);

    bool collected = false;
    bool m_Flying = false;
    bool m_Detached = false;
    float m_Since = 0.0f;
    engine::Vector3 m_Destination{0.0f};  // in the camera's space
    engine::Vector3 m_FlightVelocity{0.0f};
    engine::Vector3 m_ScaleVelocity{0.0f};
    // As built.
    engine::Handle<engine::Object> m_Home;
    bool m_HadHome = false;
    engine::Vector3 m_BuiltPosition{0.0f};
    engine::Quaternion m_BuiltRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 m_BuiltScale{1.0f};
    engine::Vector3 m_MeshScale{1.0f};
    std::vector<engine::Handle<engine::Collider>> m_Colliders;
};
