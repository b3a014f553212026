/*
 * Declares a View with its own showing, waking and show and hide animation definitions, plus
 * timing constants and handles to the parts on screen.
 */
#pragma once
// The in-game screen, current in PLAY and FINISH: level, progress, score, keys, the boss banner and the
// power-up reminder.

#include "engine/core/Handle.h"
#include "game/screens/View.h"

// Forward declarations are enough for the handles below, so including this header doesn't pull in
// the parts' headers; code that uses a part through its handle must include that part's header.
class ViewCurrentLevel;
class ViewProgressBar;
class ViewScore;
class ViewKeyCounter;
class ViewBannerBoss;
class PowerUpReminder;

class GameView : public View {
public:
    static constexpr float c_Slide = 1.0f;
    static constexpr float c_ScoreSlide = 0.6f;
    static constexpr float c_BannerOutAt = 2.0f;
    static constexpr float c_BossDelay = 2.2f;
    static constexpr float c_ReminderFade = 0.2f;

    void Show(View* _PreviousView) override;

protected:
    void Awake() override;
    void DefineShowAnim() override;
    void DefineHideAnim() override;

private:
    engine::Handle<ViewCurrentLevel> m_CurrentLevel;
    engine::Handle<ViewProgressBar> m_ProgressBar;
    engine::Handle<ViewScore> m_Score;
    engine::Handle<ViewKeyCounter> m_ViewKeyCounter;
    engine::Handle<ViewBannerBoss> m_ViewBannerBoss;
    engine::Handle<PowerUpReminder> m_powerUpReminder;
};
