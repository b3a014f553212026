#pragma once
// The fever charge round the chisel: rings that converge on it faster and faster, a thickening stream of
// converging particles and a camera shake that grows until the charge time is over; then an expanding ring, an
// electric burst and a strong shake. The effect stays flat on the ground while the chisel tilts.
//
// Rings are kept copies of LineCircleRef made when the effect is created and switched off when their time is
// up, so a charge creates nothing; when all are out, the one due to go soonest is taken.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
class Template;
}  // namespace engine
class CircleScript;

class FeverEffectScript : public engine::Component {
public:
    static constexpr int c_RingsKept = 24;

    std::shared_ptr<engine::Template> LineCircleRef;
    engine::Handle<engine::ParticleSystem> ConvergingParticles;
    engine::Handle<engine::ParticleSystem> ElectricityExplosionParticles;
    // Seconds by which the converging phase ends before the charge time.
    float AdvanceTime = 0.5f;
    float FacteurAmplitudeCamera = 0.5f;
    // Rings per second at the start and at the end of the converging phase.
    float MinFrequency = 2.0f;
    float MaxFrequency = 10.0f;
    // Converging particles per second at the start and at the end.
    float MinEmission = 10.0f;
    float MaxEmission = 80.0f;

    engine::RoutineHandle ExplosionTask;
    float Temps = 0.0f;
    float TimeForLoad = 0.0f;
    float LoadingFactor = 0.0f;
    float TempsCircle = 0.0f;
    bool Run = false;
    // Rings shown since the effect was made (converging and bursting ones).
    uint32_t RingsCreated = 0;

    // Starts clean: rings and explosion left from an earlier charge of this effect are cleared.
    void StartLoadingEffect(float NewTimeForLoad);
    // Ends the charge and cancels its pending explosion.
    void StopLoadingEffect();
    void ExplosionEffect(float Delay);
    bool IsLoading() const { return Run; }
    // Rings showing now.
    int ActiveRingCount() const;

    template <class V>
    void Visit(V& v) {
        v.Field("LineCircleRef", LineCircleRef);
        v.Field("ConvergingParticles", ConvergingParticles);
        v.Field("ElectricityExplosionParticles", ElectricityExplosionParticles);
        v.Field("AdvanceTime", AdvanceTime);
        v.Field("FacteurAmplitudeCamera", FacteurAmplitudeCamera);
        v.Field("MinFrequency", MinFrequency);
        v.Field("MaxFrequency", MaxFrequency);
        v.Field("MinEmission", MinEmission);
        v.Field("MaxEmission", MaxEmission);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Ring {
        engine::Handle<CircleScript> Circle;
        double RetireAt = 0.0;
        bool Showing = false;
    };
    // A ring under the effect at local (0, 0.01, 0) that disappears after `lifetime` seconds; none without rings.
    CircleScript* TakeRing(float lifetime);
    void RetireRings(bool all);
    void CreateConvergingRing();
    engine::Routine Explosion(float Delay);

    std::vector<Ring> m_Rings;
};
