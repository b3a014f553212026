#pragma once
// The screen's safe area as the screens use it: widgets' designed anchors are mapped into it once, when they are
// created.

#include "engine/core/Types.h"
#include "engine/ui/Rect.h"

#include <utility>

namespace engine {
class UiRect;
}

class SafeCanvas {
public:
    SafeCanvas() = delete;

    // The safe area in pixels, origin at the bottom left.
    static engine::Rect SafeArea();
    // (safe width / screen width, safe height / screen height).
    static engine::Vector2 RatioSafeScreen();
    // The raw anchors offset by the safe area's corner, then scaled by its size, then clamped into it (the
    // designers' layouts were tuned with the offset added before the scaling).
    static std::pair<engine::Vector2, engine::Vector2> SafeAnchor(const engine::Vector2& _RawMin,
                                                                  const engine::Vector2& _RawMax);
    // Anchors `_Rect` to the pixel rectangle `_R`, as fractions of the screen.
    static void ApplySafeArea(engine::UiRect& _Rect, const engine::Rect& _R);
};
