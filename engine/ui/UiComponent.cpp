/*
 * Keeps a component attached to its object's UiRect while it is enabled. m_Attached pairs each
 * Attach with one Detach, whether OnDisable or the destructor comes first.
 */
#include "engine/ui/UiComponent.h"

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiComponent::~UiComponent() {
    if (m_Rect && m_Attached) m_Rect->Detach(*this);
}

UiRect& UiComponent::GetUiRect() {
    if (!m_Rect) m_Rect = &GetObject().GetOrAddComponent<UiRect>();
    return *m_Rect;
}

void UiComponent::Awake() { GetUiRect(); }

void UiComponent::OnEnable() {
    if (m_Attached) return;
    GetUiRect().Attach(*this);
    m_Attached = true;
}

void UiComponent::OnDisable() {
    if (!m_Attached) return;
    if (m_Rect) m_Rect->Detach(*this);
    m_Attached = false;
}

}  // namespace engine
