/*
 * Eases a bar's fill toward a target and draws it by moving the bar's right edge. SetProgression
 * only sets the target; Update then steps the shown value through SetValue, the one place that
 * writes the rect. Awake has to find the bar's and its parent's rects first, since without them
 * values change but nothing is drawn.
 */
#include "game/legacy_menu/ProgressBarScript.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float c_SettledGap = 0.001f;

// The object's image and the images of its first two children.
void Tint(engine::Object* object, const engine::Color& color) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::UiImage>()) image->SetColor(color);
    for (size_t i = 0; i < 2; ++i) {
        engine::Transform* child = object->GetTransform().Child(i);
        if (!child) break;
        if (auto* image = child->GetObject().GetComponent<engine::UiImage>()) image->SetColor(color);
    }
}

}  // namespace

void ProgressBarScript::Awake() {
    engine::Object* bar = ProgressBar.Get();
    if (!bar) {
        engine::Log::Error("Progress bar '{}' has no ProgressBar object: it shows nothing", GetObject().Name());
        return;
    }
    m_MyRectTransform = engine::UiRect::Of(*bar);
    if (engine::Object* parent = bar->Parent()) m_ParentRectTransform = engine::UiRect::Of(*parent);
    // The shown value starts at 1, so this 0 differs from it and gets past SetValue's equality
    // check, which draws the bar empty.
    SetValue(0.0f);
}

void ProgressBarScript::SetProgression(float NewValue) { m_PourcentageCible = std::clamp(NewValue, 0.0f, 1.0f); }

void ProgressBarScript::SetProgressionInstant(float NewValue) {
    m_PourcentageCible = std::clamp(NewValue, 0.0f, 1.0f);
    // Clears the speed left from an earlier easing, so the next one starts from rest.
    m_Velocity = 0.0f;
    SetValue(m_PourcentageCible);
}

void ProgressBarScript::SetValue(float NewValue) {
    if (NewValue == m_Pourcentage) return;
    m_Pourcentage = NewValue;
    engine::UiRect* bar = m_MyRectTransform.Get();
    const engine::UiRect* parent = m_ParentRectTransform.Get();
    if (!bar || !parent) return;
    // The edge is pulled in by the unfilled share: in a parent 400 wide, 0.25 gives 400 * (0.25 -
    // 1) = -300.
    bar->SetOffsetMax({parent->Width() * (NewValue - 1.0f), bar->OffsetMax().y});
}

void ProgressBarScript::Update() {
    if (std::abs(m_Pourcentage - m_PourcentageCible) > c_SettledGap) {
        m_Lock1 = false;
        SetValue(engine::Math::SmoothDamp(m_Pourcentage, m_PourcentageCible, m_Velocity, SmoothTime,
                                          engine::Time::DeltaTime()));
    } else if (!m_Lock1) {
        // Within 0.001 of the target the value lands exactly, once; m_Lock1 then keeps Update idle
        // until the gap opens again.
        SetValue(m_PourcentageCible);
        m_Lock1 = true;
    }
}

void ProgressBarScript::ChangeBarColor(const engine::Color& NewColor) { Tint(ProgressBar.Get(), NewColor); }

void ProgressBarScript::ChangeBackroundColor(const engine::Color& NewColor) { Tint(&GetObject(), NewColor); }
