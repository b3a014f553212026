#pragma once
// Screen-space quads for the UI canvas: positions in pixels with the origin at the bottom-left, four
// vertices per quad going round it, each with its own UV and colour. Consecutive quads with the same texture
// and scissor draw as one batch.

#include "engine/core/Types.h"

#include <cstdint>

namespace engine {

class Texture;

struct ScreenVertex {
    Vector2 Position{0.0f};  // pixels, origin bottom-left
    Vector2 UV{0.0f};
    Color Tint = Color::White();
};

// Pixels, origin bottom-left.
struct ScreenRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenBatch {
    const Texture* Page = nullptr;  // null: white
    uint32_t FirstVertex = 0;
    uint32_t VertexCount = 0;
    bool Scissor = false;
    ScreenRect ScissorRect;
};

}  // namespace engine
