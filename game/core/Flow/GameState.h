#pragma once
// The states of the game flow. One value at a time, held by GameStateManager.

#include <cstdint>
#include <string_view>

enum class GameState : int32_t {
    START = 0,
    MAINMENU = 1,
    IDLE = 2,
    PLAY = 3,
    WIN = 4,
    LOSE = 5,
    SCRAPE_AGAIN = 6,
    SHOP = 7,
    FINISH = 8,
    WOF2D = 9,
    ENERGYUSED = 10,
};

// "START", "IDLE", ...; "UNKNOWN" for a value outside the list.
std::string_view GameStateName(GameState state);
