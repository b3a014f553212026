#pragma once
// The process's sound output: one mixer, fed to the sound card when Start opened one.
//
//     Audio::Start();                  // at start-up; the dummy driver when there is no device
//     Audio::Install(world);           // per-frame upkeep and pausing with the application
//     Audio::SetMuted(!soundsOn);      // the player's sound setting
//     Audio::PlayOneShot(clip, 0.8f, 1.2f);
//
// Without Start (tests, or a run with sound off) the output is Silent: Install then advances the voices by
// the real frame time, so sounds still end when they would have, and tests can call Mixer().Mix directly.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

#include <memory>
#include <string>

namespace engine {

enum class AudioOutput { Silent, Device, Dummy };

struct AudioOptions {
    // False keeps the output Silent without touching SDL (tests, `--no-audio`).
    bool UseDevice = true;
    int BufferFrames = 1024;
};

class Audio {
public:
    static AudioOutput Start(const AudioOptions& options = {});
    // Closes the device; voices stop. Safe to call when nothing was started.
    static void Stop();
    static AudioOutput Output();
    // Each frame, at the end: lets go of clips whose voices ended and, when Silent, advances the voices by the
    // frame's real time. Pauses the output while the application is paused. Installing again into the same
    // world does nothing.
    static void Install(World& world);

    static AudioMixer& Mixer();

    // The game's volume and mute over every sound.
    static void SetVolume(float volume) { Mixer().SetMasterVolume(volume); }
    static float Volume() { return Mixer().MasterVolume(); }
    static void SetMuted(bool muted) { Mixer().SetMuted(muted); }
    static bool Muted() { return Mixer().Muted(); }

    // A sound with nothing to follow it; volume is clamped to 0..1 and pitch to 0.1..3.
    static VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f);
};

}  // namespace engine
