#pragma once
// Base of the layouts that place an element's children: padding, child alignment, and the children it places
// (active, with a rect, not IgnoreLayout), in sibling order. Layouts run in the UI system's pass every frame,
// so children that come, go, or change size are re-laid at once. A placed child is anchored at its parent's
// top-left corner; its pivot and rotation are its own.

#include "engine/core/Types.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiAlignment.h"
#include "engine/ui/UiComponent.h"

#include <vector>

namespace engine {

class UiRect;

struct Padding {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Left", Left);
        v.Field("Right", Right);
        v.Field("Top", Top);
        v.Field("Bottom", Bottom);
    }
};

class LayoutGroup : public UiComponent {
public:
    const Padding& GetPadding() const { return m_Padding; }
    void SetPadding(const Padding& padding) { m_Padding = padding; }
    UiAlignment ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(UiAlignment alignment) { m_ChildAlignment = alignment; }

    // Lays the children out now (the UI system does it every frame).
    void Relayout();

protected:
    void ArrangeChildren(UiRect& rect) override;
    // Places m_Children inside `content` (the rect less the padding, in the element's space).
    virtual void Arrange(const Rect& content) = 0;

    // Sets a child's place: `box` in the parent's space, with y up.
    void PlaceChild(UiRect& child, const Rect& box);
    // The child's current size, as placed by anchors at a point.
    static Vector2 ChildSize(const UiRect& child);

    Padding m_Padding;
    UiAlignment m_ChildAlignment = UiAlignment::TopLeft;
    std::vector<UiRect*> m_Children;

private:
    Rect m_Parent;
};

}  // namespace engine
