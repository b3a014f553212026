// Synthesises the game's twelve one-shot sounds as WAV files (16-bit mono, 24 kHz):
//
//     shavings_soundgen [OUTPUT_DIR]        (default: content/Sounds)
//
// Each sound is a few layers (tones with a glide, partials of a struck metal, filtered noise) under decaying
// envelopes. The wood knocks are a dark noise burst over a damped resonance, lighter and higher for the light
// knock the chisel ticks with. The output is the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Times in seconds become sample indices by multiplying with this, and WriteWav puts it in the
// header, so pitch and length survive a change. The brightness in AddNoise works per sample, so
// the colour of the noise would shift.
constexpr int c_Rate = 24000;
constexpr float c_Pi = 3.14159265358979f;

struct Clip {
    std::vector<float> Samples;
    // Starts at zero because the Add functions sum their layers into the samples. 0.5 s gives
    // 12000 samples.
    explicit Clip(float seconds) : Samples(static_cast<size_t>(seconds * c_Rate), 0.0f) {}
    size_t Size() const { return Samples.size(); }
};

// A small deterministic generator: the same noise on every run and every machine.
class Noise {
public:
    // The multiply and add spread neighbouring seeds such as 20 and 21 far apart. The state must
    // not be zero, since shifts and xors would keep it there.
    explicit Noise(uint32_t seed) : m_State(seed * 747796405u + 2891336453u) {}
    float Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        // The low 24 bits fit a float exactly: 0 maps to -1 and 16777215 / 8388607.5 - 1 to 1.
        return static_cast<float>(m_State & 0xffffffu) / 8388607.5f - 1.0f;
    }

private:
    uint32_t m_State;
};

