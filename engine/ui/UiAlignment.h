#pragma once
// Where content sits inside a rect: text in a label, children in a layout.

#include <cstdint>

namespace engine {

enum class UiAlignment : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(UiAlignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 bottom, 0.5 middle, 1 top.
constexpr float VerticalFraction(UiAlignment a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
