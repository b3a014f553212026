/*
 * Stores the game state and announces each real change. ChangeState does the work. The static
 * Change and Current find the scene's manager and pass the call on, so callers need no reference
 * to it.
 */
#include "game/core/Flow/GameStateManager.h"

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::START: return "START";
        case GameState::MAINMENU: return "MAINMENU";
        case GameState::IDLE: return "IDLE";
        case GameState::PLAY: return "PLAY";
        case GameState::WIN: return "WIN";
        case GameState::LOSE: return "LOSE";
        case GameState::SCRAPE_AGAIN: return "SCRAPE_AGAIN";
        case GameState::SHOP: return "SHOP";
        case GameState::FINISH: return "FINISH";
        case GameState::WOF2D: return "WOF2D";
        case GameState::ENERGYUSED: return "ENERGYUSED";
    }
    return "UNKNOWN";
}

void GameStateManager::ChangeState(GameState newState) {
    // Asking for the state already held raises nothing, so no handler runs twice for it.
    if (newState == _currentState) return;
    _previousState = _currentState;
    // Both fields are set before the event goes out: a handler that answers IDLE with PLAY leaves
    // IDLE as the previous state.
    _currentState = newState;
    engine::Log::Info("Game state {} -> {}", GameStateName(_previousState), GameStateName(newState));
    OnGameStateChanged.Raise(newState);
}

GameState GameStateManager::Current() {
    const GameStateManager* manager = Instance();
    return manager ? manager->CurrentState() : GameState::START;
}

void GameStateManager::Change(GameState newState) {
    if (GameStateManager* manager = Instance()) {
        manager->ChangeState(newState);
        return;
    }
    engine::Log::Error("No GameStateManager in the scene: the state cannot become {}", GameStateName(newState));
}
