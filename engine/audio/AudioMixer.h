#pragma once
// Many voices summed into interleaved stereo float. The main thread starts, changes and stops voices; the
// audio thread calls Mix. They share one mutex, held by Mix for one buffer (well under a millisecond for the
// full set of voices), and Mix allocates and frees nothing: a playing clip is kept alive by the voice and let
// go on the main thread (ReleaseFinished, or the next Play) once the voice has ended.
//
// Pitch is a playback rate (2 plays an octave up in half the time), with linear interpolation between
// samples. The sum is clipped to -1..1. With every voice busy, a new sound takes over the oldest one that does
// not loop; if all of them loop, the new sound is dropped.

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

struct VoiceId {
    uint32_t Slot = 0;  // 0 is none
    uint32_t Generation = 0;
    explicit operator bool() const { return Slot != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceSettings {
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
};

class AudioMixer {
public:
    static constexpr int c_Channels = 2;
    static constexpr size_t c_DefaultVoices = 64;
    static constexpr float c_MinPitch = 0.1f;
    static constexpr float c_MaxPitch = 3.0f;

    // 0..1; anything that is not a number is 1.
    static float ClampVolume(float volume);
    // 0.1..3; anything that is not a number is 1.
    static float ClampPitch(float pitch);

    explicit AudioMixer(size_t voices = c_DefaultVoices);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // None when there is no clip, or every voice is busy with a loop.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings = {});
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    // Changes to a voice that has ended are ignored.
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);

    // The game's sound setting, applied over every voice.
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    void SetMuted(bool muted);
    bool Muted() const;

    size_t PlayingCount() const;
    size_t VoiceCount() const { return m_Voices.size(); }

    // Audio thread (or a test): writes `frames` stereo frames to `out`, advancing every voice.
    void Mix(float* out, size_t frames);
    // Main thread: drops the clips of voices that have ended.
    void ReleaseFinished();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> Clip;  // touched on the main thread only
        const float* Data = nullptr;
        size_t Frames = 0;
        int Channels = 1;
        double Position = 0.0;
        float Volume = 1.0f;
        float Pitch = 1.0f;
        bool Loop = false;
        bool Playing = false;
        uint32_t Generation = 0;
        uint64_t StartOrder = 0;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static void MixVoice(Voice& voice, float gain, float* out, size_t frames);

    mutable std::mutex m_Mutex;
    std::vector<Voice> m_Voices;
    float m_MasterVolume = 1.0f;
    bool m_Muted = false;
    uint64_t m_Started = 0;
};

}  // namespace engine
