/*
 * Connects an AudioMixer to SDL's output. Open first closes whatever was open, then tries the
 * normal driver and, failing that, tries once more with the dummy driver forced. From then on SDL
 * calls FillBuffer on its own thread, which pulls frames straight from the mixer until Close.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// SDL gives the size in bytes; a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
void SDLCALL FillBuffer(void* user, Uint8* stream, int bytes) {
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * AudioMixer::c_Channels);
    static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

bool AudioDevice::TryOpen(AudioMixer& mixer, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m_SubsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::c_SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::c_Channels;
    want.samples = static_cast<Uint16>(std::clamp(bufferFrames, 128, 8192));
    want.callback = &FillBuffer;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // The last 0 allows no format changes, so SDL converts as needed and the callback can rely on
    // the requested float stereo.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_Device == 0) {
        // Undoes the start, so a second TryOpen initializes the subsystem again and picks up a
        // changed driver hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemStarted = false;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Driver = driver ? driver : "";
    // SDL opens devices paused; the callback does not run until this.
    SDL_PauseAudioDevice(m_Device, 0);
    Log::Info("Audio: '{}' driver, {} Hz, {}-frame buffer", m_Driver, have.freq, have.samples);
    return true;
}

bool AudioDevice::Open(AudioMixer& mixer, int bufferFrames) {
    Close();
    if (TryOpen(mixer, bufferFrames)) return true;
    Log::Warning("Audio: no output device ({}); sounds run silently on the dummy driver", SDL_GetError());
    const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // Copied because setting the hint below can invalidate the pointer SDL returned.
    const std::string restore = previous ? previous : "";
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = TryOpen(mixer, bufferFrames);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, restore.empty() ? nullptr : restore.c_str(), SDL_HINT_OVERRIDE);
    if (!opened) Log::Error("Audio: even the dummy driver failed ({}); sound is off", SDL_GetError());
    return opened;
}

void AudioDevice::Close() {
    if (m_Device != 0) {
        SDL_CloseAudioDevice(m_Device);  // waits for a running callback to return
        m_Device = 0;
    }
    if (m_SubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemStarted = false;
    }
    m_Driver.clear();
}

void AudioDevice::SetPaused(bool paused) {
    if (m_Device != 0) SDL_PauseAudioDevice(m_Device, paused ? 1 : 0);
}

}  // namespace engine
