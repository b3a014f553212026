#pragma once
// The layout of a UI element: a rectangle placed inside its parent's rectangle by anchors, a pivot, a size
// delta and an anchored position. It drives the x and y of the object's local position; rotation, scale and
// z stay the Transform's own.
//
// With P the parent's rect and p the pivot:
//     anchor box  A = [P.min + AnchorMin * P.size, P.min + AnchorMax * P.size]
//     size          = A.size + SizeDelta
//     pivot point   = A.min + A.size * p + AnchoredPosition      (the object's local x, y)
//     OffsetMin     = AnchoredPosition - SizeDelta * p           (lower-left corner relative to A.min)
//     OffsetMax     = AnchoredPosition + SizeDelta * (1 - p)     (upper-right corner relative to A.max)
// Anchors equal in an axis give a fixed size on it (SizeDelta is the size); anchors apart stretch with the
// parent (SizeDelta is what is added to the anchor box). Units are those of the canvas (see Canvas.h).
//
// Rects are computed when read, so they are always current; the UI system writes every element's local position
// once per frame before pointer events and again before drawing, and setters write it at once. Moving the
// Transform's local x or y from outside (a tween, game code) moves the anchored position by as much.

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Object;
class UiComponent;
class UiGroup;
class UiMask;
class UiModelView;

class UiRect final : public Component {
public:
    UiRect() = default;
    ~UiRect() override;

    // The element's rect on an object, or null. Constant time once the rect has been seen.
    static UiRect* Of(const Object& object);

    const Vector2& AnchorMin() const { return m_AnchorMin; }
    const Vector2& AnchorMax() const { return m_AnchorMax; }
    const Vector2& Pivot() const { return m_Pivot; }
    const Vector2& SizeDelta() const { return m_SizeDelta; }
    const Vector2& AnchoredPosition() const;
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);

    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    // Each moves one corner and keeps the other.
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);

    // The rect in the element's own space: its origin is the pivot.
    Rect GetRect() const;
    float Width() const { return GetRect().Width; }
    float Height() const { return GetRect().Height; }
    // Sets SizeDelta so the rect has this size with the current anchors and parent.
    void SetSize(const Vector2& size);
    // The parent's rect in the parent's own space; empty (a point at the parent's origin) without a parent rect.
    Rect ParentRect() const;

    // Screen pixels (origin at the bottom left) of the corners: lower left, upper left, upper right, lower right.
    void ScreenCorners(Vector2 (&corners)[4]) const;
    // The point of the element's own plane under a screen point; false when the element is seen edge on.
    bool ScreenToLocalPoint(const Vector2& screen, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screen) const;

    // Left out by row, column and grid layouts, which then neither place nor count it.
    bool IgnoreLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool ignore) { m_IgnoreLayout = ignore; }

    // Writes the layout into the Transform now (the UI system does it every frame).
    void Apply();

    // Parts of the element, for the UI system: the first enabled one of each kind.
    Canvas* GetCanvas() const { return m_Canvas; }
    Graphic* GetGraphic() const { return m_Graphic; }
    UiGroup* GetGroup() const { return m_Group; }
    UiMask* GetMask() const { return m_Mask; }
    UiModelView* GetModelView() const { return m_ModelView; }
    const std::vector<UiComponent*>& Parts() const { return m_Parts; }

    template <class V>
    void Visit(V& v) {
        v.Field("AnchorMin", m_AnchorMin);
        v.Field("AnchorMax", m_AnchorMax);
        v.Field("Pivot", m_Pivot);
        v.Field("SizeDelta", m_SizeDelta);
        v.Field("AnchoredPosition", m_AnchoredPosition);
        v.Field("IgnoreLayout", m_IgnoreLayout);
    }

protected:
    void Awake() override;

private:
    friend class Canvas;
    friend class UiComponent;
    friend class UiSystem;
    friend class LayoutGroup;
    friend class UiPager;
    friend class SafeArea;

    // The rect and pivot point for a given parent rect.
    Rect ComputeRect(const Rect& parent, Vector2& pivotPoint) const;
    // Adopts any outside move of the Transform, then writes the pivot point for this parent rect; returns
    // the element's rect.
    Rect ApplyWithParent(const Rect& parent);
    void AdoptTransformMove() const;
    // Field writes without the immediate Apply, for layouts that place many children in one pass.
    void Place(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& sizeDelta,
               const Vector2& anchoredPosition);

    void Attach(UiComponent& part);
    void Detach(UiComponent& part);
    void RefreshParts();
    void Register();

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    mutable Vector2 m_AnchoredPosition{0.0f, 0.0f};
    bool m_IgnoreLayout = false;

    // What was last written into the Transform, to tell an outside move from our own.
    mutable Vector2 m_Written{0.0f, 0.0f};
    bool m_HasWritten = false;
    uint32_t m_Slot = 0;

    std::vector<UiComponent*> m_Parts;
    Canvas* m_Canvas = nullptr;
    Graphic* m_Graphic = nullptr;
    UiGroup* m_Group = nullptr;
    UiMask* m_Mask = nullptr;
    UiModelView* m_ModelView = nullptr;
};

}  // namespace engine
