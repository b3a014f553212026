/*
 * Starts a run in two ways: one button asks GameScript on pointer down, the other drives
 * GameStateManager itself, and both finish with a medium haptic.
 */
#include "game/screens/StartButtons.h"

#include "engine/core/Object.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"

void ViewStartGameButton::OnPointerDown(const engine::PointerEvent&) {
    if (GameScript* game = GameScript::Instance()) game->StartGame();
    VibrationsScript::Vibrate(HapticTypes::MediumImpact);
}

void ViewSwitchGameStateButton::Awake() {
    ViewComponent::Awake();
    m_Button = GetComponentInChildren<engine::UiButton>();
    if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&ViewSwitchGameStateButton::OnClick>(this);
}

void ViewSwitchGameStateButton::OnClick() {
    // IDLE is requested first so that PLAY follows it whatever the state was before.
    GameStateManager::Change(GameState::IDLE);
    GameStateManager::Change(GameState::PLAY);
    VibrationsScript::Vibrate(HapticTypes::MediumImpact);
}
