/*
 * Keeps the multiplier and animates its world text through timed scale and rotation changes
 * started with MyLib. SetMultiplicator is the central path: it hides, shows or bumps the text by
 * comparing the new value with the stored one, then stores it and rewrites the label. Without a
 * text the number is still kept and the animation calls do nothing.
 */
#include "game/core/Score/MultiplicatorScript.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/WorldText.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/ScaleObjectComponent.h"

#include <charconv>

namespace {

constexpr float c_BumpTime = 0.06f;
constexpr float c_BumpSettleDelay = 0.15f;
constexpr float c_BumpScale = 2.0f;

}  // namespace

void MultiplicatorScript::Awake() {
    s_Instance = this;
    // Zero scale is the hidden state; the object itself stays active.
    if (engine::Transform* text = TextTransform()) text->SetLocalScale(engine::Vector3(0.0f));
}

engine::Transform* MultiplicatorScript::TextTransform() const {
    engine::WorldText* text = MultiplicatorText.Get();
    return text ? &text->GetTransform() : nullptr;
}

void MultiplicatorScript::AddToMultiplicator(int) { SetMultiplicator(Multiplicator + 1); }

// The old value is needed for the comparisons, so the new one is stored after them. From 1, a 3
// both shows and bumps, while a 2 only bumps, since the bump ends at full size anyway. Going from
// 3 to 2 only rewrites the label, and 0 or less is stored as 1.
void MultiplicatorScript::SetMultiplicator(int Value) {
    if (Value <= 1)
        HideMultiplicator();
    else if (Value != 2 && Multiplicator == 1)
        ShowMultiplicator();
    if (Multiplicator < Value) PlayAnimation();

    Multiplicator = Value < 2 ? 1 : Value;
    if (Value < 2) return;
    if (engine::WorldText* text = MultiplicatorText.Get()) {
        // An X and at most ten digits fit in 16 characters. to_chars adds no terminator, so the
        // length comes from written.ptr.
        char label[16] = {'X'};
        const auto written = std::to_chars(label + 1, label + sizeof label, Value);
        text->SetText(std::string_view(label, static_cast<size_t>(written.ptr - label)));
    }
}

void MultiplicatorScript::ShowMultiplicator() { Scale(1.0f, c_ShowTime, 0.0f); }

void MultiplicatorScript::HideMultiplicator() {
    // Clearing has to come first: done after the next line, it could remove the shrink to zero as
    // well.
    RemoveScaleAnimations();
    Scale(0.0f, c_ShowTime, 0.0f);
}

void MultiplicatorScript::RemoveScaleAnimations() {
    engine::Transform* text = TextTransform();
    if (!text) return;
    // Pending ones too: a bump's late settle would bring a hidden text back.
    engine::Object& object = text->GetObject();
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* scale = dynamic_cast<ScaleObjectComponent*>(object.ComponentAt(i)); scale && !scale->IsDestroyed())
            GetWorld().Destroy(scale);
}

void MultiplicatorScript::PlayAnimation() {
    engine::Transform* text = TextTransform();
    if (!text) return;
    text->SetLocalScale(engine::Vector3(0.0f));
    Scale(c_BumpScale, c_BumpTime, 0.0f);
    Scale(1.0f, c_BumpTime, c_BumpSettleDelay);
    // The twist starts at 20 degrees about this component's z axis, swings towards -30 and, after
    // the 0.15 second delay, returns to 0 together with the scale.
    text->SetRotation(GetTransform().Rotation() * engine::Math::FromEuler(engine::Vector3(0.0f, 0.0f, 20.0f)));
    Rotate(engine::Vector3(0.0f, 0.0f, -30.0f), c_BumpTime, 0.0f);
    Rotate(engine::Vector3(0.0f), c_BumpTime, c_BumpSettleDelay);
}

void MultiplicatorScript::Scale(float Scale, float SmoothTime, float Delay) {
    if (engine::Transform* text = TextTransform()) MyLib::ScaleObject(*text, engine::Vector3(Scale), SmoothTime, Delay);
}

void MultiplicatorScript::Rotate(const engine::Vector3& Orientation, float SmoothTime, float Delay) {
    if (engine::Transform* text = TextTransform())
        MyLib::RotateObjet(*text, Orientation, &GetTransform(), SmoothTime, Delay);
}

void MultiplicatorScript::Move(const engine::Vector3& Destination, float SmoothTime, float Delay) {
    if (engine::Transform* text = TextTransform())
        MyLib::MoveObject(*text, Destination, &GetTransform(), SmoothTime, Delay);
}
