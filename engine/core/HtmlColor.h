#pragma once
// HTML colours as designers write them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (alpha 1 when absent), or
// one of a small set of colour names ("red", "cyan", "grey", ...), case-insensitive.

#include "engine/core/Types.h"

#include <string_view>

namespace engine {

// False, leaving `out` unchanged, when the text is none of these.
bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace engine
