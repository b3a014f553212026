/*
 * Drives the main menu's widgets as the screen comes and goes. Waking collects handles to the
 * child widgets; showing refreshes the score, best score and credits and sets the group's
 * visibility. The two Define methods fill m_Anim with the slides, and fade or hide directly what
 * does not slide. The start button and the energy counter are chosen afresh for each show
 * animation from the game state and the energy settings. That animation also puts the no-energy
 * panel away, and OpenNoEnergy brings it back.
 */
#include "game/screens/MainMenuView.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/progression/EnergyConfig.h"
#include "game/progression/NoMoreEnergyPanel.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/screens/EnergyCounters.h"
#include "game/screens/MenuMarkers.h"
#include "game/screens/ScreenSlides.h"
#include "game/screens/SettingsWidgets.h"
#include "game/screens/StartButtons.h"
#include "game/screens/ValueWidgets.h"

using namespace ScreenSlides;

void MainMenuView::Awake() {
    View::Awake();
    // A widget may be absent from the layout: later uses test the pointer or pass it to a slide
    // helper that returns on null. NoMoreEnergy() hands out the pointer untested, so its callers
    // must test it.
    m_ViewScore = GetComponentInChildren<ViewScore>();
    m_BestScore = GetComponentInChildren<ViewBestScore>();
    m_ViewSettings = GetComponentInChildren<ViewSettings>();
    m_ViewTitle = GetComponentInChildren<ViewTitle>();
    m_GameStateButton = GetComponentInChildren<ViewSwitchGameStateButton>();
    m_ViewShopButton = GetComponentInChildren<ViewShopButton>();
    m_ChiselsCounter = GetComponentInChildren<ChiselsCounter>();
    m_LivesCounter = GetComponentInChildren<LivesCounter>();
    m_NoMoreEnergy = GetComponentInChildren<NoMoreEnergyPanel>();
    m_Currency = GetComponentInChildren<ViewCurrency>();
}

NoMoreEnergyPanel* MainMenuView::NoMoreEnergy() const { return m_NoMoreEnergy.Get(); }

void MainMenuView::Show(View* _PreviousView) {
    View::Show(_PreviousView);
    if (ViewScore* score = m_ViewScore.Get()) score->UpdateScore();
    if (ViewBestScore* best = m_BestScore.Get()) best->UpdateScore();
    if (ViewCurrency* credits = m_Currency.Get()) credits->UpdateCredits();
    // On the first level play starts at once: the menu is never seen.
    if (LevelManagerScript::CurrentIndex() < 2)
        HideGroup();
    else
        ShowGroupByDefault();
}

void MainMenuView::Hide(View* _NextView) {
    View::Hide(_NextView);
    // Closes the drawer, which ViewSettings moves on a sequence of its own; the toggle itself
    // leaves through the hand-over in DefineHideAnim.
    if (ViewSettings* settings = m_ViewSettings.Get()) settings->Hide(1.0f);
}

void MainMenuView::OpenNoEnergy() {
    OstrelVeyra::OnRewardedVideoButtonShown(AnalyticsController::RefillEnergy);
    // On the first level the menu is hidden as a whole, and the panel with it: the player who cannot start
    // must still see the menu, the panel and a way to start once energy is back.
    if (OpacityGroup() && OpacityGroup()->Alpha() <= 0.0f) ShowGroupByDefault();
    if (NoMoreEnergyPanel* panel = m_NoMoreEnergy.Get()) {
        // Input is switched on at once, while the 0.5 s fade still runs; DefineShowAnim undoes
        // both.
        panel->FadeTo(1.0f, c_NoEnergyFade, 0.0f);
        panel->SetInteractable(true);
    }
    OstrelVeyra::HideCrossPromo();
}

void MainMenuView::DefineShowAnim() {
    m_Anim = engine::Sequence::Create();
    InFrom(m_Anim, m_ViewShopButton.Get(), Edge::LEFT, c_Slide);
    InFromCentre(m_Anim, m_ViewTitle.Get(), c_Slide);
    // With no previous screen the settings come in from the left and both scores from below.
    HandOverIn(m_Anim, *this, m_ViewSettings.Get(), Edge::LEFT, c_Slide);
    HandOverIn(m_Anim, *this, m_BestScore.Get(), Edge::DOWN, c_Slide);
    HandOverIn(m_Anim, *this, m_ViewScore.Get(), Edge::DOWN, c_Slide);

    if (ViewSwitchGameStateButton* button = m_GameStateButton.Get()) {
        if (GameStateManager::Current() == GameState::START) {
            // One pulse at a time, however often the menu shows.
            m_Pulse.Kill();
            engine::Transform& t = button->GetTransform();
            m_Pulse = engine::Sequence::Create();
            m_Pulse.SetTarget(&button->GetObject())
                .Append(engine::Tween::Scale(t, 1.05f, 0.5f).SetEase(engine::Ease::InOutCubic))
                .Append(engine::Tween::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::InOutCubic))
                .SetLoops(-1);
            button->ShowGroupByDefault();
        } else {
            button->HideGroup();
        }
    }

    // At most one counter shows: none with UseEnergy off, the lives with both flags on, the
    // chisels with UseEnergy on and Lives off. The fade has a delay but no duration, so the
    // counter appears in one step after 0.5 s, halfway through the slides.
    const EnergyConfig& energy = ABTestLoader::Energy();
    if (ChiselsCounter* chisels = m_ChiselsCounter.Get()) {
        if (!energy.UseEnergy || energy.Lives)
            chisels->HideGroup();
        else
            chisels->FadeTo(1.0f, 0.0f, c_CounterDelay);
    }
    if (LivesCounter* lives = m_LivesCounter.Get()) {
        if (energy.UseEnergy && energy.Lives)
            lives->FadeTo(1.0f, 0.0f, c_CounterDelay);
        else
            lives->HideGroup();
    }
    if (NoMoreEnergyPanel* panel = m_NoMoreEnergy.Get()) {
        panel->FadeTo(0.0f, 0.0f, 0.0f);
        panel->SetInteractable(false);
    }
}

void MainMenuView::DefineHideAnim() {
    m_Anim = engine::Sequence::Create();
    OutTo(m_Anim, m_ViewShopButton.Get(), Edge::LEFT, c_Slide);
    if (ChiselsCounter* chisels = m_ChiselsCounter.Get()) chisels->FadeTo(0.0f, 0.2f, 0.0f);
    if (LivesCounter* lives = m_LivesCounter.Get()) lives->FadeTo(0.0f, 0.2f, 0.0f);
    // If the next screen has a best score too, this one collapses in 0 s, so the two do not
    // overlap; otherwise it takes the full second to slide down.
    HandOverOut(m_Anim, *this, m_BestScore.Get(), Edge::DOWN, 0.0f, c_Slide);
    HandOverOut(m_Anim, *this, m_ViewScore.Get(), Edge::DOWN, 0.0f, c_Slide);
    OutToCentre(m_Anim, m_ViewTitle.Get(), c_Slide);
    HandOverOut(m_Anim, *this, m_ViewSettings.Get(), Edge::LEFT, 0.5f, 0.5f);
    // The state is read now, not remembered from the show, so the button follows a change made
    // while the menu was up.
    if (ViewSwitchGameStateButton* button = m_GameStateButton.Get()) {
        if (GameStateManager::Current() == GameState::START)
            button->ShowGroupByDefault();
        else
            button->HideGroup();
    }
}
