/*
 * Stores the drawable size, raising each side to at least one.
 */
#include "engine/platform/Display.h"

#include <algorithm>

namespace engine {

void Display::SetSize(int width, int height) {
    s_Width = std::max(width, 1);
    s_Height = std::max(height, 1);
}

}  // namespace engine
