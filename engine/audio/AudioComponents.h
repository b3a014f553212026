#pragma once

namespace engine {

// Registers AudioSource with the content layer, and sounds as a resource kind ("sound"): .wav files, and
// .json files describing a generated sound (see AudioSynth.h). Fields of type std::shared_ptr<const AudioClip>
// then name a sound by path ("Sounds/WoodImpactLight"). Call once at start-up.
void RegisterAudioComponents();

}  // namespace engine
