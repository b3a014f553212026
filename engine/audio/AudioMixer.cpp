/*
 * Keeps a fixed pool of voices and sums the playing ones into the output buffer. Play claims a
 * slot and returns an id; the other calls look that id up through Find and do nothing when it is
 * stale. Mix advances each playing voice and clears its Playing flag at the end of a clip that
 * does not loop, but leaves the clip pointer for Play or ReleaseFinished to drop. The public calls
 * that touch voice state take m_Mutex, while Find and MixVoice expect it to be held already.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// std::clamp would pass a NaN through, so non-finite input, infinities included, is replaced
// first.
float AudioMixer::ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f; }

float AudioMixer::ClampPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, c_MinPitch, c_MaxPitch) : 1.0f;
}

AudioMixer::AudioMixer(size_t voices) : m_Voices(std::max<size_t>(voices, 1)) {}

// Slots count from 1, so a default id finds nothing. The generation check rejects an id whose slot
// has since been given to another sound.
AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    if (voice.Slot == 0 || voice.Slot > m_Voices.size()) return nullptr;
    Voice& v = m_Voices[voice.Slot - 1];
    return v.Playing && v.Generation == voice.Generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const { return const_cast<AudioMixer*>(this)->Find(voice); }

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return {};
    // Must be declared before the lock: locals are destroyed in reverse order, so the mutex is
    // released before this possibly last reference.
    std::shared_ptr<const AudioClip> released;  // freed after the lock is let go
    std::lock_guard lock(m_Mutex);
    size_t chosen = m_Voices.size();
    for (size_t i = 0; i < m_Voices.size(); ++i) {
        if (!m_Voices[i].Playing) {
            chosen = i;
            break;
        }
    }
    if (chosen == m_Voices.size()) {
        uint64_t oldest = UINT64_MAX;
        for (size_t i = 0; i < m_Voices.size(); ++i) {
            if (!m_Voices[i].Loop && m_Voices[i].StartOrder < oldest) {
                oldest = m_Voices[i].StartOrder;
                chosen = i;
            }
        }
        if (chosen == m_Voices.size()) {
            Log::Debug("Audio: all {} voices are looping; '{}' is not played", m_Voices.size(), clip->Name());
            return {};
        }
    }
    Voice& v = m_Voices[chosen];
    released = std::move(v.Clip);
    // The clip is read here, before it is moved into the voice below. The raw pointer stays valid
    // because v.Clip owns the samples.
    v.Data = clip->Samples().data();
    v.Frames = clip->Frames();
    v.Channels = clip->Channels();
    v.Clip = std::move(clip);
    v.Position = 0.0;
    v.Volume = ClampVolume(settings.Volume);
    v.Pitch = ClampPitch(settings.Pitch);
    v.Loop = settings.Loop;
    v.Playing = true;
    v.StartOrder = ++m_Started;
    // Retires ids handed out earlier for this slot. The first sound in index 2 gets {3, 1}; the
    // next one there gets {3, 2}, and the first id no longer matches.
    ++v.Generation;
    return {static_cast<uint32_t>(chosen + 1), v.Generation};
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(voice)) v->Playing = false;
}

void AudioMixer::StopAll() {
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices) v.Playing = false;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_Mutex);
    return Find(voice) != nullptr;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(voice)) v->Volume = ClampVolume(volume);
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(voice)) v->Pitch = ClampPitch(pitch);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(voice)) v->Loop = loop;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_Mutex);
    m_MasterVolume = ClampVolume(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(m_Mutex);
    return m_MasterVolume;
}

void AudioMixer::SetMuted(bool muted) {
    std::lock_guard lock(m_Mutex);
    m_Muted = muted;
}

bool AudioMixer::Muted() const {
    std::lock_guard lock(m_Mutex);
    return m_Muted;
}

size_t AudioMixer::PlayingCount() const {
    std::lock_guard lock(m_Mutex);
    return static_cast<size_t>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return v.Playing; }));
}

void AudioMixer::ReleaseFinished() {
    // Usually the clip is still held elsewhere (a source, the resource cache) and this only drops a count.
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices) {
        if (v.Playing || !v.Clip) continue;
        v.Data = nullptr;
        v.Clip.reset();
    }
}

// Adds one voice to the buffer. Position counts clip frames and may be fractional; it moves by
// Pitch for each output frame and is saved for the next buffer.
void AudioMixer::MixVoice(Voice& v, float gain, float* out, size_t frames) {
    const double length = static_cast<double>(v.Frames);
    if (v.Frames == 0) {
        v.Playing = false;
        return;
    }
    double position = v.Position;
    const double step = v.Pitch;
    if (gain <= 0.0f) {
        // Silent voices keep their time, so unmuting resumes where the sound would be.
        position += step * static_cast<double>(frames);
        if (position >= length) {
            if (v.Loop)
                position = std::fmod(position, length);
            else
                v.Playing = false;
        }
        v.Position = position;
        return;
    }
    const float* data = v.Data;
    for (size_t f = 0; f < frames; ++f) {
        if (position >= length) {
            if (!v.Loop) {
                v.Playing = false;
                break;
            }
            // fmod handles a step longer than the clip: in a 2-frame loop, position 4.5 wraps to
            // 0.5, where subtracting the length once would leave 2.5, past the end.
            position = std::fmod(position, length);
        }
        const size_t i0 = static_cast<size_t>(position);
        size_t i1 = i0 + 1;
        // The last frame blends into frame 0 when looping, which keeps the seam smooth, and
        // otherwise holds its own value instead of reading past the data.
        if (i1 >= v.Frames) i1 = v.Loop ? 0 : i0;
        // The fraction weights the two neighbours: at position 10.25, samples 0.4 and 0.8 give
        // 0.5.
        const float t = static_cast<float>(position - static_cast<double>(i0));
        if (v.Channels == 1) {
            const float s = (data[i0] + (data[i1] - data[i0]) * t) * gain;
            out[2 * f] += s;
            out[2 * f + 1] += s;
        } else {
            const float* a = data + 2 * i0;
            const float* b = data + 2 * i1;
            out[2 * f] += (a[0] + (b[0] - a[0]) * t) * gain;
            out[2 * f + 1] += (a[1] + (b[1] - a[1]) * t) * gain;
        }
        position += step;
    }
    // Catches a clip that ends exactly with the buffer, so IsPlaying turns false now and not one
    // buffer later.
    if (!v.Loop && position >= length) v.Playing = false;
    v.Position = position;
}

void AudioMixer::Mix(float* out, size_t frames) {
    // Voices add to what is already there, so the buffer has to start at zero.
    std::fill(out, out + frames * c_Channels, 0.0f);
    std::lock_guard lock(m_Mutex);
    const float master = m_Muted ? 0.0f : m_MasterVolume;
    for (Voice& v : m_Voices)
        if (v.Playing) MixVoice(v, v.Volume * master, out, frames);
    // Clips the finished sum, not single voices: 0.7 and 0.6 add to 1.3 and come out as 1.
    for (size_t i = 0; i < frames * c_Channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
