/*
 * Drives mixer voices on behalf of one component. Play owns a single voice, m_Voice, while each
 * PlayOneShot gets its own, remembered with its volume scale in m_OneShots. Setters store the new
 * value and then push it to those voices; ids of ended voices may linger, since the mixer ignores
 * them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioSource on '{}': volume {} is not a number; keeping {}", GetObject().Name(), volume,
                     Volume());
        return;
    }
    m_Volume = AudioMixer::ClampVolume(volume);
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Warning("AudioSource on '{}': pitch {} is not a number; keeping {}", GetObject().Name(), pitch, Pitch());
        return;
    }
    m_Pitch = AudioMixer::ClampPitch(pitch);
    AudioMixer& mixer = Audio::Mixer();
    mixer.SetPitch(m_Voice, m_Pitch);
    for (const OneShot& shot : m_OneShots) mixer.SetPitch(shot.Voice, m_Pitch);
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    Audio::Mixer().SetLoop(m_Voice, loop);
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    ApplyVolume();
}

// Recomputes from the stored scales, so unmuting restores each level: at volume 0.5, a one-shot
// with scale 0.5 returns to 0.25.
void AudioSource::ApplyVolume() {
    AudioMixer& mixer = Audio::Mixer();
    mixer.SetVolume(m_Voice, EffectiveVolume(1.0f));
    for (const OneShot& shot : m_OneShots) mixer.SetVolume(shot.Voice, EffectiveVolume(shot.Scale));
}

void AudioSource::Play() {
    AudioMixer& mixer = Audio::Mixer();
    // Stopping comes before the checks, so a Play that fails for lack of a clip or on a disabled
    // source still silences the previous sound.
    mixer.Stop(m_Voice);
    m_Voice = {};
    if (!m_Clip) {
        Log::Warning("AudioSource on '{}' has no clip to play", GetObject().Name());
        return;
    }
    if (!IsActiveAndEnabled()) return;
    m_Voice = mixer.Play(m_Clip, {EffectiveVolume(1.0f), Pitch(), m_Loop});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on '{}': PlayOneShot without a clip", GetObject().Name());
        return;
    }
    if (!IsActiveAndEnabled()) return;
    AudioMixer& mixer = Audio::Mixer();
    // Forgets ended one-shots, which keeps the list from growing with each call.
    std::erase_if(m_OneShots, [&](const OneShot& shot) { return !mixer.IsPlaying(shot.Voice); });
    // Scales above 1 are allowed; the mixer clamps the product, so volume 0.4 with scale 2 plays
    // at 0.8, but 0.8 with scale 2 plays at 1.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    const VoiceId voice = mixer.Play(std::move(clip), {EffectiveVolume(scale), Pitch(), false});
    if (voice) m_OneShots.push_back({voice, scale});
}

void AudioSource::Stop() {
    AudioMixer& mixer = Audio::Mixer();
    mixer.Stop(m_Voice);
    m_Voice = {};
    for (const OneShot& shot : m_OneShots) mixer.Stop(shot.Voice);
    m_OneShots.clear();
}

bool AudioSource::IsPlaying() const { return Audio::Mixer().IsPlaying(m_Voice); }

void AudioSource::OnEnable() {
    // Checking the clip here avoids Play's warning for a source that has none yet.
    if (m_PlayOnEnable && m_Clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
