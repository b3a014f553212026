/*
 * Plays the particle systems below it together with a haptic, either at once or from Update when
 * the frame time counted since a request reaches Delay; a reset drops a pending request and clears
 * the particles.
 */
#include "game/course/LootBoxes/ConfettiCanonScript.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Effects/VibrationsScript.h"

void ConfettiCanonScript::Awake() {
    // Found once: firing searches nothing.
    GetObject().GetComponentsInChildren(m_Particles, true);
}

void ConfettiCanonScript::Update() {
    if (!FireRequested) return;
    Timer += engine::Time::DeltaTime();
    if (Timer < Delay) return;
    // Cleared before firing, so one request gives one burst and the next counts its full Delay
    // from zero.
    FireRequested = false;
    Timer = 0.0f;
    InstantFire();
}

void ConfettiCanonScript::InstantFire() {
    for (engine::ParticleSystem* particles : m_Particles) particles->Play(false);
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.1f);
}

void ConfettiCanonScript::ResetForReuse() {
    FireRequested = false;
    Timer = 0.0f;
    for (engine::ParticleSystem* particles : m_Particles)
        particles->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
}
