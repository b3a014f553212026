#pragma once
// Clips the element's descendants to its rect on screen (the axis-aligned bounds of it, if rotated), for
// drawing and for pointer hits alike. Masks nest: a child mask clips to the overlap with its parent's.

#include "engine/ui/UiComponent.h"

namespace engine {

class UiMask final : public UiComponent {
public:
    template <class V>
    void Visit(V&) {}
};

}  // namespace engine