// Rises over `attack` seconds, then decays exponentially with time constant `decay`.
float Envelope(float t, float attack, float decay) {
    // Both branches below meet at 1 when t equals attack. An attack of 0 never reaches the
    // division, but decay must be above zero.
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A sine that glides exponentially from `from` to `to` Hz over the clip, starting at `start` seconds.
void AddTone(Clip& clip, float start, float from, float to, float volume, float attack, float decay,
             float harmonics = 0.0f) {
    // The phase is summed sample by sample because the frequency moves; computing it as frequency
    // times t would bend the pitch wrongly. Double keeps the small steps accurate over a long
    // clip.
    double phase = 0.0;
    const float length = static_cast<float>(clip.Size()) / c_Rate - start;
    for (size_t i = static_cast<size_t>(start * c_Rate); i < clip.Size(); ++i) {
        const float t = static_cast<float>(i) / c_Rate - start;
        // Equal times give equal pitch ratios, so a glide from 400 to 900 Hz passes 600 halfway.
        // Both ends must be above zero, and equal ends hold the pitch. The floor on length avoids
        // a division by zero.
        const float frequency = from * std::pow(to / from, std::min(t / std::max(length, 1e-3f), 1.0f));
        phase += 2.0 * c_Pi * frequency / c_Rate;
        const float p = static_cast<float>(phase);
        const float wave = std::sin(p) + harmonics * (0.5f * std::sin(2.0f * p) + 0.25f * std::sin(3.0f * p));
        clip.Samples[i] += volume * wave * Envelope(t, attack, decay);
    }
}

// Noise through a one-pole low-pass whose brightness glides from `brightFrom` to `brightTo` (0..1).
void AddNoise(Clip& clip, float start, float volume, float attack, float decay, float brightFrom, float brightTo,
              uint32_t seed) {
    Noise noise(seed);
    float low = 0.0f;
    const float length = static_cast<float>(clip.Size()) / c_Rate - start;
    for (size_t i = static_cast<size_t>(start * c_Rate); i < clip.Size(); ++i) {
        const float t = static_cast<float>(i) / c_Rate - start;
        const float bright = brightFrom + (brightTo - brightFrom) * std::min(t / std::max(length, 1e-3f), 1.0f);
        // Each sample moves `low` the fraction `bright` of the way to the new noise value: near 1
        // passes the noise almost unchanged, near 0 leaves a dull rumble.
        low += bright * (noise.Next() - low);
        // The last factor makes up part of the level the filter removes: 1 at full brightness, 2.9
        // at 0.05.
        clip.Samples[i] += volume * low * Envelope(t, attack, decay) * (1.0f + 2.0f * (1.0f - bright));
    }
}

// A struck metal: partials at inharmonic ratios, the higher ones dying sooner.
void AddMetal(Clip& clip, float start, float base, float volume, float decay) {
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float gains[] = {1.0f, 0.6f, 0.4f, 0.25f};
    // With decay 0.3 the partials get about 0.3, 0.19, 0.14 and 0.11 s. The top one sits at 8.93
    // times the base, so a base above roughly 1340 Hz would pass half the sample rate and fold
    // back as a false pitch.
    for (int k = 0; k < 4; ++k)
        AddTone(clip, start, base * ratios[k], base * ratios[k] * 0.995f, volume * gains[k], 0.001f,
                decay / (1.0f + 0.6f * static_cast<float>(k)));
}

// A knock on wood: a short dark burst and a damped body resonance.
Clip WoodKnock(float seconds, float resonance, float volume, float decay, uint32_t seed) {
    Clip clip(seconds);
    // The burst fades in about a third of the body's time, leaving the resonance to ring alone.
    // `volume` scales all three layers alike, so Finish cancels it out.
    AddNoise(clip, 0.0f, 0.9f * volume, 0.001f, decay * 0.35f, 0.35f, 0.08f, seed);
    AddTone(clip, 0.0f, resonance * 1.15f, resonance, 0.8f * volume, 0.001f, decay, 0.6f);
    AddTone(clip, 0.0f, resonance * 2.3f, resonance * 2.2f, 0.25f * volume, 0.001f, decay * 0.4f);
    return clip;
}

// Peaks at `peak` and fades the last 5 ms to silence so no clip ends on a click.
void Finish(Clip& clip, float peak) {
    float highest = 0.0f;
    for (float s : clip.Samples) highest = std::max(highest, std::abs(s));
    // A silent clip gets gain 0 instead of a division by zero.
    const float gain = highest > 0.0f ? peak / highest : 0.0f;
    // 24000 / 200 is 120 samples, or the whole clip if that is shorter. The last sample is scaled
    // by 1/120.
    const size_t fade = std::min<size_t>(clip.Size(), c_Rate / 200);
    for (size_t i = 0; i < clip.Size(); ++i) {
        float s = clip.Samples[i] * gain;
        const size_t left = clip.Size() - i;
        if (left < fade) s *= static_cast<float>(left) / static_cast<float>(fade);
        clip.Samples[i] = s;
    }
}

void Put16(std::FILE* file, uint16_t value) {
    // WAV stores the low byte first; shifting does this on any host, so 24000 (0x5DC0) is written
    // as C0 5D.
    const unsigned char bytes[] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}
void Put32(std::FILE* file, uint32_t value) {
    Put16(file, static_cast<uint16_t>(value));
    Put16(file, static_cast<uint16_t>(value >> 16));
}

bool WriteWav(const std::filesystem::path& path, const Clip& clip) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    const uint32_t data = static_cast<uint32_t>(clip.Size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    // Counts all bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. A 0.5 s clip has 24000 data bytes and gives 24036.
    Put32(file, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, file);
    Put32(file, 16);
    Put16(file, 1);  // PCM
    Put16(file, 1);  // mono
    Put32(file, c_Rate);
    // Bytes per second, then bytes per frame and bits per sample; these must stay in step with the
    // channel count and sample width.
    Put32(file, c_Rate * 2);
    Put16(file, 2);
    Put16(file, 16);
    std::fwrite("data", 1, 4, file);
    Put32(file, data);
    // Clamping comes first because a value past full scale would wrap to the opposite sign in 16
    // bits.
    for (float s : clip.Samples)
        Put16(file, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // The error flag stays set once a write fails, so one check covers them all, but it must be
    // read before the file is closed.
    const bool ok = std::ferror(file) == 0;
    // fclose stands first so the file is closed even after a failed write; it also reports data
    // that could not be flushed.
    return std::fclose(file) == 0 && ok;
}

Clip Fireworks() {
    Clip clip(1.4f);
    AddNoise(clip, 0.0f, 0.5f, 0.25f, 0.15f, 0.05f, 0.6f, 11);  // the rocket's rise
    AddNoise(clip, 0.35f, 1.0f, 0.002f, 0.25f, 0.3f, 0.05f, 12);  // the bang
    // Draws the crackle times, not sound: -1..1 becomes 0..1, so starts fall between 0.45 and 1.35
    // s, inside the 1.4 s clip. The fixed seed keeps them the same.
    Noise when(13);
    for (int i = 0; i < 14; ++i)  // crackles
        AddNoise(clip, 0.45f + 0.9f * (0.5f + 0.5f * when.Next()), 0.35f, 0.001f, 0.012f, 0.9f, 0.9f,
                 20u + static_cast<uint32_t>(i));
    return clip;
}

Clip WallDestruction() {
    Clip clip(0.9f);
    AddNoise(clip, 0.0f, 1.0f, 0.002f, 0.18f, 0.12f, 0.03f, 31);
    AddTone(clip, 0.0f, 110.0f, 60.0f, 0.7f, 0.002f, 0.15f, 0.5f);
    // Hits run from 0.08 to 0.57 s, each with its own seed so that they don't repeat the same
    // burst.
    for (int i = 0; i < 8; ++i)  // bricks tumbling
        AddNoise(clip, 0.08f + 0.07f * static_cast<float>(i), 0.3f, 0.001f, 0.03f, 0.3f, 0.2f,
                 40u + static_cast<uint32_t>(i));
    return clip;
}

Clip SawDestruction() {
    Clip clip(0.8f);
    AddMetal(clip, 0.0f, 420.0f, 0.6f, 0.3f);
    AddNoise(clip, 0.0f, 0.6f, 0.001f, 0.06f, 0.8f, 0.4f, 51);
    AddMetal(clip, 0.12f, 610.0f, 0.3f, 0.15f);
    return clip;
}

Clip ChiselDestruction() {
    Clip clip(0.6f);
    AddMetal(clip, 0.0f, 880.0f, 0.5f, 0.18f);
    AddNoise(clip, 0.0f, 0.8f, 0.001f, 0.04f, 0.9f, 0.5f, 61);
    AddTone(clip, 0.0f, 300.0f, 120.0f, 0.4f, 0.001f, 0.08f);
    return clip;
}

Clip Victory() {
    Clip clip(1.3f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // Notes start 0.12 s apart and overlap as they ring. The last is louder and longer, and the
    // tone after the loop joins it at 0.36 s.
    for (int i = 0; i < 4; ++i)
        AddTone(clip, 0.12f * static_cast<float>(i), notes[i], notes[i], i == 3 ? 0.6f : 0.45f, 0.01f,
                i == 3 ? 0.45f : 0.18f, 0.5f);
    AddTone(clip, 0.36f, 1318.5f, 1318.5f, 0.2f, 0.02f, 0.4f);
    return clip;
}

Clip LootBox() {
    Clip clip(0.5f);
    AddNoise(clip, 0.0f, 0.6f, 0.002f, 0.05f, 0.2f, 0.1f, 71);  // the lid
    AddTone(clip, 0.05f, 400.0f, 900.0f, 0.5f, 0.005f, 0.12f, 0.3f);
    return clip;
}

Clip LootBoxJackpot() {
    Clip clip(1.2f);
    AddNoise(clip, 0.0f, 0.5f, 0.002f, 0.05f, 0.2f, 0.1f, 81);
    const float notes[] = {783.99f, 987.77f, 1174.7f, 1567.98f, 1975.5f};
    for (int i = 0; i < 5; ++i)
        AddTone(clip, 0.05f + 0.07f * static_cast<float>(i), notes[i], notes[i], 0.4f, 0.003f, 0.25f, 0.2f);
    AddNoise(clip, 0.2f, 0.12f, 0.05f, 0.4f, 0.95f, 0.95f, 82);  // shimmer
    return clip;
}

Clip Coin() {
    Clip clip(0.35f);
    AddTone(clip, 0.0f, 987.77f, 987.77f, 0.5f, 0.002f, 0.05f, 0.6f);
    // Enters when the first tone has dropped to about a third, so the two notes blend.
    AddTone(clip, 0.06f, 1318.5f, 1318.5f, 0.6f, 0.002f, 0.12f, 0.6f);
    return clip;
}

Clip SpiralMerge() {
    Clip clip(0.45f);
    AddNoise(clip, 0.0f, 0.7f, 0.03f, 0.12f, 0.05f, 0.3f, 91);  // the swish
    AddTone(clip, 0.02f, 220.0f, 90.0f, 0.8f, 0.004f, 0.12f, 0.7f);
    AddTone(clip, 0.02f, 480.0f, 300.0f, 0.3f, 0.002f, 0.05f);
    return clip;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "content/Sounds";
    std::error_code error;
    // The error_code form doesn't throw. If the directory is missing, the failure shows when
    // WriteWav opens each file.
    std::filesystem::create_directories(out, error);
    struct Sound {
        const char* Name;
        Clip Made;
        // Keep at most 1, since WriteWav clips anything above.
        float Peak;
    };
    Sound sounds[] = {
        {"Fireworks", Fireworks(), 0.8f},
        {"WallDestruction", WallDestruction(), 0.9f},
        {"SawDestruction", SawDestruction(), 0.8f},
        {"ChiselDestruction", ChiselDestruction(), 0.8f},
        {"Victory", Victory(), 0.7f},
        {"LootBox", LootBox(), 0.7f},
        {"LootBoxJackpot", LootBoxJackpot(), 0.7f},
        {"Coin", Coin(), 0.6f},
        {"WoodImpactLight", WoodKnock(0.12f, 620.0f, 1.0f, 0.035f, 101), 0.7f},
        {"WoodImpactMedium", WoodKnock(0.22f, 380.0f, 1.0f, 0.07f, 102), 0.8f},
        {"WoodImpactHeavy", WoodKnock(0.4f, 190.0f, 1.0f, 0.14f, 103), 0.9f},
        {"SpiralMerge", SpiralMerge(), 0.8f},
    };
    int failures = 0;
    // By reference, because Finish changes the clip in place before it is written. A failed file
    // is counted and the rest are still tried.
    for (Sound& sound : sounds) {
        Finish(sound.Made, sound.Peak);
        const std::filesystem::path file = out / (std::string(sound.Name) + ".wav");
        if (WriteWav(file, sound.Made)) {
            std::printf("%s (%.2f s)\n", file.string().c_str(),
                        static_cast<double>(sound.Made.Size()) / static_cast<double>(c_Rate));
        } else {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
