#pragma once
// Speed streaks: shown while the chisel runs at exactly its top speed (as many as the speed upgrade gives) and
// during the fever (set by the gameplay), off outside play.

#include "engine/core/Handle.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/SingletonMB.h"

namespace engine {
class ParticleSystem;
}

class SpeedParticles : public SingletonMB<SpeedParticles> {
public:
    engine::Handle<engine::ParticleSystem> Particles;

    // Touches the system only when the rate really changes.
    void SetRate(float NewRate);
    void GameStateChanged(GameState state);

    template <class V>
    void Visit(V& v) {
        v.Field("Particles", Particles);
    }

protected:
    void AwakeSpecific() override;
    void OnDestroySpecific() override;
    void Update() override;
};
