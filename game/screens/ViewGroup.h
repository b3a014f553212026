#pragma once
// Anything of the interface that fades as a unit: a wrapper of the group on its object (or the first one below),
// remembering how the designer left it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiGroup.h"

class ViewGroup : public engine::Component {
public:
    engine::UiGroup* OpacityGroup() const { return m_OpacityGroup.Get(); }

    // Reading gives the group's interactable flag; writing sets it and the input blocking together.
    bool IsInteractable() const;
    void SetInteractable(bool value);

    // Invisible, not interactable, transparent to input. A fade still running keeps changing the opacity.
    void HideGroup();
    // Opacity and flags as they were when the object was created. A fade still running keeps going.
    void ShowGroupByDefault();

    // Stops the running fade where it is, sets the opacity to `_FromPercent01`, then fades to `_ToPercent01`
    // over `_Duration` s after `_Delay` s. Both ends are clamped to 0..1.
    void FadeTo(float _FromPercent01, float _ToPercent01, float _Duration, float _Delay);
    // The same from the current opacity.
    void FadeTo(float _ToPercent01, float _Duration, float _Delay);

protected:
    void Awake() override;

    engine::Tween m_FadeTween;
    bool m_InteractableByDefault = true;
    bool m_BlocksRaycastsByDefault = true;
    float m_AlphaByDefault = 1.0f;

private:
    engine::Handle<engine::UiGroup> m_OpacityGroup;
};
