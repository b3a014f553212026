/*
 * Listens for state changes while enabled and invokes the designer event stored at the state's
 * number.
 */
#include "game/core/Flow/GameStateRelay.h"

#include "game/core/Flow/GameStateManager.h"

const engine::DesignerEvent* GameStateRelay::EventOf(GameState state) const {
    // A negative value becomes a huge size_t, so the one upper bound rejects it as well.
    const auto index = static_cast<size_t>(state);
    return index < c_StateCount ? &Events[index] : nullptr;
}

void GameStateRelay::OnEnable() {
    GameStateManager::OnGameStateChanged.Add<&GameStateRelay::OnGameStateChanged>(this);
}

void GameStateRelay::OnDisable() {
    GameStateManager::OnGameStateChanged.Remove<&GameStateRelay::OnGameStateChanged>(this);
}

void GameStateRelay::OnGameStateChanged(GameState state) {
    if (const engine::DesignerEvent* event = EventOf(state)) event->Invoke();
}
