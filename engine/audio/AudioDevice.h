#pragma once
// The sound card: an SDL audio device whose callback pulls from a mixer. When no output can be opened
// (no sound server, CI), it falls back to SDL's "dummy" driver, which runs the callback in real time and
// plays nothing, so sounds still start and end on time. Setting SDL_AUDIODRIVER=dummy picks it directly.

#include "engine/audio/AudioMixer.h"

#include <cstdint>
#include <string>

namespace engine {

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // 48 kHz float stereo (SDL converts for the hardware). False, with the reason logged, when even the
    // dummy driver cannot be opened. `mixer` must outlive the open device.
    bool Open(AudioMixer& mixer, int bufferFrames = 1024);
    void Close();
    bool IsOpen() const { return m_Device != 0; }
    // "pulseaudio", "alsa", "dummy", ...; empty while closed.
    const std::string& DriverName() const { return m_Driver; }
    bool IsDummy() const { return m_Driver == "dummy"; }
    void SetPaused(bool paused);

private:
    bool TryOpen(AudioMixer& mixer, int bufferFrames);

    uint32_t m_Device = 0;
    bool m_SubsystemStarted = false;
    std::string m_Driver;
};

}  // namespace engine
