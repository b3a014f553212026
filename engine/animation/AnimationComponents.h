#pragma once

namespace engine {

// Registers Animator with the content layer, and animator controllers as a resource kind ("animator", .json;
// format in AnimatorController.h and docs/input-audio-animation.md). Call once at start-up.
void RegisterAnimationComponents();

}  // namespace engine
