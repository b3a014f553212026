#include "game/screens/ViewComponent.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

void ViewComponent::Awake() {
    ViewGroup::Awake();
    m_Rect = GetComponent<engine::UiRect>();
    const engine::UiRect* rect = m_Rect.Get();
    if (!rect) {
        engine::Log::Error("Widget '{}' has no UiRect: it cannot be placed or slid", GetObject().Name());
        return;
    }
    // The rect's own anchors stay as designed: the first slide to InitAnchors takes it into the safe area.
    m_InitAnchors = Ostrel::Helper::Anchors(rect->AnchorMin(), rect->AnchorMax(), true);
}
