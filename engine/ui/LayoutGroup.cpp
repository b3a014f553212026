#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

void LayoutGroup::Relayout() { ArrangeChildren(GetUiRect()); }

void LayoutGroup::ArrangeChildren(UiRect& rect) {
    m_Children.clear();
    for (Transform* child : GetTransform().Children()) {
        const Object& object = child->GetObject();
        if (!object.ActiveSelf() || object.IsDestroyed()) continue;
        UiRect* childRect = UiRect::Of(object);
        if (!childRect || childRect->IgnoreLayout()) continue;
        m_Children.push_back(childRect);
    }
    m_Parent = rect.GetRect();
    const Rect content{m_Parent.X + m_Padding.Left, m_Parent.Y + m_Padding.Bottom,
                       m_Parent.Width - m_Padding.Left - m_Padding.Right,
                       m_Parent.Height - m_Padding.Top - m_Padding.Bottom};
    Arrange(content);
}

Vector2 LayoutGroup::ChildSize(const UiRect& child) {
    // Layouts anchor children at a point, so the size delta is the size; a child still stretched by its
    // anchors counts as its size delta until it is first placed.
    return child.SizeDelta();
}

void LayoutGroup::PlaceChild(UiRect& child, const Rect& box) {
    // Anchored at the parent's top-left corner: the anchored position is the pivot's offset from it.
    const Vector2 topLeft(m_Parent.X, m_Parent.Y + m_Parent.Height);
    const Vector2 pivotPoint = box.Min() + child.Pivot() * box.Size();
    child.Place(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f), box.Size(), pivotPoint - topLeft);
}

}  // namespace engine
