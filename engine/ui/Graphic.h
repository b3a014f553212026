#pragma once
// Base of everything a canvas draws: a colour, whether it takes pointer hits, and its triangles. An element
// has at most one graphic (the first enabled one is drawn).

#include "engine/core/Types.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class UiDrawList;

class Graphic : public UiComponent {
public:
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = alpha; }

    // Only raycast targets take pointer hits; the others let them through to what lies behind.
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    // Multiplies the colour when drawn. Buttons tint their graphic for the pressed and disabled looks, so a
    // tween of the colour itself keeps working.
    const Color& Tint() const { return m_Tint; }
    void SetTint(const Color& tint) { m_Tint = tint; }

    // Appends the graphic's triangles in its element's space (the list maps them to the screen). `color` is
    // the colour with tint and group alpha applied; `pixelsPerUnit` is the canvas's scale.
    virtual void Populate(UiDrawList& list, const Rect& rect, const Color& color, float pixelsPerUnit) = 0;

protected:
    Color m_Color = Color::White();
    Color m_Tint = Color::White();
    bool m_RaycastTarget = true;
};

}  // namespace engine
