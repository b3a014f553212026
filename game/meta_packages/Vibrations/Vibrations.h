#pragma once
// The packages' haptics service: a named feedback becomes one pulse or a pattern of pulses with per-pulse
// strength on the device's vibrator. It plays whatever it is asked; the game's front (VibrationsScript) is
// the one that honours the player's setting and throttles.
//
//     Vibrations::Haptic(HapticTypes::Success, false);

#include <cstdint>
#include <span>

namespace OstrelPackages::Tool::Vibrations {

enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

class Vibrations {
public:
    static constexpr int64_t LightDuration = 20;
    static constexpr int64_t MediumDuration = 40;
    static constexpr int64_t HeavyDuration = 80;
    static constexpr int LightAmplitude = 40;
    static constexpr int MediumAmplitude = 120;
    static constexpr int HeavyAmplitude = 255;

    // The device's API level, -1 until first asked.
    static inline int sdkVersion = -1;

    // With `defaultToRegularVibrate` the platform's own buzz, whatever the type. Otherwise `None` (and any value
    // outside the enumeration) nothing, `Selection` one light pulse, every other type its pattern once.
    static void Haptic(HapticTypes type, bool defaultToRegularVibrate);
    // Cancels every vibration in progress.
    static void ClearAllVibration();
    // One medium-length pulse at the device's own strength.
    static void Vibrate();

    // One pulse; with amplitude only from API level 26 on.
    static void AndroidVibrate(int64_t milliseconds, int amplitude);
    // Alternating off/on timings; with amplitudes only from API level 26 on.
    static void AndroidVibrate(std::span<const int64_t> pattern, std::span<const int> amplitudes, int repeat);
    // Asked of the device once, then kept.
    static int AndroidSDKVersion();
};

}  // namespace OstrelPackages::Tool::Vibrations
