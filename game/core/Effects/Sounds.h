#pragma once
// The game's one-shot sounds, in the order of SoundManager's clips.

enum class Sounds {
    FIREWORKS = 0,
    WALL_DESTRUCTION = 1,
    SAW_DESTRUCTION = 2,
    CHISEL_DESTRUCTION = 3,
    VICTORY = 4,
    LOOTBOX = 5,
    LOOTBOX_JACKPOT = 6,
    COIN = 7,
    WOOD_IMPACT_LIGHT = 8,
    WOOD_IMPACT_MEDIUM = 9,
    WOOD_IMPACT_HEAVY = 10,
    SPIRAL_MERGE = 11,
};

inline constexpr int c_SoundCount = 12;
