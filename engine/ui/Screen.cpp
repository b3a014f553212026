/*
 * Reports the screen size from Display and the usable area within it. A configured safe area is
 * stored as given and clipped on every query, so it follows later size changes without being set
 * again. The configured area and the record of the last warning share one static state.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Log.h"
#include "engine/platform/Display.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

struct SafeAreaState {
    std::optional<Rect> Configured;
    // What was last warned about, so a safe area off the screen is reported once and not every frame.
    Rect Warned;
    int WarnedWidth = 0;
    int WarnedHeight = 0;
};

// A function-local static is built on first use, so callers need no set-up step.
SafeAreaState& State() {
    static SafeAreaState state;
    return state;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

int Screen::Width() { return Display::Width(); }
int Screen::Height() { return Display::Height(); }

Rect Screen::SafeArea() {
    const int width = Width();
    const int height = Height();
    const Rect whole(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    SafeAreaState& s = State();
    if (!s.Configured) return whole;
    const Rect clipped = s.Configured->Intersect(whole);
    // Intersect gives zero width or height for rects that are apart or only touch, so both must be
    // positive for the area to be usable.
    if (clipped.Width > 0.0f && clipped.Height > 0.0f) return clipped;
    // A change of either the area or the screen size allows a new warning.
    if (!(s.Warned == *s.Configured && s.WarnedWidth == width && s.WarnedHeight == height)) {
        Log::Warning("Safe area {},{},{},{} lies outside the {}x{} screen; using the whole screen", s.Configured->X,
                     s.Configured->Y, s.Configured->Width, s.Configured->Height, width, height);
        s.Warned = *s.Configured;
        s.WarnedWidth = width;
        s.WarnedHeight = height;
    }
    return whole;
}

void Screen::SetSafeArea(const Rect& pixels) { State().Configured = pixels; }

void Screen::ClearSafeArea() { State().Configured.reset(); }

std::optional<Rect> Screen::ParseSafeArea(std::string_view text) {
    float values[4] = {};
    std::string_view rest = text;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = rest.find(',');
        // The first three numbers need a comma after them and the fourth must have none: "1,2,3"
        // fails at the third number and "1,2,3,4,5" at the fourth.
        if ((i < 3) != (comma != std::string_view::npos)) {
            Log::Error("Safe area '{}' is not x,y,w,h", text);
            return std::nullopt;
        }
        const std::string_view part = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const char* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, values[i]);
        // Text left over after the number, as in "12px", fails because ptr stops short of the end;
        // "inf" and "nan" parse but are not finite.
        if (part.empty() || ec != std::errc{} || ptr != end || !std::isfinite(values[i])) {
            Log::Error("Safe area '{}' is not x,y,w,h", text);
            return std::nullopt;
        }
    }
    // A zero size is accepted here; SafeArea then falls back to the whole screen.
    if (values[2] < 0.0f || values[3] < 0.0f) {
        Log::Error("Safe area '{}' has a negative size", text);
        return std::nullopt;
    }
    return Rect(values[0], values[1], values[2], values[3]);
}

}  // namespace engine
