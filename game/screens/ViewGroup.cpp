/*
 * Wraps one UiGroup found at wake-up, remembering its opacity and input flags so that later hiding
 * or fading can be undone. Without a group the methods do nothing, and IsInteractable reports
 * false.
 */
#include "game/screens/ViewGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>

void ViewGroup::Awake() {
    m_OpacityGroup = GetComponentInChildren<engine::UiGroup>();
    engine::UiGroup* group = m_OpacityGroup.Get();
    if (!group) {
        // The group stays none: every fade and switch of this widget then does nothing.
        engine::Log::Error("'{}' has no UiGroup on itself or below it: it cannot fade or be switched off",
                           GetObject().Name());
        return;
    }
    // Read once, so changes made to the group after this point never alter what ShowGroupByDefault
    // restores.
    m_AlphaByDefault = group->Alpha();
    m_InteractableByDefault = group->Interactable();
    m_BlocksRaycastsByDefault = group->BlocksInput();
}

bool ViewGroup::IsInteractable() const {
    const engine::UiGroup* group = m_OpacityGroup.Get();
    return group && group->Interactable();
}

void ViewGroup::SetInteractable(bool value) {
    if (engine::UiGroup* group = m_OpacityGroup.Get()) {
        group->SetInteractable(value);
        group->SetBlocksInput(value);
    }
}

void ViewGroup::HideGroup() {
    if (engine::UiGroup* group = m_OpacityGroup.Get()) {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksInput(false);
    }
}

void ViewGroup::ShowGroupByDefault() {
    if (engine::UiGroup* group = m_OpacityGroup.Get()) {
        group->SetAlpha(m_AlphaByDefault);
        group->SetInteractable(m_InteractableByDefault);
        group->SetBlocksInput(m_BlocksRaycastsByDefault);
    }
}

void ViewGroup::FadeTo(float _FromPercent01, float _ToPercent01, float _Duration, float _Delay) {
    // Stopped before the opacity is set, or the old fade could overwrite the starting value. That
    // value then holds through the delay: from 0 to 1 with a 0.5 s delay stays invisible for 0.5
    // s.
    m_FadeTween.Kill();
    if (engine::UiGroup* group = m_OpacityGroup.Get()) group->SetAlpha(std::clamp(_FromPercent01, 0.0f, 1.0f));
    FadeTo(_ToPercent01, _Duration, _Delay);
}

void ViewGroup::FadeTo(float _ToPercent01, float _Duration, float _Delay) {
    // One fade at a time drives the opacity; two would compete for it.
    m_FadeTween.Kill();
    engine::UiGroup* group = m_OpacityGroup.Get();
    if (!group) return;
    m_FadeTween = engine::TweenAlpha(*group, std::clamp(_ToPercent01, 0.0f, 1.0f), _Duration).SetDelay(_Delay);
}
