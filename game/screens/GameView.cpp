/*
 * Runs the in-level screen: level label, progress bar, score, boss banner and power-up reminder.
 * Show decides which groups are visible and refreshes the values, while DefineShowAnim and
 * DefineHideAnim move the widgets. The show animation also starts the boss, so it affects play and
 * not just the display.
 */
#include "game/screens/GameView.h"

#include "engine/core/Object.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Levels/Level.h"
#include "game/course/Boss.h"
#include "game/progression/PowerUpReminder.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/screens/MenuMarkers.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/ScreenSlides.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/ViewProgressBar.h"

using namespace ScreenSlides;

namespace {

bool BossLevel() {
    // A missing manager, level or mode counts as no boss level. The type of the mode decides, not
    // the level's number.
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    const Level* level = levels ? levels->CurrentLevel.get() : nullptr;
    return level && dynamic_cast<const LmBoss*>(level->Mode.get()) != nullptr;
}

}  // namespace

void GameView::Awake() {
    View::Awake();
    m_CurrentLevel = GetComponentInChildren<ViewCurrentLevel>();
    m_ProgressBar = GetComponentInChildren<ViewProgressBar>();
    m_Score = GetComponentInChildren<ViewScore>();
    m_ViewKeyCounter = GetComponentInChildren<ViewKeyCounter>();
    m_ViewBannerBoss = GetComponentInChildren<ViewBannerBoss>();
    m_powerUpReminder = GetComponentInChildren<PowerUpReminder>();
}

void GameView::Show(View* _PreviousView) {
    View::Show(_PreviousView);
    if (ViewProgressBar* bar = m_ProgressBar.Get()) {
        // The bar is hidden on level index 1 only. The other branch has to show it again, since
        // the same screen may have hidden it earlier.
        if (LevelManagerScript::CurrentIndex() == 1)
            bar->HideGroup();
        else
            bar->ShowGroupByDefault();
    }
    if (ViewBannerBoss* banner = m_ViewBannerBoss.Get()) {
        if (BossLevel())
            banner->ShowGroupByDefault();
        else
            banner->HideGroup();
    }
    if (ViewCurrentLevel* level = m_CurrentLevel.Get()) level->UpdateLevel();
    if (ViewScore* score = m_Score.Get()) score->UpdateScore();
    if (ViewCurrency* credits = GetComponentInChildren<ViewCurrency>()) credits->UpdateCredits();
}

void GameView::DefineShowAnim() {
    m_Anim = engine::Sequence::Create();
    InFrom(m_Anim, m_CurrentLevel.Get(), Edge::UP, c_Slide);
    if (ViewKeyCounter* keys = m_ViewKeyCounter.Get()) keys->Hide(0.0f);
    InFrom(m_Anim, m_ProgressBar.Get(), Edge::UP, c_Slide);
    HandOverIn(m_Anim, *this, m_Score.Get(), Edge::DOWN, c_ScoreSlide);

    // In FINISH the banner stays put and the boss is not started again.
    if (GameStateManager::Current() == GameState::PLAY) {
        if (ViewBannerBoss* banner = m_ViewBannerBoss.Get()) {
            InFrom(m_Anim, banner, Edge::UP, c_Slide);
            // Both moves are queued at once: the banner leaves by itself at c_BannerOutAt, without
            // waiting for the screen to hide. On a level without a boss its group is hidden by
            // Show, so neither move is seen.
            OutTo(m_Anim, banner, Edge::UP, c_Slide, c_BannerOutAt);
        }
        const LevelManagerScript* levels = LevelManagerScript::Instance();
        // Does nothing on a level whose manager holds no boss.
        if (Boss* boss = levels ? levels->Boss.Get() : nullptr) boss->StartBoss(c_BossDelay);
    }

    if (PowerUpReminder* reminder = m_powerUpReminder.Get()) {
        const WOFManager* wheel = WOFManager::Instance();
        // The order matters: the wheel is checked before its list is read, and the list must not
        // be empty for front() below. Only the first active power-up is shown.
        if (ABTestLoader::Wheel().UseWOF && wheel && !wheel->activePowerUps().empty()) {
            reminder->FadeTo(1.0f, c_ReminderFade, 0.0f);
            reminder->SetInteractable(true);
            reminder->FillIn(wheel->activePowerUps().front());
        } else {
            reminder->FadeTo(0.0f, c_ReminderFade, 0.0f);
            // A faded-out reminder must not go on taking taps.
            reminder->SetInteractable(false);
        }
    }
}

void GameView::DefineHideAnim() {
    m_Anim = engine::Sequence::Create();
    OutTo(m_Anim, m_ProgressBar.Get(), Edge::UP, c_Slide);
    OutTo(m_Anim, m_CurrentLevel.Get(), Edge::UP, c_Slide);
    HandOverOut(m_Anim, *this, m_Score.Get(), Edge::DOWN, 0.0f, c_Slide);
    if (PowerUpReminder* reminder = m_powerUpReminder.Get()) reminder->FadeTo(0.0f, c_ReminderFade, 0.0f);
    // Needed although the show animation also sends the banner out: the screen can hide before
    // c_BannerOutAt, and in FINISH that exit is not queued.
    OutTo(m_Anim, m_ViewBannerBoss.Get(), Edge::UP, c_Slide);
}
