/*
 * Runs a button from two components: the detector on the face records pointer presses, and the
 * button reads that flag on each update to place the face. Awake has to link the two first, since
 * Update does nothing without both. A release goes the other way, from the detector to RaiseClick.
 */
#include "game/legacy_menu/ButtonScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/core/Helpers/MyLib.h"

void ButtonScript::Awake() {
    engine::Object* face = Background.Get();
    if (!face) {
        engine::Log::Error("Button '{}' has no Background: it cannot be pressed", GetObject().Name());
        return;
    }
    // The face's place as laid out, not as last written.
    if (engine::UiRect* rect = engine::UiRect::Of(*face)) rect->Apply();
    // The resting place that Update returns the face to after a press.
    m_InitPos = face->GetTransform().LocalPosition();
    // A copied button brings its face's detector along.
    ButtonPressed& pressed = face->GetOrAddComponent<ButtonPressed>();
    // Links the detector to this button directly, without depending on the parent search in its
    // own Awake.
    pressed.m_ThisButtonScript = this;
    m_ThisButtonPressed = &pressed;
}

ButtonPressed* ButtonScript::ThisButtonPressed() const { return m_ThisButtonPressed.Get(); }

void ButtonScript::Update() {
    engine::Object* face = Background.Get();
    const ButtonPressed* pressed = m_ThisButtonPressed.Get();
    if (!face || !pressed) return;
    const engine::Object* shadow = Shadow.Get();
    // Without a shadow the face stays at rest even while pressed.
    const engine::Vector3 place =
        pressed->IsPressed() && shadow ? shadow->GetTransform().LocalPosition() : m_InitPos;
    if (face->GetTransform().LocalPosition() != place) face->GetTransform().SetLocalPosition(place);
}

void ButtonScript::RaiseClick() {
    ButtonClickEvent.Invoke();
    OnButtonClick.Raise();
}

void ButtonScript::ChangeSprite(std::shared_ptr<engine::Sprite> NewSprite, bool Instant) {
    engine::Object* icon = Icon.Get();
    engine::UiImage* image = icon ? icon->GetComponent<engine::UiImage>() : nullptr;
    if (!image) {
        engine::Log::Error("Button '{}' has no icon image to show a sprite on", GetObject().Name());
        return;
    }
    if (Instant) {
        image->SetSprite(std::move(NewSprite));
        return;
    }

    // Copied before the old icon starts to shrink and fade, so those animations are not yet under
    // way on the object being copied.
    engine::Object* copy = engine::Instantiate(*icon, icon->GetTransform().Parent());
    if (!copy) return;
    copy->SetName("Icon");
    copy->GetTransform().SetLocalScale(engine::Vector3(0.0f));
    MyLib::ScaleObject(copy->GetTransform(), engine::Vector3(1.0f), c_SwapSmoothTime, 0.0f);
    if (engine::UiImage* fresh = copy->GetComponent<engine::UiImage>()) {
        fresh->SetSprite(std::move(NewSprite));
        fresh->SetAlpha(0.0f);
        MyLib::ChangeTransparency(*fresh, 1.0f, c_SwapSmoothTime, 0.0f);
    }

    MyLib::ScaleObject(icon->GetTransform(), engine::Vector3(0.0f), c_SwapSmoothTime, 0.0f);
    MyLib::ChangeTransparency(*image, 0.0f, c_SwapSmoothTime, 0.0f);
    // The shrink and fade take 0.1 s, so both are long over when the object goes after 2 s.
    GetWorld().Destroy(icon, c_OldIconLifetime);
    // The next change then works on the new icon, not on the one waiting to be destroyed.
    Icon = copy;
}

void ButtonPressed::Awake() { m_ThisButtonScript = GetComponentInParent<ButtonScript>(true); }

void ButtonPressed::OnPointerDown(const engine::PointerEvent&) { m_IsPressed = true; }

void ButtonPressed::OnPointerUp(const engine::PointerEvent&) {
    // Cleared before the click is raised, so a click handler that asks IsPressed gets false.
    m_IsPressed = false;
    if (ButtonScript* button = m_ThisButtonScript.Get()) button->RaiseClick();
}
