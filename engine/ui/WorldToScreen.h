#pragma once
// What the UI needs of a camera to place canvas elements over things in the world. The renderer's camera (or a
// small adapter around it) implements it; tests use a fixed projection.

#include "engine/core/Types.h"

namespace engine {

class IWorldToScreen {
public:
    virtual ~IWorldToScreen() = default;
    // x, y in screen pixels (origin at the bottom left); z is the distance in front of the camera, negative for
    // points behind it.
    virtual Vector3 WorldToScreenPoint(const Vector3& world) const = 0;
};

}  // namespace engine
