#pragma once

namespace engine {

// Registers the UI's components with the content layer under their type names ("UiRect", "Canvas",
// "UiImage", ...) and fonts as the "font" resource kind (.ttf, .otf). The app calls it once at start-up.
void RegisterUiComponents();

}  // namespace engine
