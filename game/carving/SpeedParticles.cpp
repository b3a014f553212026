/*
 * While the game is in play, the emission rate is worked out anew each frame from the chisel's
 * speed. A change to one of the four states tested below sets it to zero. Both go through SetRate.
 */
#include "game/carving/SpeedParticles.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/progression/IncrementalManager.h"

void SpeedParticles::AwakeSpecific() {
    if (!Particles) Particles = GetComponent<engine::ParticleSystem>();
    GameStateManager::OnGameStateChanged.Add<&SpeedParticles::GameStateChanged>(this);
}

void SpeedParticles::OnDestroySpecific() {
    GameStateManager::OnGameStateChanged.Remove<&SpeedParticles::GameStateChanged>(this);
}

void SpeedParticles::GameStateChanged(GameState state) {
    if (state == GameState::IDLE || state == GameState::WIN || state == GameState::LOSE || state == GameState::FINISH)
        SetRate(0.0f);
}

void SpeedParticles::SetRate(float NewRate) {
    engine::ParticleSystem* particles = Particles.Get();
    if (!particles || particles->RateOverTime == NewRate) return;
    particles->RateOverTime = NewRate;
}

void SpeedParticles::Update() {
    if (GameStateManager::Current() != GameState::PLAY) return;
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    // In a fever the rate is left as last set, so a value given through SetRate from elsewhere
    // stands.
    if (!chisel || chisel->IsFeverON()) return;
    const float multiplier = IncrementalManager::Multiplicator(IncrementalType::SPEED);
    if (multiplier == 0.0f) return;
    // The comparison is exact: with a multiplier of 1.5 the rate is 15 at top speed and 0 just
    // below it.
    SetRate(chisel->Speed == ChiselScript::SpeedMax() ? multiplier * 10.0f : 0.0f);
}
