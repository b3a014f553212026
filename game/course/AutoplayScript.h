#pragma once
// A testing aid, not a game feature: the input of a player who holds the finger on the wood and lifts it on a
// steady rhythm, so headless runs and benchmarks play real levels.
//
//     engine::Input::RunScript(MakeAutoplayScript(frames, {width / 2, height * 0.3f}));
//
// The first press also starts the game from the menu. Holding presses the chisel into the wood, which grows a
// shaving; each lift throws it. The pointer never moves, so the chisel is not steered.

#include "engine/core/Types.h"
#include "engine/input/InputScript.h"

#include <cstdint>

struct AutoplayRhythm {
    // The first press, in frames from the start of the script.
    uint32_t FirstPressFrame = 30;
    // Frames held down, then frames lifted, over and over.
    uint32_t HoldFrames = 96;
    uint32_t LiftFrames = 14;
};

// Presses and releases at `pointer` (pixels, origin bottom-left) for `frames` frames.
engine::InputScript MakeAutoplayScript(uint64_t frames, engine::Vector2 pointer, const AutoplayRhythm& rhythm = {});
