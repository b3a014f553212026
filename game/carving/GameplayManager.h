#pragma once
// Holds the gameplay mode of the run. The modes' own start and stop steps (the fever's dash, flying, the
// turning log, the boxing glove) and the switching from the chisel's element and section events come with the
// gameplay modes; until then a change only records the new mode.

#include "game/carving/GameplayType.h"
#include "game/core/Flow/SingletonMB.h"

class GameplayManager : public SingletonMB<GameplayManager> {
public:
    GameplayType CurrentGameplay() const { return _CurrentGameplay; }
    // Nothing when the mode is already running.
    void ChangeGameplay(GameplayType NewGameplay) { _CurrentGameplay = NewGameplay; }

private:
    GameplayType _CurrentGameplay = GameplayType::DEFAULT;
};
