#pragma once
// Slow motion and the time scale.

#include "game/core/Flow/SingletonMB.h"

class TimeManager : public SingletonMB<TimeManager> {
public:
    void Init() {}
};
