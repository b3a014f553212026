/*
 * Shows how much of the level is left: the dug fraction arrives through OnLengthProgress, is
 * inverted and clamped into m_Progress, and is drawn as the image's x scale, so 0.25 dug gives a
 * scale of 0.75.
 */
#include "game/screens/ViewProgressBar.h"

#include "engine/core/Object.h"
#include "game/core/Flow/LevelManagerScript.h"

#include <algorithm>

void ViewProgressBar::Awake() {
    ViewComponent::Awake();
    s_Instance = this;
    LevelManagerScript::OnLengthProgress.Add<&ViewProgressBar::OnProgress>(this);
}

void ViewProgressBar::OnDestroy() { LevelManagerScript::OnLengthProgress.Remove<&ViewProgressBar::OnProgress>(this); }

void ViewProgressBar::SetProgress(float value) {
    m_Progress = std::clamp(value, 0.0f, 1.0f);
    DisplayProgress(m_Progress);
}

// Moves only the image: the value is neither clamped nor stored, so m_Progress can differ from
// what is shown.
void ViewProgressBar::DisplayProgress(float _Percent01) {
    engine::UiImage* image = m_ProgressImage.Get();
    if (!image) return;
    engine::Transform& t = image->GetTransform();
    const engine::Vector3 scale = t.LocalScale();
    t.SetLocalScale({_Percent01, scale.y, scale.z});
}

float ViewProgressBar::DisplayedProgress() const {
    const engine::UiImage* image = m_ProgressImage.Get();
    return image ? image->GetTransform().LocalScale().x : 0.0f;
}
