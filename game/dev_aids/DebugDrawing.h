#pragma once
// What the developer aids add to `--physics-debug` in debug builds, where a designer's editor would have drawn
// it: the chisel's wire sphere (radius 2 at its position - 2.5 x forward + 2 x up) and the turning logs'
// preview (their start, body and end parts as wire cylinders, the same parts ShowTurningLogInEditor sizes).

#include "engine/physics/DebugLine.h"

#include <vector>

namespace engine {
class World;
}

namespace DevAids {

// The app turns it on with `--physics-debug`.
void SetPhysicsDebug(bool on);
bool PhysicsDebug();

// Appends the aids' lines (nothing in a shipped build). Allocates nothing while `lines` has room.
void AppendDebugLines(engine::World& world, std::vector<engine::DebugLine>& lines);

}  // namespace DevAids
