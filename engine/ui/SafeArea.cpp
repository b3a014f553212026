/*
 * Turns the safe area from pixels into anchor fractions: x from 100 to 900 on a 1000-wide screen
 * becomes 0.1 and 0.9.
 */
#include "engine/ui/SafeArea.h"

#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"

namespace engine {

void SafeArea::FitSelf(UiRect& rect) {
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const Rect safe = Screen::SafeArea();
    rect.Place(safe.Min() / screen, safe.Max() / screen, Vector2(0.0f), Vector2(0.0f));
}

}  // namespace engine
