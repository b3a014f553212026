/*
 * Turns one configured full-screen pass on and off, both ways through a helper that warns and
 * changes nothing when no pass is set.
 */
#include "game/screens/PostProcessManager.h"

#include "engine/core/Log.h"

namespace {

void Switch(engine::PostPass* effect, bool on) {
    if (!effect) {
        engine::Log::Warning("PostProcessManager: no effect set; the screen effect stays as it is");
        return;
    }
    effect->SetEnabled(on);
}

}  // namespace

void PostProcessManager::AwakeSpecific() {
    if (engine::PostPass* effect = Effect.Get()) effect->SetEnabled(false);
}

void PostProcessManager::StartEffect() { Switch(Effect.Get(), true); }

void PostProcessManager::StopEffect() { Switch(Effect.Get(), false); }

// A missing effect reads as off.
bool PostProcessManager::EffectOn() const {
    const engine::PostPass* effect = Effect.Get();
    return effect && effect->Enabled();
}
