#pragma once
// A widget's anchor rectangle, as fractions of its parent's rectangle.

#include "engine/core/Types.h"

namespace Ostrel::Helper {

struct Anchors {
    engine::Vector2 Min{0.0f};
    engine::Vector2 Max{0.0f};
    engine::Vector2 RawMin{0.0f};
    engine::Vector2 RawMax{0.0f};

    engine::Vector2 Size() const { return Max - Min; }
};

}  // namespace Ostrel::Helper
