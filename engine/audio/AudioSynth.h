#pragma once
// Procedural sounds: tones and noise bursts shaped by an envelope, for effects that have no recording yet and
// for tests. All are mono clips at the mixer's rate; designers can describe them in content (a .json sound):
//
//     {"Tone": {"Shape": "Sine", "Frequency": 660, "EndFrequency": 330, "Seconds": 0.15, "Volume": 0.6,
//               "Envelope": {"Attack": 0.005, "Decay": 0.14, "Sustain": 0, "Release": 0}}}
//     {"Noise": {"Seconds": 0.08, "Volume": 0.7, "Brightness": 0.05, "Seed": 3}}

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Attack rises from 0 to 1, decay falls to the sustain level, which holds until the last `Release` seconds
// fall to 0. With Sustain 0 the sound is a burst that has died away after attack + decay.
struct Envelope {
    float Attack = 0.005f;
    float Decay = 0.1f;
    float Sustain = 0.0f;
    float Release = 0.0f;

    // Gain at `t` seconds into a sound `length` seconds long.
    float Gain(float t, float length) const;

    template <class V>
    void Visit(V& v) {
        v.Field("Attack", Attack);
        v.Field("Decay", Decay);
        v.Field("Sustain", Sustain);
        v.Field("Release", Release);
    }
};

struct ToneSettings {
    std::string Shape = "Sine";  // "Sine", "Square", "Triangle" or "Saw"
    float Frequency = 440.0f;
    float EndFrequency = 0.0f;  // when above 0, the pitch glides there exponentially over the sound
    float Seconds = 0.2f;
    float Volume = 0.5f;
    Envelope Shaping;

    template <class V>
    void Visit(V& v) {
        v.Field("Shape", Shape);
        v.Field("Frequency", Frequency);
        v.Field("EndFrequency", EndFrequency);
        v.Field("Seconds", Seconds);
        v.Field("Volume", Volume);
        v.Field("Envelope", Shaping);
    }
};

struct NoiseSettings {
    float Seconds = 0.1f;
    float Volume = 0.5f;
    // 1 is white noise; lower values darken it (a one-pole low-pass), 0.05 sounds like a thud on wood.
    float Brightness = 1.0f;
    uint32_t Seed = 1;
    Envelope Shaping;

    template <class V>
    void Visit(V& v) {
        v.Field("Seconds", Seconds);
        v.Field("Volume", Volume);
        v.Field("Brightness", Brightness);
        v.Field("Seed", Seed);
        v.Field("Envelope", Shaping);
    }
};

// A generated sound as content describes it: {"Tone": {...}} or {"Noise": {...}}.
struct GeneratedSound {
    std::optional<ToneSettings> Tone;
    std::optional<NoiseSettings> Noise;

    template <class V>
    void Visit(V& v) {
        v.Field("Tone", Tone);
        v.Field("Noise", Noise);
    }
};

class AudioSynth {
public:
    // The tone or the noise; none, with an error, when it has neither or both.
    static std::shared_ptr<AudioClip> Generate(std::string name, const GeneratedSound& sound);
    // Out-of-range values are clamped (seconds to 0..10, frequencies to 20..20000 Hz, volume and brightness
    // to 0..1) with a warning; an unknown shape is a sine, with a warning.
    static std::shared_ptr<AudioClip> Tone(std::string name, const ToneSettings& settings);
    static std::shared_ptr<AudioClip> Noise(std::string name, const NoiseSettings& settings);
};

}  // namespace engine
