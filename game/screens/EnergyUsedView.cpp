/*
 * Plays the short scene that takes a point of energy and then leads back to the menu. Each showing
 * starts one timed routine, which does the whole job without input.
 */
#include "game/screens/EnergyUsedView.h"

#include "engine/core/Object.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Score/ScoreManager.h"
#include "game/sdk_bridge/ABTestLoader.h"

#include <string>

void EnergyUsedView::ShowCount() {
    const EnergyConfig& energy = ABTestLoader::Energy();
    if (engine::UiText* counter = _counter.Get())
        counter->SetText(std::to_string(energy.CurrentEnergy()) + "/" + std::to_string(energy.MaxEnergy));
}

void EnergyUsedView::DefineShowAnim() {
    if (engine::Object* decoration = _animObject.Get()) {
        decoration->SetActive(false);
        decoration->SetActive(true);
    }
    // A showing that comes again before the last one ended takes one point, not two.
    StopRoutine(m_WaitThenHide);
    // The handle is kept so that the next showing can stop this routine.
    m_WaitThenHide = StartRoutine(WaitThenHide());
    ShowCount();
    FadeTo(1.0f, 0.2f, 0.0f);
    SetInteractable(true);
    View::DefineShowAnim();
}

engine::Routine EnergyUsedView::WaitThenHide() {
    co_await engine::WaitSeconds{c_WaitBeforePoint};
    // Taken only after the wait, so the old count is seen first: "3/5", then "2/5".
    ABTestLoader::Energy().RemoveEnergy();
    ShowCount();
    co_await engine::WaitSeconds{c_WaitBeforeMenu};
    if (GameScript* game = GameScript::Instance()) game->MainMenu();
    if (ScoreManager* scores = ScoreManager::Instance()) scores->SetCurrentScore(0);
    VibrationsScript::MediumImpact();
    // The routine itself undoes the fade and the interactable state set by DefineShowAnim; this
    // class defines no hide animation.
    FadeTo(0.0f, 0.2f, 0.0f);
    SetInteractable(false);
}

void EnergyUsedView::CALLBACK_StartNextGame() { GameStateManager::Change(GameState::MAINMENU); }
