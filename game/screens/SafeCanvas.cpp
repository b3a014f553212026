/*
 * Converts between the display's safe area in pixels and anchors given as fractions of the screen.
 */
#include "game/screens/SafeCanvas.h"

#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace {

engine::Vector2 ScreenSize() {
    // The display never reports less than a pixel, so these divisions are safe.
    return {static_cast<float>(std::max(1, engine::Screen::Width())),
            static_cast<float>(std::max(1, engine::Screen::Height()))};
}

}  // namespace

engine::Rect SafeCanvas::SafeArea() { return engine::Screen::SafeArea(); }

engine::Vector2 SafeCanvas::RatioSafeScreen() { return SafeArea().Size() / ScreenSize(); }

std::pair<engine::Vector2, engine::Vector2> SafeCanvas::SafeAnchor(const engine::Vector2& _RawMin,
                                                                   const engine::Vector2& _RawMax) {
    const engine::Vector2 screen = ScreenSize();
    const engine::Rect area = SafeArea();
    const engine::Vector2 p = area.Min() / screen;
    const engine::Vector2 s = area.Size() / screen;
    const engine::Vector2 q = p + s;
    const engine::Vector2 r = s;
    // Example for y: a 2000 px high screen whose safe area starts at 100 and is 1800 high gives p
    // = 0.05, r = 0.9, q = 0.95. Raw 0.5 becomes 0.495 and raw 1 becomes 0.945, while raw 0 gives
    // 0.045 and is clamped up to 0.05.
    const engine::Vector2 min = glm::clamp((_RawMin + p) * r, p, q);
    const engine::Vector2 max = glm::clamp((_RawMax + p) * r, p, q);
    return {min, max};
}

void SafeCanvas::ApplySafeArea(engine::UiRect& _Rect, const engine::Rect& _R) {
    const engine::Vector2 screen = ScreenSize();
    _Rect.SetAnchors(_R.Min() / screen, _R.Max() / screen);
}
