#pragma once
// A sound in the mixer's format: 32-bit float samples at AudioClip::c_SampleRate, mono or interleaved stereo.
// Clips are converted once when they are made, so playing one never converts or allocates. They are shared
// read-only (std::shared_ptr<const AudioClip>); the mixer keeps a playing clip alive.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int c_SampleRate = 48000;

    // WAV data (any format SDL reads: PCM 8/16/24/32-bit, float, IMA/MS ADPCM, a-law, mu-law), converted.
    // None, with the reason logged under `name`, when it cannot be read. More than two channels mix to stereo.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::byte> bytes, std::string name);
    // Named after the file's stem unless `name` is given.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name = {});
    // Float samples (interleaved when stereo) at any rate, resampled to the mixer's. Non-finite samples
    // become silence. None for a channel count other than 1 or 2, or a rate outside 1000..384000.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples, int channels = 1,
                                                  int sampleRate = c_SampleRate);

    const std::string& Name() const { return m_Name; }
    int Channels() const { return m_Channels; }
    // Sample frames (one sample per channel).
    size_t Frames() const { return m_Channels > 0 ? m_Samples.size() / static_cast<size_t>(m_Channels) : 0; }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(c_SampleRate); }
    const std::vector<float>& Samples() const { return m_Samples; }

    AudioClip(std::string name, std::vector<float> samples, int channels);

private:
    std::string m_Name;
    std::vector<float> m_Samples;
    int m_Channels;
};

}  // namespace engine
