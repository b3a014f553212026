#include "game/course/AutoplayScript.h"

#include <algorithm>

engine::InputScript MakeAutoplayScript(uint64_t frames, engine::Vector2 pointer, const AutoplayRhythm& rhythm) {
    engine::InputScript script;
    const uint64_t hold = std::max<uint32_t>(rhythm.HoldFrames, 1);
    const uint64_t lift = std::max<uint32_t>(rhythm.LiftFrames, 1);
    for (uint64_t press = std::max<uint32_t>(rhythm.FirstPressFrame, 1); press < frames; press += hold + lift) {
        script.Press(press, pointer);
        script.Release(std::min(press + hold, frames));
    }
    return script;
}
