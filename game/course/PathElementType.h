#pragma once
// What a course element contains; designers list the kinds on each element template.

#include <cstdint>

enum class PathElementType : int32_t {
    SAW = 0,
    WALL = 1,
    IRON = 2,
    COINS = 3,
    TREE = 4,
    LOOTBOX = 5,
    ROTARY_PLATFORM = 6,
    FINISH_LINE = 7,
    RAMPE = 8,
    PINATA = 9,
    BASKET_BALL_HOOP = 10,
    WOOD_HOOP = 11,
    UNDERWATER_LOOT_BOX = 12,
    INVISIBLE_LOOTBOX = 13,
    PENDULUM = 14,
    FLYING = 15,
    STARTING_PLATFORM = 16,
    TURNING_LOG = 17,
    TARGET = 18,
    BULLET_BILL = 19,
    BOSS_PATH = 20,
};

inline constexpr int c_PathElementTypeCount = 21;
