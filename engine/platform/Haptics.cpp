#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void Haptics::Pulse(int64_t milliseconds, int amplitude) {
    ++s_Requests;
    Log::Debug("Haptics: pulse {} ms, amplitude {}", std::max<int64_t>(milliseconds, 0), std::clamp(amplitude, 0, 255));
}

void Haptics::Waveform(std::span<const int64_t> timings, std::span<const int> amplitudes) {
    if (timings.empty()) return;
    ++s_Requests;
    int64_t total = 0;
    for (int64_t t : timings) total += std::max<int64_t>(t, 0);
    Log::Debug("Haptics: waveform of {} steps, {} ms", timings.size(), total);
    (void)amplitudes;
}

void Haptics::Cancel() { Log::Debug("Haptics: cancel"); }

}  // namespace engine
