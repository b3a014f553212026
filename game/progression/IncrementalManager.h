#pragma once
// The upgrade tracks bought with coins.

#include "game/core/Flow/SingletonMB.h"

enum class IncrementalType { SPEED = 0, OFFLINE_EARNINGS = 1, SPIRAL_SIZE = 2, SPIRAL_THROW_SPEED = 3, UNLOCK_OBSTACLES = 4 };

class IncrementalManager : public SingletonMB<IncrementalManager> {
public:
    // The level of a track, from 1.
    int GetLevel(IncrementalType type) const { return 1; }
};
