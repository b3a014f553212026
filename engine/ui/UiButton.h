#pragma once
// A button: OnClick is raised when a press begins and ends on it, without becoming a drag, while it is
// interactable (its own flag and every group above it). It tints its target graphic (its own element's by
// default) for the pressed and disabled looks.
//
//     button.OnClick.Add<&Hud::OnPlay>(this);
//     button.OnClick.Remove<&Hud::OnPlay>(this);
//     button.OnClick.Clear();   // removes every listener

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class Graphic;

class UiButton final : public UiComponent, public IPointerDownHandler, public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    Event<> OnClick;

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    // Its own flag and the groups above it.
    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }

    // Null draws the look on the element's own graphic.
    void SetTargetGraphic(Graphic* graphic) { m_Target = graphic; }
    Graphic* TargetGraphic() const;
    const Color& NormalColor() const { return m_NormalColor; }
    void SetNormalColor(const Color& c) { m_NormalColor = c; }
    const Color& PressedColor() const { return m_PressedColor; }
    void SetPressedColor(const Color& c) { m_PressedColor = c; }
    const Color& DisabledColor() const { return m_DisabledColor; }
    void SetDisabledColor(const Color& c) { m_DisabledColor = c; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Interactable", m_Interactable);
        v.Field("TargetGraphic", m_Target);
        v.Field("NormalColor", m_NormalColor);
        v.Field("PressedColor", m_PressedColor);
        v.Field("DisabledColor", m_DisabledColor);
    }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool m_Interactable = true;
    Handle<Graphic> m_Target;
    Color m_NormalColor = Color::White();
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool m_Pressed = false;
};

}  // namespace engine
