#pragma once
// The throttled haptics front of the game: every gameplay feedback goes through here. It honours the player's
// vibration setting ("VibrationsStatus", 0 is off) and a quiet time: a request made with a wait blocks every
// later request, of any type, for that long in game time. Without a front in the scene nothing vibrates.
//
//     VibrationsScript::Vibrate(HapticTypes::HeavyImpact, 0.2f);

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/meta_packages/Vibrations/Vibrations.h"

using OstrelPackages::Tool::Vibrations::HapticTypes;

class VibrationsScript : public engine::Component {
public:
    static VibrationsScript* Instance() { return s_Instance.Get(); }

    // Game time before which requests are ignored.
    float TimeToWait = 0.0f;

    static void Vibrate(HapticTypes type, float RequestWait = 0.0f);
    static void LightImpact() { Vibrate(HapticTypes::LightImpact); }
    static void MediumImpact() { Vibrate(HapticTypes::MediumImpact); }
    static void HeavyImpact() { Vibrate(HapticTypes::HeavyImpact); }

protected:
    void Awake() override { s_Instance = this; }

private:
    static inline engine::Handle<VibrationsScript> s_Instance;
};

// Clears whatever the device still plays from before (a previous scene, a previous run) when it is created.
class VibrationsInitialization : public engine::Component {
protected:
    void Awake() override { OstrelPackages::Tool::Vibrations::Vibrations::ClearAllVibration(); }
};
