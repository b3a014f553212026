#pragma once
// Fits its element to the screen's safe area: anchors at the safe area's corners as fractions of the screen,
// no offsets. Meant for a direct child of a canvas (whose rect is the whole screen); it follows the safe area
// and the screen size whenever they change.

#include "engine/ui/UiComponent.h"

namespace engine {

class SafeArea final : public UiComponent {
public:
    template <class V>
    void Visit(V&) {}

protected:
    void FitSelf(UiRect& rect) override;
};

}  // namespace engine
