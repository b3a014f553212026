/*
 * Keeps a tally and the last request for vibrator calls, and logs them instead of driving a motor.
 * The public calls go through Record first, which resets the shared last request, and then fill in
 * their own details. All state is static, so it is shared by the whole program.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

void Haptics::Record(HapticKind kind) {
    ++s_Counts[static_cast<int>(kind)];
    // Starting from a blank request keeps steps of an earlier, longer waveform from showing up in
    // this one.
    s_Last = HapticRequest{};
    s_Last.Kind = kind;
}

void Haptics::ResetCounts() {
    s_Counts = {};
    s_Last = HapticRequest{};
}

void Haptics::Pulse(int64_t milliseconds, int amplitude) {
    Record(HapticKind::Pulse);
    s_Last.Steps = 1;
    s_Last.Timings[0] = std::max<int64_t>(milliseconds, 0);
    s_Last.Amplitudes[0] = std::clamp(amplitude, 0, 255);
    // A negative amplitude counts like 0: it is stored as 0 and the device's own strength is used.
    s_Last.WithAmplitudes = amplitude > 0;
    if (s_Last.WithAmplitudes && HasAmplitudeControl())
        Log::Debug("Haptics: pulse {} ms, amplitude {}", s_Last.Timings[0], s_Last.Amplitudes[0]);
    else
        Log::Debug("Haptics: pulse {} ms, device strength", s_Last.Timings[0]);
}

void Haptics::Waveform(std::span<const int64_t> timings, std::span<const int> amplitudes, int repeat) {
    // An empty or mismatched waveform returns before Record, so it is not counted and the previous
    // request stays.
    if (timings.empty()) return;
    // A real vibrator refuses both outright; playing something else would hide the caller's mistake.
    if (!amplitudes.empty() && amplitudes.size() != timings.size()) {
        Log::Error("Haptics: a waveform of {} timings came with {} amplitudes; it is not played", timings.size(),
                   amplitudes.size());
        return;
    }
    if (repeat < -1 || repeat >= static_cast<int>(timings.size())) {
        Log::Warning("Haptics: repeat index {} is outside the waveform of {} steps; it plays once", repeat,
                     timings.size());
        repeat = -1;
    }
    Record(HapticKind::Waveform);
    // Of 20 timings the first 16 are stored; the log then ends the list with an ellipsis.
    const size_t kept = std::min<size_t>(timings.size(), HapticRequest::c_MaxSteps);
    s_Last.Steps = static_cast<int>(kept);
    s_Last.WithAmplitudes = !amplitudes.empty();
    s_Last.Repeat = repeat;
    for (size_t i = 0; i < kept; ++i) {
        s_Last.Timings[i] = std::max<int64_t>(timings[i], 0);
        if (s_Last.WithAmplitudes) s_Last.Amplitudes[i] = std::clamp(amplitudes[i], 0, 255);
    }
    // The request is already stored here, so leaving early saves just the summing and formatting.
    if (!Log::IsEnabled(LogLevel::Debug)) return;
    int64_t total = 0;
    // Sums the caller's full list, including steps beyond those kept.
    for (int64_t t : timings) total += std::max<int64_t>(t, 0);
    const auto shown = std::span(s_Last.Timings).first(kept);
    const char* more = kept < timings.size() ? "/…" : "";
    if (s_Last.WithAmplitudes && HasAmplitudeControl())
        Log::Debug("Haptics: waveform {}{} ms ({} ms), amplitudes {}{}, repeat {}", fmt::join(shown, "/"), more,
                   total, fmt::join(std::span(s_Last.Amplitudes).first(kept), "/"), more, repeat);
    else
        Log::Debug("Haptics: waveform {}{} ms ({} ms), device strength, repeat {}", fmt::join(shown, "/"), more,
                   total, repeat);
}

void Haptics::DefaultVibration() {
    Record(HapticKind::Default);
    Log::Debug("Haptics: default vibration");
}

void Haptics::Cancel() {
    Record(HapticKind::Cancel);
    Log::Debug("Haptics: cancel");
}

}  // namespace engine
