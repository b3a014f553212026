#pragma once
// Feeds the legacy menu on the same object with the live game's values: the score, the level, the coin balance
// and the carving progress of the level, as the game reports them. The menu's states come from the scene's
// designer events (a GameStateRelay); this link only carries numbers, which designer events cannot.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class MyMenu;

class MyMenuGameLink : public engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScoreChanged(int score);
    void OnLevelChanged(int level);
    void OnCreditsChanged(int credits);
    void OnLengthProgress(float progress);

    engine::Handle<MyMenu> m_Menu;
};
