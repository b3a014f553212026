#pragma once
// The components of the sample scene that runs until the game's own scenes exist.

namespace app {

void RegisterSampleComponents();

}  // namespace app
