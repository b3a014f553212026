#pragma once
// The device's vibrator. A desktop has none, so this stand-in logs each request at debug level and counts
// them (tests and the developer overlay read the count); the game's haptics front does the throttling and
// honours the player's setting before it gets here.

#include <cstdint>
#include <span>

namespace engine {

class Haptics {
public:
    // One pulse; amplitude 1..255 (0 lets the device pick its default strength).
    static void Pulse(int64_t milliseconds, int amplitude = 0);
    // Alternating off/on timings in milliseconds, starting with an off time; one amplitude per timing.
    static void Waveform(std::span<const int64_t> timings, std::span<const int> amplitudes);
    // Stops whatever is playing.
    static void Cancel();

    static bool HasVibrator() { return false; }
    // Pulses and waveforms requested since start-up.
    static int RequestCount() { return s_Requests; }

private:
    static inline int s_Requests = 0;
};

}  // namespace engine
