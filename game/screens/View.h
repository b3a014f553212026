#pragma once
// One full screen: exactly one screen type belongs to each game state (UIManager maps them). A screen keeps its
// designed opacity; what changes on screen is its widgets sliding in and out, in the sequence each screen type
// defines in DefineShowAnim and DefineHideAnim.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "game/screens/ViewComponent.h"
#include "game/screens/ViewGroup.h"

#include <vector>

class View : public ViewGroup {
public:
    // Raised by Show with the screen about to show; the screen manager hides the current one in answer.
    static inline engine::Event<View&> OnBeforeShow;

    virtual void Show(View* _PreviousView);
    virtual void Hide(View* _NextView);

    // The first widget of type T (or derived from it) that is still alive; destroyed widgets count as absent.
    template <class T>
    bool TryGetViewComponent(T*& _Component) const {
        _Component = nullptr;
        for (const engine::Handle<ViewComponent>& widget : m_ViewComponents) {
            if (T* match = dynamic_cast<T*>(widget.Get())) {
                _Component = match;
                return true;
            }
        }
        return false;
    }
    template <class T>
    engine::Handle<T> FindViewComponent() const {
        T* component = nullptr;
        TryGetViewComponent(component);
        return engine::Handle<T>(component);
    }
    template <class T>
    bool HasViewComponent() const {
        T* component = nullptr;
        return TryGetViewComponent(component);
    }

    // The screens around the last change; none once destroyed.
    View* PreviousView() const { return m_PreviousView.Get(); }
    View* NextView() const { return m_NextView.Get(); }
    // The show or hide animation defined last (inactive once done or killed).
    const engine::Sequence& Anim() const { return m_Anim; }

protected:
    void Awake() override;

    // Kill the animation in progress where it stands (no widget jumps to its end), then define the new one.
    void ShowAnim();
    void HideAnim();
    // The base gives an empty sequence; screens create theirs and fill it.
    virtual void DefineShowAnim();
    virtual void DefineHideAnim();

    std::vector<engine::Handle<ViewComponent>> m_ViewComponents;
    engine::Handle<View> m_PreviousView;
    engine::Handle<View> m_NextView;
    engine::Sequence m_Anim;
};
