#pragma once
// Runs every enabled Animator of a world in that world's animate phase, in the order they were enabled.
// Animators join and leave on their own (OnEnable / OnDisable); the phase hook is added the first time an
// animator is enabled in a world and goes away with the world.

#include <cstddef>

namespace engine {

class Animator;

class AnimatorDriver {
public:
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
    // Animators currently driven in the animator's world; for tests.
    static size_t Count(const Animator& animator);
};

}  // namespace engine
