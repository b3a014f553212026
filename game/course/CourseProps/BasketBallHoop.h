#pragma once
// A basket-ball hoop on the course: a shaving through it starts its celebration (animators, particles, a sound)
// and pays `CoinsInside`, once; `StopAllAnimations` (designer wiring) puts it back to idle. Under the wheel's
// magnet power-up it pulls the shavings within c_MagnetRadius toward it until it has paid.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/LayerMatrix.h"
#include "game/carving/ReusablePart.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class WorldText;
}  // namespace engine
class WOFManager;

class BasketBallHoop : public engine::Component, public ReusablePart {
public:
    static constexpr float c_MagnetRadius = 5.0f;
    static constexpr float c_MagnetForce = 50.0f;

    engine::Handle<engine::WorldText> SignText;
    int CoinsInside = 0;
    std::vector<engine::Handle<engine::Animator>> Animators;
    std::vector<engine::Handle<engine::ParticleSystem>> Particles;
    bool AnimationRuning = false;
    engine::Handle<WOFManager> wofManager;
    engine::LayerMask spiralLayers = engine::AllLayers;

    void StartAllAnimations();
    void StopAllAnimations();
    void OnTriggerEnter(engine::Collider& other) override;

    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("SignText", SignText);
        v.Field("CoinsInside", CoinsInside);
        v.Field("spiralLayers", spiralLayers);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    std::vector<engine::Collider*> m_Near;
};

// Floating points text: swells, settles, fades and rises for its one second, always facing the camera.
class AddPointScript : public engine::Component {
public:
    static constexpr float c_Lifetime = 1.0f;

    float VitesseMontee = 5.0f;
    engine::Handle<engine::WorldText> TextPoint;
    float Temps = 0.0f;
    float Scale = 0.0f;
    float Transparency = 0.0f;
    float Velocity1 = 0.0f;
    float Velocity2 = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("VitesseMontee", VitesseMontee);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

// Marks of course templates: the wooden hoop and the nails. No behaviour.
class WoodHoopScript : public engine::Component {};
class NailsScript : public engine::Component {};
