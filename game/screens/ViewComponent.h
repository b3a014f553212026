#pragma once
// A widget of a screen: it remembers where the designer anchored it, mapped into the safe area, so screens can
// slide it between that place and one beyond an edge.

#include "engine/core/Handle.h"
#include "engine/ui/UiRect.h"
#include "game/screens/Anchors.h"
#include "game/screens/ViewGroup.h"

class ViewComponent : public ViewGroup {
public:
    engine::UiRect* Rect() const { return m_Rect.Get(); }
    // The designed anchors in the safe area, taken once at wake-up.
    const Ostrel::Helper::Anchors& InitAnchors() const { return m_InitAnchors; }

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiRect> m_Rect;
    Ostrel::Helper::Anchors m_InitAnchors;
};
