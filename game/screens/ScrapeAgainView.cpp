/*
 * Runs a timed offer to replay the finish. Showing the view starts the countdown, the slow motion
 * and the screen effect; hiding it ends the latter two. The offer closes either by the countdown
 * changing the state to FINISH or by a completed video replaying the finish line, and both paths
 * first check that the state is still SCRAPE_AGAIN.
 */
#include "game/screens/ScrapeAgainView.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Effects/TimeManager.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/screens/PostProcessManager.h"
#include "game/screens/ScreenSlides.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

using Ostrel::Helper::Edge;

void ViewScrapeAgainButton::Update() {
    if (Timer <= 0.0f || CountDown == 0.0f) return;
    // Real seconds: the slow motion must not stretch the offer.
    Timer -= engine::Time::UnscaledDeltaTime();
    engine::UiImage* fill = Rewind_fill.Get();
    // With 2 s left the fill is 2 / 5 = 0.4; the clamp covers the last step, which can take Timer
    // below 0.
    if (fill) fill->SetFillAmount(std::clamp(Timer / c_FillSeconds, 0.0f, 1.0f));
    if (Timer > 0.0f) return;
    if (fill) fill->SetFillAmount(0.0f);
    // Both values are cleared before the state change, so the next Update returns at its first
    // line and FINISH is asked for only once.
    CountDown = 0.0f;
    Timer = 0.0f;
    if (GameStateManager::Current() == GameState::SCRAPE_AGAIN) GameStateManager::Change(GameState::FINISH);
}

void ScrapeAgainButton::CALLBACK_buttonClicked() {
    // One video at a time: further clicks are ignored until WatchedRV reports the end of this one.
    if (m_VideoPending) return;
    m_VideoPending = true;
    // The button may be gone when the video ends; the handle then yields null and the callback
    // does nothing.
    engine::Handle<ScrapeAgainButton> self(this);
    OstrelVeyra::ShowRewardedVideo(
        [self](bool completed) {
            if (ScrapeAgainButton* button = self.Get()) button->WatchedRV(completed);
        },
        "");
}

void ScrapeAgainButton::WatchedRV(bool completed) {
    // Cleared ahead of the early returns, so an unfinished video can be tried again while the
    // offer stands.
    m_VideoPending = false;
    if (!completed) return;
    // A video that ends after the countdown has already sent the run on replays nothing.
    if (GameStateManager::Current() != GameState::SCRAPE_AGAIN) {
        engine::Log::Info("Scrape again: the video ended after the offer closed; the run goes on as it is");
        return;
    }
    if (LevelManagerScript* levels = LevelManagerScript::Instance()) levels->ReplayFinishLine();
}

void ScrapeAgainView::Awake() {
    View::Awake();
    m_ViewScrapeAgainButton = FindViewComponent<ViewScrapeAgainButton>();
}

void ScrapeAgainView::Show(View* _PreviousView) {
    View::Show(_PreviousView);
    if (ViewScrapeAgainButton* button = m_ViewScrapeAgainButton.Get()) button->StartCountDown(c_CountDownSeconds);
}

void ScrapeAgainView::DefineShowAnim() {
    // Real time, as the countdown: at a tenth of the speed the offer would still be sliding in when it ends.
    m_Anim = engine::Sequence::Create();
    m_Anim.SetUnscaled();
    if (TimeManager* time = TimeManager::Instance()) time->StartSlowMotion(c_SlowMotionFactor, c_SlowMotionTime);
    if (PostProcessManager* post = PostProcessManager::Instance()) post->StartEffect();
    ScreenSlides::InFrom(m_Anim, m_ViewScrapeAgainButton.Get(), Edge::LEFT, 1.0f);
}

void ScrapeAgainView::DefineHideAnim() {
    m_Anim = engine::Sequence::Create();
    m_Anim.SetUnscaled();
    if (TimeManager* time = TimeManager::Instance()) time->StopSlowMotion(c_SlowMotionTime);
    if (PostProcessManager* post = PostProcessManager::Instance()) post->StopEffect();
    ScreenSlides::OutTo(m_Anim, m_ViewScrapeAgainButton.Get(), Edge::LEFT, 1.0f);
}
