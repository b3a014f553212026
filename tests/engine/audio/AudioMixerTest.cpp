/*
 * Checks the mixer by calling Mix directly, with no device or world, so every result depends only
 * on the number of frames requested. Play hands out a voice id, Mix advances the playing voices
 * and writes interleaved stereo, and the id is then used to change, stop or query that voice.
 * Clips are flat or evenly rising, which makes each expected sample simple arithmetic. Ended
 * voices keep their clip until ReleaseFinished.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::VoiceId;

// A flat clip reads the same at any position, so the output shows only volume and the sum of
// voices.
std::shared_ptr<const AudioClip> Constant(float value, size_t frames, int channels = 1) {
    return std::make_shared<AudioClip>("constant", std::vector<float>(frames * channels, value), channels);
}

// Sample i holds i / frames, so an output value tells which position was read.
std::shared_ptr<const AudioClip> Ramp(size_t frames) {
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / static_cast<float>(frames);
    return std::make_shared<AudioClip>("ramp", std::move(samples), 1);
}

// Stereo frames mixed from `mixer`.
std::vector<float> MixFrames(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // Mix must overwrite, not add to, what was there
    mixer.Mix(out.data(), frames);
    return out;
}

// Output frames until `voice` stops, mixing one frame at a time; -1 if it is still playing after `limit`.
int FramesUntilEnd(AudioMixer& mixer, VoiceId voice, int limit) {
    float frame[2];
    for (int n = 0; n < limit; ++n) {
        // Asked before each Mix, so n is exactly the number of frames already mixed when the voice
        // ended.
        if (!mixer.IsPlaying(voice)) return n;
        mixer.Mix(frame, 1);
    }
    return mixer.IsPlaying(voice) ? -1 : limit;
}

TEST(AudioMixer, VolumeAndPitchAreClampedToTheirRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float In, Volume, Pitch;
    } cases[] = {
        {-1.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.1f}, {0.05f, 0.05f, 0.1f}, {0.5f, 0.5f, 0.5f},
        {2.0f, 1.0f, 2.0f},  {5.0f, 1.0f, 3.0f}, {nan, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        // NaN falls back to 1 for both volume and pitch, not to either end of the range.
        EXPECT_EQ(AudioMixer::ClampVolume(c.In), c.Volume) << c.In;
        EXPECT_EQ(AudioMixer::ClampPitch(c.In), c.Pitch) << c.In;
    }

    AudioMixer mixer;
    mixer.Play(Constant(0.25f, 100), {5.0f, 1.0f, false});  // asks for five times louder: gets full volume
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 0.25f);
}

TEST(AudioMixer, PitchIsPlaybackRate) {
    AudioMixer mixer;
    EXPECT_EQ(FramesUntilEnd(mixer, mixer.Play(Constant(0.1f, 100), {1, 1.0f, false}), 1000), 100);
    EXPECT_EQ(FramesUntilEnd(mixer, mixer.Play(Constant(0.1f, 100), {1, 2.0f, false}), 1000), 50);
    // 0.001 is raised to the lowest pitch, so 100 samples last 100 / 0.1 = 1000 frames.
    EXPECT_EQ(FramesUntilEnd(mixer, mixer.Play(Constant(0.1f, 100), {1, 0.001f, false}), 2000), 1000);  // 0.1

    // Half speed reads between samples: linear interpolation.
    AudioMixer half;
    half.Play(Ramp(100), {1, 0.5f, false});
    const std::vector<float> out = MixFrames(half, 4);
    // Index 2 is the left side of frame 1, read at position 0.5, halfway between 0 and 0.01. Index
    // 6 is frame 3 at position 1.5, between 0.01 and 0.02.
    EXPECT_FLOAT_EQ(out[2], 0.005f);
    EXPECT_FLOAT_EQ(out[6], 0.015f);
    EXPECT_FLOAT_EQ(out[6], out[7]);  // mono goes to both sides

    // A change of pitch while playing takes effect at once.
    AudioMixer live;
    const VoiceId v = live.Play(Constant(0.1f, 100));
    MixFrames(live, 50);
    live.SetPitch(v, 2.0f);
    // 50 of the 100 samples are left, and at double rate they last 25 frames.
    EXPECT_EQ(FramesUntilEnd(live, v, 1000), 25);
}

TEST(AudioMixer, OneShotEndsAndItsClipIsLetGo) {
    AudioMixer mixer;
    auto clip = Constant(0.5f, 64);
    const VoiceId voice = mixer.Play(clip);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 1u);
    const std::vector<float> out = MixFrames(mixer, 100);
    // Frame 63 is the clip's last; from frame 64 on the block is filled with silence.
    EXPECT_FLOAT_EQ(out[2 * 63], 0.5f);
    EXPECT_EQ(out[2 * 64], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.PlayingCount(), 0u);
    // One reference is the local variable, the other the voice.
    EXPECT_EQ(clip.use_count(), 2);  // the ended voice still holds it until the main thread lets go
    mixer.ReleaseFinished();
    EXPECT_EQ(clip.use_count(), 1);
    mixer.SetVolume(voice, 1.0f);  // changes to an ended voice are harmless
    mixer.Stop(voice);
}

TEST(AudioMixer, LoopsWrapUntilStopped) {
    AudioMixer mixer;
    const VoiceId voice = mixer.Play(Ramp(10), {1, 1, true});
    const std::vector<float> out = MixFrames(mixer, 25);
    // Frame 12 of a 10-frame loop reads sample 2, which is 2 / 10.
    EXPECT_FLOAT_EQ(out[2 * 12], 0.2f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0.0f);
}

TEST(AudioMixer, ManyVoicesAreSummedAndClipped) {
    AudioMixer mixer;
    for (int i = 0; i < 4; ++i) mixer.Play(Constant(0.2f, 10));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.8f);
    for (int i = 0; i < 4; ++i) mixer.Play(Constant(0.2f, 10));
    // Eight voices at 0.2 add up to 1.6, which is held at 1.
    EXPECT_EQ(MixFrames(mixer, 1)[0], 1.0f);
    for (int i = 0; i < 12; ++i) mixer.Play(Constant(-0.3f, 10));
    // The twelve negative voices outweigh the positive ones by far more than 1, so the sum is held
    // at the lower limit.
    EXPECT_EQ(MixFrames(mixer, 1)[1], -1.0f);

    // Stereo clips keep their sides.
    AudioMixer stereo;
    stereo.Play(std::make_shared<AudioClip>("lr", std::vector<float>{0.1f, -0.2f, 0.1f, -0.2f}, 2));
    const std::vector<float> out = MixFrames(stereo, 1);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.2f);
}

TEST(AudioMixer, FullMixerTakesOverTheOldestSoundThatDoesNotLoop) {
    // Room for two voices, so the third Play must take one over.
    AudioMixer mixer(2);
    const VoiceId first = mixer.Play(Constant(0.1f, 1000));
    const VoiceId second = mixer.Play(Constant(0.1f, 1000));
    const VoiceId third = mixer.Play(Constant(0.1f, 1000));
    // The oldest voice gives way even though it has almost all of its sound left.
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_TRUE(mixer.IsPlaying(third));

    AudioMixer loops(2);
    loops.Play(Constant(0.1f, 10), {1, 1, true});
    loops.Play(Constant(0.1f, 10), {1, 1, true});
    // Looping voices are not taken over, so with both in use the new sound gets an empty id.
    EXPECT_FALSE(loops.Play(Constant(0.1f, 10)));
    EXPECT_FALSE(loops.Play(nullptr));
}

TEST(AudioMixer, MasterVolumeAndMuteScaleEverythingAndMutedSoundsKeepTime) {
    AudioMixer mixer;
    const VoiceId voice = mixer.Play(Constant(0.5f, 100));
    mixer.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.25f);
    mixer.SetMuted(true);
    EXPECT_EQ(MixFrames(mixer, 80)[0], 0.0f);
    mixer.SetMuted(false);
    // 10 frames were mixed at half volume and 80 while muted, so 10 of 100 remain.
    EXPECT_EQ(FramesUntilEnd(mixer, voice, 100), 10);  // the muted stretch still played out
}

}  // namespace
