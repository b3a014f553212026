#pragma once
// The legacy menu's pressable button: a face (`Background`) over its shadow, with an icon on the face. While the
// face is pressed it sits on the shadow; on release, wherever the pointer is by then, the button raises its
// click: first the designers' `ButtonClickEvent`, then `OnButtonClick` for code. The face needs a raycast-target
// image to be pressed.

#include "engine/content/DesignerEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/PointerHandlers.h"

#include <memory>

namespace engine {
class Object;
class Sprite;
}  // namespace engine

class ButtonPressed;

class ButtonScript final : public engine::Component {
public:
    static constexpr float c_SwapSmoothTime = 0.1f;
    static constexpr float c_OldIconLifetime = 2.0f;

    engine::Handle<engine::Object> Background;
    engine::Handle<engine::Object> Shadow;
    engine::Handle<engine::Object> Icon;
    engine::DesignerEvent ButtonClickEvent;
    engine::Event<> OnButtonClick;

    // Instant: the icon shows the sprite at once. Otherwise a copy of the icon grows and fades in with it over
    // the old one, which shrinks, fades out and goes 2 s later; the copy becomes the icon.
    void ChangeSprite(std::shared_ptr<engine::Sprite> NewSprite, bool Instant);
    void RaiseClick();

    ButtonPressed* ThisButtonPressed() const;
    const engine::Vector3& InitPos() const { return m_InitPos; }

    template <class V>
    void Visit(V& v) {
        v.Field("Background", Background);
        v.Field("Shadow", Shadow);
        v.Field("Icon", Icon);
        v.Field("ButtonClickEvent", ButtonClickEvent);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<ButtonPressed> m_ThisButtonPressed;
    engine::Vector3 m_InitPos{0.0f};
};

// The face's pointer detector, added by its ButtonScript.
class ButtonPressed final : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    bool IsPressed() const { return m_IsPressed; }
    ButtonScript* ThisButtonScript() const { return m_ThisButtonScript.Get(); }

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    template <class V>
    void Visit(V&) {}

protected:
    void Awake() override;

private:
    friend class ButtonScript;

    bool m_IsPressed = false;
    engine::Handle<ButtonScript> m_ThisButtonScript;
};
