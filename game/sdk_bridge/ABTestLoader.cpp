#include "game/sdk_bridge/ABTestLoader.h"

EnergyConfig& ABTestLoader::Energy() {
    if (ABTestLoader* loader = Instance()) return loader->energyConfig;
    static EnergyConfig s_Default;
    return s_Default;
}

WheelOfFortuneConfig& ABTestLoader::Wheel() {
    if (ABTestLoader* loader = Instance()) return loader->wheelConfig;
    static WheelOfFortuneConfig s_Default;
    return s_Default;
}
