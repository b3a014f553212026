/*
 * Writes the rect's neutral values one property at a time, straight onto the rect and its
 * transform.
 */
#include "game/foundation/Utility/RectTransformExtended.h"

#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"

namespace OstrelPackages::Tool {

void RectTransformExtended::Reset(engine::UiRect& rect) {
    rect.SetOffsetMin(engine::Vector2(0.0f));
    rect.SetOffsetMax(engine::Vector2(0.0f));
    rect.GetTransform().SetLocalPosition(engine::Vector3(0.0f));
    rect.SetAnchoredPosition(engine::Vector2(0.0f));
    rect.SetPivot(engine::Vector2(0.5f));
    // The first argument is the real part, so this is the identity rotation.
    rect.GetTransform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    rect.SetSizeDelta(engine::Vector2(0.0f));
}

}  // namespace OstrelPackages::Tool
