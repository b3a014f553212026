/*
 * Turns a named feedback into one pulse or an off/on waveform and hands it to engine::Haptics.
 * Haptic picks a timing table together with the amplitude table of the same length, and both go to
 * the AndroidVibrate overload for patterns. The two overloads are where the device's API level
 * matters: below c_AmplitudeApiLevel they leave the strengths out and keep the timings. The level
 * itself is read through AndroidSDKVersion, which keeps it in sdkVersion.
 */
#include "game/meta_packages/Vibrations/Vibrations.h"

#include "engine/platform/Haptics.h"

#include <array>

namespace OstrelPackages::Tool::Vibrations {

namespace {

constexpr int64_t L = Vibrations::LightDuration;
constexpr int64_t M = Vibrations::MediumDuration;
constexpr int64_t H = Vibrations::HeavyDuration;
constexpr int LA = Vibrations::LightAmplitude;
constexpr int MA = Vibrations::MediumAmplitude;
constexpr int HA = Vibrations::HeavyAmplitude;

// Off, on, off, on ... starting with an off time; the off times have amplitude 0.
constexpr std::array<int64_t, 4> c_SuccessPattern{0, L, L, H};
// Entry i is the strength of timing i, so the two tables must keep the same length and order.
// Success is 0 ms off, 20 ms on at 40, 20 ms off, 80 ms on at 255: 120 ms in all.
constexpr std::array<int, 4> c_SuccessAmplitudes{0, LA, 0, HA};
constexpr std::array<int64_t, 4> c_WarningPattern{0, H, L, M};
constexpr std::array<int, 4> c_WarningAmplitudes{0, HA, 0, MA};
// Two medium pulses, a heavy one and a light tail, 20 ms apart: 40 + 20 + 40 + 20 + 80 + 20 + 20 =
// 240 ms.
constexpr std::array<int64_t, 8> c_FailurePattern{0, M, L, M, L, H, L, L};
constexpr std::array<int, 8> c_FailureAmplitudes{0, MA, 0, MA, 0, HA, 0, LA};
constexpr std::array<int64_t, 2> c_LightImpactPattern{0, L};
constexpr std::array<int, 2> c_LightImpactAmplitudes{0, LA};
constexpr std::array<int64_t, 2> c_MediumImpactPattern{0, M};
constexpr std::array<int, 2> c_MediumImpactAmplitudes{0, MA};
constexpr std::array<int64_t, 2> c_HeavyImpactPattern{0, H};
constexpr std::array<int, 2> c_HeavyImpactAmplitudes{0, HA};

bool AmplitudesExist() { return Vibrations::AndroidSDKVersion() >= engine::Haptics::c_AmplitudeApiLevel; }

}  // namespace

void Vibrations::Haptic(HapticTypes type, bool defaultToRegularVibrate) {
    // Tested before the type, so with the flag set even None buzzes.
    if (defaultToRegularVibrate) {
        engine::Haptics::DefaultVibration();
        return;
    }
    switch (type) {
        case HapticTypes::Selection: AndroidVibrate(LightDuration, LightAmplitude); break;
        // The -1 is the repeat index, and it means the pattern is not looped.
        case HapticTypes::Success: AndroidVibrate(c_SuccessPattern, c_SuccessAmplitudes, -1); break;
        case HapticTypes::Warning: AndroidVibrate(c_WarningPattern, c_WarningAmplitudes, -1); break;
        case HapticTypes::Failure: AndroidVibrate(c_FailurePattern, c_FailureAmplitudes, -1); break;
        case HapticTypes::LightImpact: AndroidVibrate(c_LightImpactPattern, c_LightImpactAmplitudes, -1); break;
        case HapticTypes::MediumImpact: AndroidVibrate(c_MediumImpactPattern, c_MediumImpactAmplitudes, -1); break;
        case HapticTypes::HeavyImpact: AndroidVibrate(c_HeavyImpactPattern, c_HeavyImpactAmplitudes, -1); break;
        default: break;  // None, or not a type at all
    }
}

void Vibrations::ClearAllVibration() { engine::Haptics::Cancel(); }

void Vibrations::Vibrate() { engine::Haptics::Pulse(MediumDuration); }

void Vibrations::AndroidVibrate(int64_t milliseconds, int amplitude) {
    if (AmplitudesExist())
        engine::Haptics::Pulse(milliseconds, amplitude);
    else
        engine::Haptics::Pulse(milliseconds);
}

void Vibrations::AndroidVibrate(std::span<const int64_t> pattern, std::span<const int> amplitudes, int repeat) {
    // The empty span stands for no strengths. The rhythm survives, because the gaps are timings of
    // their own and not only zero amplitudes.
    if (AmplitudesExist())
        engine::Haptics::Waveform(pattern, amplitudes, repeat);
    else
        engine::Haptics::Waveform(pattern, {}, repeat);
}

int Vibrations::AndroidSDKVersion() {
    // -1 doubles as the mark for a level not read yet, so the device is asked on the first call
    // and the stored value serves the later ones.
    if (sdkVersion == -1) sdkVersion = engine::Haptics::ApiLevel();
    return sdkVersion;
}

}  // namespace OstrelPackages::Tool::Vibrations
