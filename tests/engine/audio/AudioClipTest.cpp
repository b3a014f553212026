/*
 * Checks how clips are made: from WAV bytes or a WAV file, from raw samples, and from the tone and
 * noise generators. Whatever the source rate, a clip ends up at the mixer's 48000 frames per
 * second, so the tests compare frame counts as well as sample values. StereoWav builds its input
 * in memory byte by byte, which lets the same data be decoded directly, read from disk, or cut
 * short. Bad input must give a null clip and an error, not a partial sound.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSynth;

// A PCM WAV file: 16-bit stereo, the left side at +half scale and the right at -half scale.
std::vector<std::byte> StereoWav(int rate, int frames) {
    std::vector<std::byte> out;
    // Copies the value's bytes as they lie in memory. WAV numbers are little-endian, so this
    // relies on a little-endian host.
    const auto put = [&](const void* data, size_t size) {
        const auto* p = static_cast<const std::byte*>(data);
        out.insert(out.end(), p, p + size);
    };
    const auto u32 = [&](uint32_t v) { put(&v, 4); };
    const auto u16 = [&](uint16_t v) { put(&v, 2); };
    // One frame is two channels of two bytes each.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 4;
    put("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    put("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 4);
    u16(4);
    u16(16);
    put("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        // 16384 of 32768 is half scale. The negative value below wraps to 49152, which has the
        // same 16 bits as -16384.
        u16(static_cast<uint16_t>(16384));
        u16(static_cast<uint16_t>(-16384));
    }
    return out;
}

TEST(AudioClip, WavIsConvertedToTheMixerRate) {
    const std::vector<std::byte> wav = StereoWav(24000, 2400);  // 0.1 s
    const auto clip = AudioClip::FromWav(wav, "hit");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "hit");
    EXPECT_EQ(clip->Channels(), 2);
    // 2400 frames at 24000 Hz last 0.1 s, which is 4800 frames at 48000 Hz.
    EXPECT_EQ(clip->Frames(), 4800u);
    // The middle is far from both ends, where resampling can bend the values. Samples alternate
    // left and right, hence the factor 2.
    const size_t middle = clip->Frames() / 2;
    EXPECT_NEAR(clip->Samples()[2 * middle], 0.5f, 0.01f);
    EXPECT_NEAR(clip->Samples()[2 * middle + 1], -0.5f, 0.01f);

    testing_support::TempDir dir;
    const auto path = dir.Path() / "chop.wav";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const auto loaded = AudioClip::LoadWav(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name(), "chop");
    EXPECT_EQ(loaded->Frames(), clip->Frames());
}

TEST(AudioClip, BadDataIsAnErrorAndNoClip) {
    engine::LogCapture capture;
    // The RIFF and WAVE marks are in their right places, so the reader has to notice that no
    // usable chunks follow.
    const char garbage[] = "RIFF....WAVEnot really";
    EXPECT_FALSE(AudioClip::FromWav(std::as_bytes(std::span(garbage)), "broken"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "broken"));
    std::vector<std::byte> truncated = StereoWav(24000, 100);
    // 30 bytes end inside the format chunk, which runs from byte 20 to byte 36.
    truncated.resize(30);
    EXPECT_FALSE(AudioClip::FromWav(truncated, "short"));
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/sound.wav"));

    const float samples[] = {0.1f, 0.2f, 0.3f};
    // Three channels are refused, and so is a sample rate of 10 on the next line.
    EXPECT_FALSE(AudioClip::FromSamples("x", samples, 3));
    EXPECT_FALSE(AudioClip::FromSamples("x", samples, 1, 10));
}

TEST(AudioClip, SamplesAreResampledAndCleaned) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> samples(1000, 0.25f);
    samples[500] = nan;
    const auto same = AudioClip::FromSamples("same", samples);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->Frames(), 1000u);
    // The NaN becomes silence; left in, it would spread through every sum it is mixed into.
    EXPECT_EQ(same->Samples()[500], 0.0f);

    const auto doubled = AudioClip::FromSamples("slow", std::vector<float>(1000, 0.25f), 1, 24000);
    ASSERT_TRUE(doubled);
    ASSERT_EQ(doubled->Frames(), 2000u);  // none of the tail lost in the resampler
    // The tolerance is wider near the two ends than in the middle, as the resampler has fewer
    // neighbours to work with there.
    EXPECT_NEAR(doubled->Samples()[10], 0.25f, 0.02f);
    EXPECT_NEAR(doubled->Samples()[1000], 0.25f, 0.01f);
    EXPECT_NEAR(doubled->Samples()[1990], 0.25f, 0.02f);
}

float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(AudioSynth, TonesAndNoiseHaveTheirLengthPeakAndEnvelope) {
    engine::ToneSettings tone;
    tone.Frequency = 1000;
    tone.Seconds = 0.25f;
    tone.Volume = 0.8f;
    tone.Shaping = {0.01f, 0.0f, 1.0f, 0.05f};  // attack, full sustain, release
    const auto beep = AudioSynth::Tone("beep", tone);
    // 0.25 s at 48000 Hz.
    EXPECT_EQ(beep->Frames(), 12000u);
    EXPECT_NEAR(Peak(*beep), 0.8f, 0.01f);
    EXPECT_NEAR(std::abs(beep->Samples().front()), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(beep->Samples().back()), 0.0f, 0.01f);

    engine::NoiseSettings noise;
    noise.Seconds = 0.1f;
    noise.Volume = 0.6f;
    noise.Brightness = 0.05f;
    noise.Seed = 7;
    const auto thud = AudioSynth::Noise("thud", noise);
    EXPECT_NEAR(Peak(*thud), 0.6f, 1e-4f);
    EXPECT_EQ(thud->Samples(), AudioSynth::Noise("again", noise)->Samples());  // seeded: the same each time

    engine::LogCapture capture;
    tone.Shape = "Kazoo";
    tone.Seconds = 100.0f;
    // Neither bad setting stops the sound: an unknown shape still gives a clip, and 100 s is cut
    // to 10 s, each with a warning.
    EXPECT_EQ(AudioSynth::Tone("odd", tone)->Length(), 10.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Kazoo"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Seconds"));
}

TEST(AudioSynth, EnvelopeShape) {
    // Attack, decay, sustain level and release for a sound of 1 s. At 0.15 the decay is halfway
    // from 1 to 0.5, giving 0.75. The release starts at 1 - 0.2 = 0.8, so 0.9 is halfway from 0.5
    // to 0, giving 0.25. Outside the sound the gain is 0.
    const engine::Envelope adsr{0.1f, 0.1f, 0.5f, 0.2f};
    const struct {
        float T, Gain;
    } cases[] = {{-0.1f, 0.0f}, {0.0f, 0.0f},  {0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f},
                 {0.5f, 0.5f},  {0.9f, 0.25f}, {1.0f, 0.0f},  {2.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(adsr.Gain(c.T, 1.0f), c.Gain, 1e-5f) << c.T;
}

}  // namespace
