/*
 * Fades a UI group by recording a target and a start time, then deriving the alpha from the clock
 * on each update. Init puts the group in the hidden state; Show and Hide pick the direction and
 * raise their event at once, at the start of the fade. Update does the rest and raises
 * OnTransitionFinished when the fade is over.
 */
#pragma once
// A fading full-screen view that is also the packages' scene singleton of its class: it shows and hides a UI
// group over a short transition in game time, and tells anyone listening through static events.
//
//     class PauseScreen : public Tech::View<PauseScreen> { ... };
//     PauseScreen::Instance()->Show();

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/ui/UiGroup.h"
#include "game/foundation/Pool/SingletonMB.h"

namespace OstrelPackages::Tech {

template <class T>
class View : public SingletonMB<T> {
public:
    // Statics of a template exist once per T, so listeners of one view class hear nothing from
    // another.
    static inline engine::Event<> OnHide;
    static inline engine::Event<> OnShow;
    static inline engine::Event<> OnTransitionFinished;

    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    engine::Handle<engine::UiGroup> m_Group;

    virtual void Init() {
        m_Visible = false;
        m_InTransition = false;
        if (engine::UiGroup* group = m_Group.Get()) {
            group->SetAlpha(0.0f);
            group->SetInteractable(false);
            group->SetBlocksInput(false);
        }
    }
    virtual void Show() {
        StartTransition(true);
        OnShow.Raise();
    }
    virtual void Hide() {
        // A view that is not visible starts no fade, so OnTransitionFinished does not follow, yet
        // OnHide is still raised.
        if (m_Visible) StartTransition(false);
        OnHide.Raise();
    }

    // This is the target of the fade: true as soon as Show is called, false as soon as a fade-out
    // starts.
    bool IsVisible() const { return m_Visible; }
    bool InTransition() const { return m_InTransition; }

    template <class V>
    void Visit(V& v) {
        v.Field("m_FadeInDuration", m_FadeInDuration);
        v.Field("m_FadeOutDuration", m_FadeOutDuration);
        v.Field("m_Group", m_Group);
    }

protected:
    void Awake() override { Init(); }

    void Update() override {
        if (!m_InTransition) return;
        engine::UiGroup* group = m_Group.Get();
        const float elapsed = engine::Time::GameTime() - m_StartTime;
        // A duration of zero or less counts as finished, which also avoids the division. With 0.3
        // s and 0.075 s elapsed, progress is 0.25: alpha 0.25 when showing, 0.75 when hiding.
        const float progress = m_Duration > 0.0f ? elapsed / m_Duration : 1.0f;
        if (progress < 1.0f) {
            if (group) group->SetAlpha(m_Visible ? progress : 1.0f - progress);
            return;
        }
        // Cleared before the event, so a listener that calls Show or Hide starts a new fade that
        // is not cancelled here.
        m_InTransition = false;
        if (group) {
            group->SetAlpha(m_Visible ? 1.0f : 0.0f);
            group->SetInteractable(m_Visible);
            group->SetBlocksInput(m_Visible);
        }
        OnTransitionFinished.Raise();
    }

private:
    void StartTransition(bool visible) {
        m_Visible = visible;
        m_StartTime = engine::Time::GameTime();
        m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
        m_InTransition = true;
        // The group takes no input during a fade; Update gives it back at the end if the view is
        // visible.
        if (engine::UiGroup* group = m_Group.Get()) {
            group->SetInteractable(false);
            group->SetBlocksInput(false);
        }
    }

    bool m_Visible = false;
    float m_StartTime = 0.0f;
    float m_Duration = 0.0f;
    bool m_InTransition = false;
};

}  // namespace OstrelPackages::Tech
