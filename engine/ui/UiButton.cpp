/*
 * Pointer events record the press or raise OnClick, and LateUpdate turns the current state into a
 * tint on the target graphic. Interactability is worked out afresh at each step, so a button
 * switched off between press and click raises nothing.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

bool UiButton::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && UiGroup::EffectAt(GetObject()).Interactable;
}

Graphic* UiButton::TargetGraphic() const {
    if (Graphic* target = m_Target.Get()) return target;
    const UiRect* rect = UiRect::Of(GetObject());
    return rect ? rect->GetGraphic() : nullptr;
}

void UiButton::OnPointerDown(const PointerEvent&) { m_Pressed = IsInteractable(); }

void UiButton::OnPointerUp(const PointerEvent&) { m_Pressed = false; }

void UiButton::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) OnClick.Raise();
}

void UiButton::LateUpdate() {
    Graphic* target = TargetGraphic();
    if (!target) return;
    // Disabled wins over pressed, even while the pointer is still down.
    const Color& tint = !IsInteractable() ? m_DisabledColor : m_Pressed ? m_PressedColor : m_NormalColor;
    if (!(target->Tint() == tint)) target->SetTint(tint);
}

void UiButton::OnDisable() {
    m_Pressed = false;
    // LateUpdate would not undo the tint on a disabled button, so it is reset here.
    if (Graphic* target = TargetGraphic()) target->SetTint(Color::White());
    UiComponent::OnDisable();
}

}  // namespace engine
