/*
 * Collects a screen's widgets at wake-up, then shows or hides the screen by switching its input
 * and replacing the running animation with the one its subclass defines.
 */
#include "game/screens/View.h"

#include "engine/core/Object.h"

void View::Awake() {
    ViewGroup::Awake();
    std::vector<ViewComponent*> widgets;
    GetObject().GetComponentsInChildren(widgets);
    m_ViewComponents.assign(widgets.begin(), widgets.end());
}

void View::Show(View* _PreviousView) {
    m_PreviousView = _PreviousView;
    // When Raise returns false, the show stops here with input and animation untouched.
    if (!OnBeforeShow.Empty() && !OnBeforeShow.Raise(*this)) return;
    SetInteractable(true);
    ShowAnim();
}

void View::Hide(View* _NextView) {
    m_NextView = _NextView;
    SetInteractable(false);
    HideAnim();
}

void View::ShowAnim() {
    m_Anim.Kill();
    DefineShowAnim();
}

void View::HideAnim() {
    m_Anim.Kill();
    DefineHideAnim();
}

void View::DefineShowAnim() { m_Anim = engine::Sequence::Create(); }

void View::DefineHideAnim() { m_Anim = engine::Sequence::Create(); }
