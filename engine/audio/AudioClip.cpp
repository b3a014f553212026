/*
 * Builds clips of float samples, mono or stereo, at AudioClip::c_SampleRate. LoadWav reads a file
 * and hands the bytes to FromWav, which decodes them with SDL and always runs Convert; FromSamples
 * takes raw floats and runs Convert only when the rate differs. A failure is logged and gives
 * null, not a partial clip. Both routes replace non-finite samples with 0.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {
namespace {

// These limits apply to FromSamples; FromWav leaves it to SDL to accept or refuse a file's rate.
constexpr int c_MinRate = 1000;
constexpr int c_MaxRate = 384000;
constexpr size_t c_PaddingFrames = 2048;

// SDL's converter turns any of its formats, channel layouts and rates into ours.
std::optional<std::vector<float>> Convert(SDL_AudioFormat format, int channels, int rate, const Uint8* data,
                                          size_t bytes, std::string_view name) {
    // Mono stays mono, and anything above two channels is folded down to stereo.
    const int outChannels = std::min(channels, 2);
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                                 static_cast<Uint8>(outChannels), AudioClip::c_SampleRate);
    if (!stream) {
        Log::Error("Sound '{}': cannot convert {} channels at {} Hz: {}", name, channels, rate, SDL_GetError());
        return std::nullopt;
    }
    constexpr size_t chunk = 1 << 20;
    for (size_t offset = 0; offset < bytes; offset += chunk) {
        const int size = static_cast<int>(std::min(chunk, bytes - offset));
        if (SDL_AudioStreamPut(stream, data + offset, size) != 0) {
            Log::Error("Sound '{}': conversion failed: {}", name, SDL_GetError());
            SDL_FreeAudioStream(stream);
            return std::nullopt;
        }
    }
    // SDL's resampler keeps its last few hundred frames back even when flushed: push silence after the
    // sound and cut the result to the exact converted length.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
    const size_t inFrames = bytes / frameBytes;
    // Frames scale with the ratio of the rates: at a source rate half of c_SampleRate, 1000 frames
    // in give 2000 out.
    const size_t outFrames = static_cast<size_t>(
        std::llround(static_cast<double>(inFrames) * AudioClip::c_SampleRate / static_cast<double>(rate)));
    // Unsigned 8-bit audio is centred on 0x80; zero bytes there would be a full negative swing
    // instead of silence.
    const std::vector<Uint8> silence(c_PaddingFrames * frameBytes, format == AUDIO_U8 ? 0x80 : 0x00);
    SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size()));
    SDL_AudioStreamFlush(stream);
    // The stream hands out what it has converted so far; drain it until it is empty.
    std::vector<float> samples;
    // This sets capacity alone, with room for the converted padding; the cut further down decides
    // the length.
    samples.reserve((outFrames + 2 * c_PaddingFrames * AudioClip::c_SampleRate / static_cast<size_t>(rate)) *
                    static_cast<size_t>(outChannels));
    float block[4096];
    int got = 0;
    // The call returns bytes, 0 once the stream is empty and a negative value on error. Both end
    // the loop, so the error is checked after the stream is freed.
    while ((got = SDL_AudioStreamGet(stream, block, sizeof(block))) > 0)
        samples.insert(samples.end(), block, block + static_cast<size_t>(got) / sizeof(float));
    SDL_FreeAudioStream(stream);
    if (got < 0) {
        Log::Error("Sound '{}': conversion failed: {}", name, SDL_GetError());
        return std::nullopt;
    }
    // Counts floats, not frames: 100 stereo frames keep at most 200 values. The minimum means a
    // shorter result is never padded.
    samples.resize(std::min(samples.size(), outFrames * static_cast<size_t>(outChannels)));
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0.0f;
    return samples;
}

}  // namespace

// Any count other than 2 is stored as mono, and the rate is not checked, so samples must already
// be converted when they get here.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : m_Name(std::move(name)), m_Samples(std::move(samples)), m_Channels(channels == 2 ? 2 : 1) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::byte> bytes, std::string name) {
    // SDL's memory reader takes its size as an int, so a larger file has to be refused before the
    // cast.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Error("Sound '{}': the file is too large", name);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw whether or not loading succeeds, so it must not be closed
    // here as well. Empty input gives a null rw and ends in the same error.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
        Log::Error("Sound '{}' is not a readable WAV file: {}", name, SDL_GetError());
        return nullptr;
    }
    std::optional<std::vector<float>> samples = Convert(format.format, format.channels, format.freq, buffer, length, name);
    // Convert has copied what it needs into its own vector, so SDL's buffer is freed before the
    // result is checked, which covers the failure path too.
    SDL_FreeWAV(buffer);
    if (!samples) return nullptr;
    // Must follow the same rule as Convert's output channels, or the interleaved samples would be
    // read with the wrong layout.
    const int channels = std::min<int>(format.channels, 2);
    return std::make_shared<AudioClip>(std::move(name), std::move(*samples), channels);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    const std::optional<std::string> data = ReadFile(file, c_ReadContent);
    if (!data) {
        Log::Error("Sound '{}' could not be opened", file.string());
        return nullptr;
    }
    // A clip without a given name takes the file's, minus folder and extension: sounds/door.wav
    // becomes "door".
    return FromWav(std::as_bytes(std::span(*data)), name.empty() ? file.stem().string() : std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int channels,
                                                  int sampleRate) {
    // Unlike FromWav, more than two channels are refused here, not folded down. The check also
    // keeps zero out of the remainder below.
    if (channels != 1 && channels != 2) {
        Log::Error("Sound '{}': {} channels; only mono and stereo are supported", name, channels);
        return nullptr;
    }
    if (sampleRate < c_MinRate || sampleRate > c_MaxRate) {
        Log::Error("Sound '{}': a sample rate of {} Hz is outside {}..{}", name, sampleRate, c_MinRate, c_MaxRate);
        return nullptr;
    }
    // Drops a trailing partial frame: 7 stereo samples become 6.
    std::vector<float> clean(samples.begin(), samples.end() - static_cast<std::ptrdiff_t>(samples.size() % channels));
    // Cleaning comes before conversion because a resampler blends neighbouring samples, so a
    // single NaN would spread to those around it.
    for (float& s : clean)
        if (!std::isfinite(s)) s = 0.0f;
    // Samples already at the right rate skip SDL and keep their values. Empty input also skips it
    // and gives a clip with no samples.
    if (sampleRate != c_SampleRate && !clean.empty()) {
        std::optional<std::vector<float>> converted =
            Convert(AUDIO_F32SYS, channels, sampleRate, reinterpret_cast<const Uint8*>(clean.data()),
                    clean.size() * sizeof(float), name);
        if (!converted) return nullptr;
        clean = std::move(*converted);
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(clean), channels);
}

}  // namespace engine
