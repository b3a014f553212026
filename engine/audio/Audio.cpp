/*
 * Owns the process's one mixer and device, and keeps voices moving when no device is open. An open
 * device is given the mixer; otherwise the end-of-frame hook from Install mixes into a buffer that
 * nobody hears. A pause sets a flag that stops this silent mixing and is also passed to the
 * device.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioDevice.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

struct OutputState {
    AudioMixer Mixer;
    AudioDevice Device;  // declared last: closed before the mixer it calls goes away
    bool Paused = false;
    double PendingFrames = 0.0;
};

OutputState& State() {
    static OutputState output;
    return output;
}

// The hook holds the only strong reference, so this expires with the world that owned the hook.
struct Installation {
    World* Owner = nullptr;
    Connection PauseChanged;
};
std::weak_ptr<Installation> s_Installed;

// PendingFrames carries the fraction between calls: 2500.6 pending frames are mixed as 1024, 1024
// and 452, and 0.6 waits for the next call. The negated comparison also turns away NaN.
void AdvanceSilently(float seconds) {
    OutputState& out = State();
    if (out.Paused || !(seconds > 0.0f)) return;
    static std::array<float, 1024 * AudioMixer::c_Channels> scratch;
    out.PendingFrames += static_cast<double>(seconds) * AudioClip::c_SampleRate;
    constexpr size_t chunk = scratch.size() / AudioMixer::c_Channels;
    while (out.PendingFrames >= 1.0) {
        const size_t frames = std::min(chunk, static_cast<size_t>(out.PendingFrames));
        out.Mixer.Mix(scratch.data(), frames);
        out.PendingFrames -= static_cast<double>(frames);
    }
}

}  // namespace

AudioMixer& Audio::Mixer() { return State().Mixer; }

AudioOutput Audio::Start(const AudioOptions& options) {
    OutputState& out = State();
    // Closing first lets Start be called again with other options; with UseDevice false it ends up
    // Silent.
    out.Device.Close();
    if (options.UseDevice) out.Device.Open(out.Mixer, options.BufferFrames);
    return Audio::Output();
}

void Audio::Stop() {
    OutputState& out = State();
    // The device closes first, so it no longer draws on the mixer while the voices are stopped and
    // released.
    out.Device.Close();
    out.Mixer.StopAll();
    out.Mixer.ReleaseFinished();
}

AudioOutput Audio::Output() {
    const AudioDevice& device = State().Device;
    if (!device.IsOpen()) return AudioOutput::Silent;
    return device.IsDummy() ? AudioOutput::Dummy : AudioOutput::Device;
}

void Audio::Install(World& world) {
    if (auto current = s_Installed.lock(); current && current->Owner == &world) return;
    auto installation = std::make_shared<Installation>();
    installation->Owner = &world;
    installation->PauseChanged = world.OnPauseChanged.Connect([](bool paused) {
        State().Paused = paused;
        State().Device.SetPaused(paused);
    });
    s_Installed = installation;
    World* owner = &world;
    // Capturing the installation keeps it and its pause connection alive for as long as the hook
    // exists. Voices that end in this frame's silent mix are released in the same call.
    world.AddHook(FramePhase::EndOfFrame, [installation, owner] {
        if (Output() == AudioOutput::Silent) AdvanceSilently(owner->GetTime().UnscaledDeltaTime);
        State().Mixer.ReleaseFinished();
    });
}

VoiceId Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    return Mixer().Play(std::move(clip), {volume, pitch, false});
}

}  // namespace engine
