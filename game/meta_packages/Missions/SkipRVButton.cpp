/*
 * Turns a click on the object's button into a request for a mission video and raises
 * OnSkipCountdown only if that video is reported as watched; a video not watched changes nothing
 * here.
 */
#include "game/meta_packages/Missions/SkipRVButton.h"

#include "engine/core/Object.h"
#include "game/meta_packages/Missions/MissionItem.h"

void SkipRVButton::Awake() {
    m_Button = GetComponent<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&SkipRVButton::CALLBACK_buttonClicked>(this);
}

void SkipRVButton::OnDestroy() {
    if (engine::UiButton* button = m_Button.Get())
        button->OnClick.Remove<&SkipRVButton::CALLBACK_buttonClicked>(this);
}

void SkipRVButton::CALLBACK_buttonClicked() {
    OstrelPackages::Tool::AskMissionVideo(*this, m_VideoPending, [this](bool watched) { WatchedRV(watched); });
}

void SkipRVButton::WatchedRV(bool completed) {
    if (completed) OnSkipCountdown.Raise();
}
