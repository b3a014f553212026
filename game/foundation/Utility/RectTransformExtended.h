#pragma once
// Puts a UI rect back to its neutral layout, keeping its anchors: offsets, positions and size delta to zero,
// pivot at the centre, no rotation. With anchors apart the rect then fills its anchor box exactly.

namespace engine {
class UiRect;
}

namespace OstrelPackages::Tool {

class RectTransformExtended {
public:
    static void Reset(engine::UiRect& rect);
};

}  // namespace OstrelPackages::Tool
