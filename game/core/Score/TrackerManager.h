#pragma once
// Keeps the statistics of the current run and feeds the missions.

#include "game/core/Flow/SingletonMB.h"

class TrackerManager : public SingletonMB<TrackerManager> {
public:
    void Init() {}
};
