#pragma once
// The holder of the remote configuration records in force, made at start-up in "Preload".

#include "game/core/Flow/SingletonMB.h"
#include "game/progression/EnergyConfig.h"
#include "game/progression/WheelOfFortuneConfig.h"

class ABTestLoader : public SingletonMB<ABTestLoader> {
public:
    EnergyConfig energyConfig;
    WheelOfFortuneConfig wheelConfig;

    // The records of the scene's loader, or a default record when there is no loader (a scene started on its
    // own): energy off, wheel off.
    static EnergyConfig& Energy();
    static WheelOfFortuneConfig& Wheel();
};
