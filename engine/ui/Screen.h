#pragma once
// The screen as the UI lays itself out on it: the drawable size in whole pixels (the platform's Display,
// which the window keeps current) and the safe area (the part not covered by notches, rounded corners or
// system bars), both with the origin at the bottom left.
//
// The app sets the safe area from `--safe-area x,y,w,h` so notched phones can be tried on a desktop. Without
// one, the whole screen is safe.

#include "engine/ui/Rect.h"

#include <optional>
#include <string_view>

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // The configured safe area clipped to the screen; the whole screen when none is set or none of it is left
    // on the screen (a warning says so, once for each size and area).
    static Rect SafeArea();

    static void SetSafeArea(const Rect& pixels);
    static void ClearSafeArea();
    // "x,y,w,h" in pixels (spaces allowed, fractions accepted). None, with an error logged, for anything else
    // or for a negative width or height.
    static std::optional<Rect> ParseSafeArea(std::string_view text);
};

}  // namespace engine
