#pragma once
// Base of the components that make up a UI element (graphics, groups, layouts, masks...). Each one sits on an
// object with a UiRect, adding it when missing, and announces itself to that rect while it is enabled, so the
// UI system reaches an element's parts without searching its components every frame.

#include "engine/core/Component.h"

namespace engine {

class UiRect;

class UiComponent : public Component {
public:
    ~UiComponent() override;

    // The element's rect, added to the object if it had none.
    UiRect& GetUiRect();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Layout steps of the UI system's pass, top down. FitSelf runs before the element's own rect is computed
    // (to set its anchors from elsewhere, as the safe area does); ArrangeChildren after it and before the
    // children's (to place them, as the row, column and grid layouts do).
    virtual void FitSelf(UiRect& rect) {}
    virtual void ArrangeChildren(UiRect& rect) {}

private:
    friend class UiRect;
    friend class UiSystem;

    UiRect* m_Rect = nullptr;
    bool m_Attached = false;
};

}  // namespace engine
