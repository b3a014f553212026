/*
 * Computes clips sample by sample. Generate picks Tone or Noise, which first bring their settings
 * into range through Checked, then fill a mono buffer, multiplying each sample by the envelope's
 * gain at that time. Volume is applied directly to a tone's wave, but to noise only after the
 * whole buffer is made, once its peak is known. The same settings give the same noise, because the
 * generator starts from the seed.
 */
#include "engine/audio/AudioSynth.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float c_MaxSeconds = 10.0f;

float Checked(std::string_view sound, std::string_view field, float value, float low, float high) {
    // A non-finite value becomes the low bound. It also triggers the warning, since NaN compares
    // unequal to everything.
    const float clamped = std::isfinite(value) ? std::clamp(value, low, high) : low;
    if (clamped != value)
        Log::Warning("Sound '{}': {} {} is outside {}..{}; using {}", sound, field, value, low, high, clamped);
    return clamped;
}

// Rounds to the nearest frame: 0.15 seconds gives 7200.
size_t FrameCount(float seconds) {
    return static_cast<size_t>(std::lround(seconds * static_cast<float>(AudioClip::c_SampleRate)));
}

}  // namespace

float Envelope::Gain(float t, float length) const {
    // Written as negations so that a NaN time also gives silence.
    if (!(t >= 0.0f) || !(t < length)) return 0.0f;
    const float attack = std::max(Attack, 0.0f);
    const float decay = std::max(Decay, 0.0f);
    const float release = std::max(Release, 0.0f);
    const float sustain = std::clamp(Sustain, 0.0f, 1.0f);
    float gain = sustain;
    // Neither division can be by zero: t is at least 0, so the first branch needs a positive
    // attack and the second a positive decay.
    if (t < attack) {
        gain = t / attack;
    } else if (t < attack + decay) {
        // With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 is halfway down the decay and gives
        // 0.75.
        gain = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    }
    // Release multiplies the gain so far, so it may overlap attack or decay. In a 1-second sound
    // with release 0.2, t = 0.9 halves it.
    if (release > 0.0f && t > length - release) gain *= (length - t) / release;
    return gain;
}

std::shared_ptr<AudioClip> AudioSynth::Generate(std::string name, const GeneratedSound& sound) {
    // Equal flags mean both are set or neither is.
    if (sound.Tone.has_value() == sound.Noise.has_value()) {
        Log::Error("Sound '{}' needs exactly one of \"Tone\" and \"Noise\"", name);
        return nullptr;
    }
    return sound.Tone ? Tone(std::move(name), *sound.Tone) : Noise(std::move(name), *sound.Noise);
}

std::shared_ptr<AudioClip> AudioSynth::Tone(std::string name, const ToneSettings& settings) {
    const float seconds = Checked(name, "Seconds", settings.Seconds, 0.0f, c_MaxSeconds);
    const float volume = Checked(name, "Volume", settings.Volume, 0.0f, 1.0f);
    const float start = Checked(name, "Frequency", settings.Frequency, 20.0f, 20000.0f);
    const float end =
        settings.EndFrequency > 0.0f ? Checked(name, "EndFrequency", settings.EndFrequency, 20.0f, 20000.0f) : start;

    enum class Shape { Sine, Square, Triangle, Saw } shape = Shape::Sine;
    if (settings.Shape == "Square") {
        shape = Shape::Square;
    } else if (settings.Shape == "Triangle") {
        shape = Shape::Triangle;
    } else if (settings.Shape == "Saw") {
        shape = Shape::Saw;
    } else if (settings.Shape != "Sine") {
        Log::Warning("Sound '{}': unknown shape '{}' (Sine, Square, Triangle, Saw); using Sine", name, settings.Shape);
    }

    const size_t frames = FrameCount(seconds);
    std::vector<float> samples(frames);
    const double rate = AudioClip::c_SampleRate;
    // Phase is counted in cycles and kept in 0..1. Adding up each sample's share keeps the wave
    // continuous while the frequency glides.
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Equal times give equal ratios: halfway from 660 to 330 Hz is about 467, not 495. Zero
        // seconds means zero frames, so the division is never reached.
        const double frequency = start * std::pow(static_cast<double>(end) / start, t / seconds);
        double wave = 0.0;
        switch (shape) {
            case Shape::Sine: wave = std::sin(2.0 * std::numbers::pi * phase); break;
            case Shape::Square: wave = phase < 0.5 ? 1.0 : -1.0; break;
            case Shape::Triangle: wave = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Shape::Saw: wave = 2.0 * phase - 1.0; break;
        }
        samples[i] = static_cast<float>(wave) * volume * settings.Shaping.Gain(static_cast<float>(t), seconds);
        phase += frequency / rate;
        phase -= std::floor(phase);
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1);
}

std::shared_ptr<AudioClip> AudioSynth::Noise(std::string name, const NoiseSettings& settings) {
    const float seconds = Checked(name, "Seconds", settings.Seconds, 0.0f, c_MaxSeconds);
    const float volume = Checked(name, "Volume", settings.Volume, 0.0f, 1.0f);
    const float brightness = Checked(name, "Brightness", settings.Brightness, 0.001f, 1.0f);

    const size_t frames = FrameCount(seconds);
    std::vector<float> samples(frames);
    // The xorshift steps below would keep a zero state at zero forever, so seed 0 behaves like
    // seed 1.
    uint32_t state = settings.Seed != 0 ? settings.Seed : 1;
    float filtered = 0.0f;
    float peak = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1, with 2147483648 landing on 0.
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        // Moves a fraction of the way to the new value: at brightness 1 it follows the white
        // noise, at 0.05 it covers a twentieth of the gap.
        filtered += brightness * (white - filtered);
        const float t = static_cast<float>(i) / static_cast<float>(AudioClip::c_SampleRate);
        samples[i] = filtered * settings.Shaping.Gain(t, seconds);
        // Measured after the envelope, so the scaling below fits what is heard: peak 0.25 with
        // volume 0.5 doubles the samples. An empty or silent buffer leaves it at 0 and is not
        // scaled.
        peak = std::max(peak, std::abs(samples[i]));
    }
    // Darker noise is quieter; scale so Volume is the peak whatever the brightness.
    if (peak > 0.0f)
        for (float& s : samples) s *= volume / peak;
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1);
}

}  // namespace engine
