#pragma once
// The screen that shows the energy a level has cost.

#include "game/screens/View.h"

class EnergyUsedView : public View {};
