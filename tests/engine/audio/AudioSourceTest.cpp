/*
 * Checks audio sources on objects, and the shared Audio service behind them, by the samples they
 * produce. Most tests pull frames from the mixer by hand. Two leave that to the service: the
 * silent output advances sounds with the world's frames, and the dummy driver plays them in real
 * time. The mixer, volume and mute setting outlive a test, so the fixture resets them before each
 * one and stops audio afterwards.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;

std::shared_ptr<const AudioClip> Constant(float value, float seconds) {
    // Length in frames at the mixer's rate, so at pitch 1 the clip lasts the given number of
    // seconds.
    const auto frames = static_cast<size_t>(seconds * AudioClip::c_SampleRate);
    return std::make_shared<AudioClip>("tone", std::vector<float>(frames, value), 1);
}

class AudioSourceTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // With no output running, nothing but the test takes frames from the mixer.
        Audio::Stop();
        Audio::SetVolume(1.0f);
        Audio::SetMuted(false);
    }
    void TearDown() override { Audio::Stop(); }

    // Mixes a single frame and returns its left side. Each call moves every playing sound on by
    // one frame.
    float MixOne() {
        float frame[2];
        Audio::Mixer().Mix(frame, 1);
        return frame[0];
    }

    AudioSource& Source() { return World.CreateObject("SoundPlayer").AddComponent<AudioSource>(); }
};

TEST_F(AudioSourceTest, SettingsAreClampedAndApplyToWhatIsPlaying) {
    AudioSource& source = Source();
    source.SetClip(Constant(0.5f, 1.0f));
    source.SetVolume(5.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetPitch(0.0f);
    EXPECT_EQ(source.Pitch(), 0.1f);
    source.SetPitch(9.0f);
    EXPECT_EQ(source.Pitch(), 3.0f);
    {
        engine::LogCapture capture;
        source.SetVolume(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(source.Volume(), 1.0f);
        // The warning carries the object's name, so a bad setting can be traced to its source.
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "SoundPlayer"));
    }
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(MixOne(), 0.5f);
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(MixOne(), 0.25f);
    source.SetMute(true);
    EXPECT_EQ(MixOne(), 0.0f);
    // A muted source keeps its voice and its place in the sound.
    EXPECT_TRUE(source.IsPlaying());
    source.SetMute(false);
    Audio::SetMuted(true);  // the game's sound setting
    EXPECT_EQ(MixOne(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideAndStopStopsEverything) {
    AudioSource& source = Source();
    source.SetClip(Constant(0.1f, 1.0f));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(Constant(0.2f, 1.0f));
    source.PlayOneShot(Constant(0.3f, 1.0f), 0.5f);
    // The looping clip plays at 0.1, and the last one-shot at 0.3 * 0.5 = 0.15.
    EXPECT_FLOAT_EQ(MixOne(), 0.1f + 0.2f + 0.15f);
    EXPECT_EQ(Audio::Mixer().PlayingCount(), 3u);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Stop also ends the one-shots, not just the source's own clip.
    EXPECT_EQ(Audio::Mixer().PlayingCount(), 0u);

    source.Play();
    source.PlayOneShot(Constant(0.2f, 1.0f));
    World.Destroy(&source.GetObject());  // a destroyed sound player goes quiet at once
    EXPECT_EQ(Audio::Mixer().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayWithoutClipOrWhileDisabledPlaysNothing) {
    AudioSource& source = Source();
    engine::LogCapture capture;
    source.Play();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no clip"));
    source.SetClip(Constant(0.1f, 1.0f));
    source.SetEnabled(false);
    source.Play();
    // A disabled source ignores Play even when it has a clip.
    EXPECT_FALSE(source.IsPlaying());
    source.SetPlayOnEnable(true);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SilentOutputStillEndsSoundsOnTime) {
    EXPECT_EQ(Audio::Start({.UseDevice = false}), engine::AudioOutput::Silent);
    Audio::Install(World);
    Audio::Install(World);  // once is enough; twice must not run time at double speed
    AudioSource& source = Source();
    source.SetClip(Constant(0.1f, 0.1f));
    source.Play();
    // Four frames are 0.08 s of a 0.1 s sound, so it still plays; six frames are 0.12 s. If the
    // second Install counted, four frames would run 0.16 s and it would have ended already.
    Step(4, 0.02f);
    EXPECT_TRUE(source.IsPlaying());
    Step(2, 0.02f);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    World.SendPause(true);
    // 0.2 s of frames would finish the 0.1 s sound if pausing did not hold it.
    Step(10, 0.02f);
    EXPECT_TRUE(source.IsPlaying());  // paused with the application
    World.SendPause(false);
    Step(10, 0.02f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DummyDriverPlaysInRealTimeWithoutADevice) {
    // SDL picks its driver when audio starts, so the variable has to be set before Start.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Audio::Start(), engine::AudioOutput::Dummy);
    const engine::VoiceId voice = Audio::PlayOneShot(Constant(0.1f, 0.05f));
    EXPECT_TRUE(Audio::Mixer().IsPlaying(voice));
    // The sound lasts 0.05 s. The limit makes a driver that never advances fail the test instead
    // of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Audio::Mixer().IsPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(Audio::Mixer().IsPlaying(voice));
    Audio::Stop();
    // After Stop the output falls back to Silent, whatever was running before.
    EXPECT_EQ(Audio::Output(), engine::AudioOutput::Silent);
}

}  // namespace
