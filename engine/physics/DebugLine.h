#pragma once
// A line segment of the physics debug view (collider outlines, joints), in world space.

#include "engine/core/Types.h"

namespace engine {

struct DebugLine {
    Vector3 From{0.0f};
    Vector3 To{0.0f};
    engine::Color Color;
};

}  // namespace engine
