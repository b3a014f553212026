/*
 * Turns sound resources into clips, reading a recording from .wav and synthesizing one from a
 * .json description, and registers both kinds with the content layer.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> LoadSound(const ResourceFile& file) {
    // Passing the resource path as the name replaces the file-stem default, so log messages about
    // either kind give the full path.
    if (file.Extension == ".wav") return AudioClip::LoadWav(file.File, file.Path);
    std::optional<nlohmann::json> json = Resources::LoadJson(file.Path);
    if (!json) return nullptr;
    GeneratedSound sound;
    if (!FromJson(*json, sound, nullptr, file.FileName())) return nullptr;
    return AudioSynth::Generate(file.Path, sound);
}

}  // namespace

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    Resources::RegisterType<AudioClip>("sound", LoadSound, {".wav", ".json"});
}

}  // namespace engine
