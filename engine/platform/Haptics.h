#pragma once
// The device's vibrator. A desktop has none, so this stand-in logs each request at debug level ("Haptics:
// pulse …", "Haptics: waveform …"), counts them per kind and keeps the last one (tests and the developer
// overlay read them); the game's haptics front does the throttling and honours the player's setting before it
// gets here.
//
// It plays the part of a handheld: it reports an API level (26 by default; amplitudes exist from 26 on) and
// whether its motor can vary its strength. A request with amplitudes on a device that has none plays at the
// motor's fixed strength.

#include <array>
#include <cstdint>
#include <span>

namespace engine {

enum class HapticKind { Pulse, Waveform, Default, Cancel };

struct HapticRequest {
    static constexpr int c_MaxSteps = 16;

    HapticKind Kind = HapticKind::Cancel;
    // A pulse is one step (its length and amplitude); a waveform keeps its first c_MaxSteps steps.
    std::array<int64_t, c_MaxSteps> Timings{};
    std::array<int, c_MaxSteps> Amplitudes{};
    int Steps = 0;
    // False when the caller asked for the device's own strength.
    bool WithAmplitudes = false;
    int Repeat = -1;
};

class Haptics {
public:
    // The level from which amplitudes can be asked for.
    static constexpr int c_AmplitudeApiLevel = 26;

    // One pulse; amplitude 1..255, or 0 for the device's own strength.
    static void Pulse(int64_t milliseconds, int amplitude = 0);
    // Alternating off/on timings in milliseconds, starting with an off time; one amplitude per timing, or none
    // for the device's own strength. `repeat` is the index the pattern loops back to, -1 for once.
    static void Waveform(std::span<const int64_t> timings, std::span<const int> amplitudes = {}, int repeat = -1);
    // The platform's own short buzz.
    static void DefaultVibration();
    // Stops whatever is playing.
    static void Cancel();

    static bool HasVibrator() { return false; }
    static int ApiLevel() { return s_ApiLevel; }
    static void SetApiLevel(int level) { s_ApiLevel = level; }
    // Whether the motor can vary its strength (given a level that knows amplitudes).
    static bool HasAmplitudeControl() { return s_AmplitudeControl && s_ApiLevel >= c_AmplitudeApiLevel; }
    static void SetAmplitudeControl(bool supported) { s_AmplitudeControl = supported; }

    // Pulses, waveforms and default vibrations requested since start-up.
    static int RequestCount() { return Count(HapticKind::Pulse) + Count(HapticKind::Waveform) + Count(HapticKind::Default); }
    static int Count(HapticKind kind) { return s_Counts[static_cast<int>(kind)]; }
    static const HapticRequest& LastRequest() { return s_Last; }
    // Forgets the counts and the last request (the level and amplitude support stay).
    static void ResetCounts();

private:
    static void Record(HapticKind kind);

    static inline std::array<int, 4> s_Counts{};
    static inline HapticRequest s_Last;
    static inline int s_ApiLevel = c_AmplitudeApiLevel;
    static inline bool s_AmplitudeControl = true;
};

}  // namespace engine
