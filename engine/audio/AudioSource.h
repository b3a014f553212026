#pragma once
// A sound on an object: a clip with its volume, pitch and looping, played through the process's mixer.
//
//     auto& source = CreateObject("SoundPlayer").AddComponent<AudioSource>();
//     source.SetClip(clip);
//     source.SetVolume(0.8f);
//     source.SetPitch(1.4f);
//     source.Play();
//
// Volume is clamped to 0..1 and pitch (a playback rate) to 0.1..3, whether set in code or in content; a value
// that is not a number is refused with a warning. Changes apply at once to what the source is playing, one-shots
// included. Mute silences the source while it keeps playing. Disabling or destroying the source stops all of
// its sounds. Sounds are not positional: the listener hears every source alike.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_Clip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return m_Clip; }

    float Volume() const { return AudioMixer::ClampVolume(m_Volume); }
    void SetVolume(float volume);
    float Pitch() const { return AudioMixer::ClampPitch(m_Pitch); }
    void SetPitch(float pitch);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute);
    // Plays the clip whenever the source is enabled (for content objects: once their fields are set).
    bool PlayOnEnable() const { return m_PlayOnEnable; }
    void SetPlayOnEnable(bool play) { m_PlayOnEnable = play; }

    // Starts the clip from the beginning, replacing what Play started before (one-shots go on).
    void Play();
    // Plays `clip` once on its own voice at Volume() * volumeScale, alongside anything else.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops what Play started and every one-shot.
    void Stop();
    // True while what Play started is sounding (one-shots do not count).
    bool IsPlaying() const;

    template <class V>
    void Visit(V& v) {
        v.Field("Clip", m_Clip);
        v.Field("Volume", m_Volume);
        v.Field("Pitch", m_Pitch);
        v.Field("Loop", m_Loop);
        v.Field("Mute", m_Mute);
        v.Field("PlayOnEnable", m_PlayOnEnable);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float scale) const { return m_Mute ? 0.0f : Volume() * scale; }
    void ApplyVolume();

    struct OneShot {
        VoiceId Voice;
        float Scale;
    };

    std::shared_ptr<const AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_PlayOnEnable = false;
    VoiceId m_Voice;
    std::vector<OneShot> m_OneShots;
};

}  // namespace engine
