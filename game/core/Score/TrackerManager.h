#pragma once
// Keeps the statistics of the current run and feeds the missions.

#include "game/core/Flow/SingletonMB.h"

// The statistics of one run; everything 0 or false at its start.
struct RunData {
    int NbDestroyedWithChisel = 0;
    int NbDestroyedWithSpiral = 0;
    int NbCoinsCollected = 0;
    int NbWallDestroyed = 0;
    int NbSawDestroyed = 0;
    bool FeverUsed = false;
    int EndCoinsCollected = 0;
    int LargestRoll = 0;
    int Score = 0;
    int NbRollsCreated = 0;
};

class TrackerManager : public SingletonMB<TrackerManager> {
public:
    RunData CurrentRunData;

    void Init() {}

    // The current run's statistics, or an empty run when the scene has no tracker.
    static const RunData& Current() {
        static const RunData s_None;
        const TrackerManager* tracker = Instance();
        return tracker ? tracker->CurrentRunData : s_None;
    }
};
