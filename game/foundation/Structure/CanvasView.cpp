/*
 * Fades and hides a view through one UI group, which is looked up or added on first need and then
 * remembered in a handle. Disposal drops the handle.
 */
#include "game/foundation/Structure/CanvasView.h"

#include "engine/core/Object.h"
#include "engine/ui/UiGroup.h"

namespace OstrelPackages::Tech::Structure {

engine::UiGroup& CanvasView::OpacityGroup() {
    if (engine::UiGroup* group = opacityGroup.Get()) return *group;
    engine::UiGroup* group = GetObject().GetComponent<engine::UiGroup>();
    if (!group) group = &GetObject().AddComponent<engine::UiGroup>();
    opacityGroup = group;
    return *group;
}

// The const_cast is needed because even reading the opacity may add the group and store its
// handle.
float CanvasView::Alpha() const { return const_cast<CanvasView*>(this)->OpacityGroup().Alpha(); }

void CanvasView::SetAlpha(float alpha) { OpacityGroup().SetAlpha(alpha); }

void CanvasView::SetVisibility(bool show) {
    OpacityGroup().SetBlocksInput(show);
    View::SetVisibility(show);
}

void CanvasView::DisposeUnmanaged() {
    View::DisposeUnmanaged();
    opacityGroup = nullptr;
}

}  // namespace OstrelPackages::Tech::Structure
