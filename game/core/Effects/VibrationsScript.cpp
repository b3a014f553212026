#include "game/core/Effects/VibrationsScript.h"

#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameScript.h"

namespace {

// The key GameScript's Vibration property writes through at once; on until the player turns it off.
bool VibrationOn() {
    const engine::SettingsStore& store = engine::Settings::Instance();
    return !store.HasKey(GameScript::c_VibrationKey) || store.GetInt(GameScript::c_VibrationKey) != 0;
}

}  // namespace

void VibrationsScript::Vibrate(HapticTypes type, float RequestWait) {
    VibrationsScript* front = Instance();
    if (!front || !VibrationOn()) return;
    const float now = engine::Time::GameTime();
    if (now < front->TimeToWait) return;
    if (RequestWait > 0.0f) front->TimeToWait = now + RequestWait;
    OstrelPackages::Tool::Vibrations::Vibrations::Haptic(type, false);
}
