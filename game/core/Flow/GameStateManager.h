#pragma once
// The one game state of the scene "Main". ChangeState is the only way the state changes; every subsystem hears
// of it through OnGameStateChanged, raised only when the state really changes, after CurrentState and
// PreviousState already hold the new and the old value. Handlers may change the state again from inside the
// notification.

#include "engine/core/Event.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/SingletonMB.h"

class GameStateManager : public SingletonMB<GameStateManager> {
public:
    static inline engine::Event<GameState> OnGameStateChanged;

    GameState CurrentState() const { return _currentState; }
    GameState PreviousState() const { return _previousState; }
    void ChangeState(GameState newState);

    // The current state of the scene's manager; START when there is none.
    static GameState Current();
    // Changes the state through the scene's manager; logs an error when there is none.
    static void Change(GameState newState);

private:
    GameState _currentState = GameState::START;
    GameState _previousState = GameState::START;
};
