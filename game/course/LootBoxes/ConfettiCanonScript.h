#pragma once
// A canon of confetti: the particle systems under it, fired now or after Delay (scaled seconds), with a
// medium haptic.

#include "engine/core/Component.h"
#include "game/carving/ReusablePart.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

class ConfettiCanonScript : public engine::Component, public ReusablePart {
public:
    // Callers set it before Fire.
    float Delay = 0.0f;
    float Timer = 0.0f;
    bool FireRequested = false;

    template <class V>
    void Visit(V& v) {
        v.Field("Delay", Delay);
    }

    void Fire() { FireRequested = true; }
    void InstantFire();

    void ResetForReuse() override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::ParticleSystem*> m_Particles;
};
