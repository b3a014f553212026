/*
 * Finds the upright screen box round the four corners of the element's UiRect, larger than the
 * element when rotated; without a UiRect it returns a default Rect.
 */
#include "engine/ui/UiModelView.h"

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

Rect UiModelView::ScreenRect() const {
    const UiRect* rect = UiRect::Of(GetObject());
    if (!rect) return {};
    Vector2 corners[4];
    rect->ScreenCorners(corners);
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect::FromMinMax(lo, hi);
}

}  // namespace engine
