/*
 * Runs a toast's life as one coroutine that Init starts: raise the group's alpha to 1, hold, lower
 * it to 0, then announce and destroy. Group and text are reached through handles checked at each
 * use, so a vanished one ends a loop or skips a write.
 */
#include "game/foundation/Toast/Toast.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiText.h"

namespace OstrelPackages::Tool {

void Toast::Init(engine::UiGroup& canvasGroup, engine::UiText& text, float duration) {
    m_CanvasGroup = &canvasGroup;
    m_MessageTxt = &text;
    m_Duration = duration;
    canvasGroup.SetAlpha(0.0f);
    StartRoutine(Fade());
}

std::string Toast::Message() const {
    const engine::UiText* text = m_MessageTxt.Get();
    return text ? text->Text() : std::string();
}

void Toast::SetMessage(const std::string& message) {
    if (engine::UiText* text = m_MessageTxt.Get()) text->SetText(message);
}

engine::Routine Toast::Fade() {
    // About ten frames' worth of opacity per second of real time, so the fades last about 0.1 s.
    while (engine::UiGroup* group = m_CanvasGroup.Get()) {
        if (group->Alpha() >= 1.0f) break;
        const float dt = engine::Time::UnscaledDeltaTime();
        group->SetAlpha(group->Alpha() + 10.0f * dt);
        co_await engine::WaitRealSeconds{dt * 0.5f};
    }
    // Also reached when the group has gone, so the wait, the event and the destruction still
    // follow.
    co_await engine::WaitRealSeconds{m_Duration};
    while (engine::UiGroup* group = m_CanvasGroup.Get()) {
        if (group->Alpha() <= 0.0f) break;
        const float dt = engine::Time::UnscaledDeltaTime();
        group->SetAlpha(group->Alpha() - 10.0f * dt);
        co_await engine::WaitRealSeconds{dt * 0.5f};
    }
    // Set before the event, because ToastManager's handler drops only toasts already hidden or
    // gone.
    m_Hidden = true;
    OnToastHide.Raise();
    GetWorld().Destroy(&GetObject());
}

}  // namespace OstrelPackages::Tool
