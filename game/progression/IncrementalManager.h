#pragma once
// The upgrade tracks bought with coins.

#include "game/core/Flow/SingletonMB.h"

enum class IncrementalType { SPEED = 0, OFFLINE_EARNINGS = 1, SPIRAL_SIZE = 2, SPIRAL_THROW_SPEED = 3, UNLOCK_OBSTACLES = 4 };

class IncrementalManager : public SingletonMB<IncrementalManager> {
public:
    // The level of a track, from 1.
    int GetLevel(IncrementalType type) const { return 1; }
    // What a track's level multiplies; 1 until the upgrade table is in.
    float GetMultiplicator(IncrementalType type) const { return 1.0f; }
    // GetMultiplicator of the scene's manager; 1 without one.
    static float Multiplicator(IncrementalType type) {
        const IncrementalManager* upgrades = Instance();
        return upgrades ? upgrades->GetMultiplicator(type) : 1.0f;
    }
};
