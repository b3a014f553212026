#pragma once
// The in-game reminder of the wheel's power-up for this run. What it shows of a power-up comes with the wheel's
// display groups; until then filling it in changes nothing.

#include "game/progression/WOFManager.h"
#include "game/screens/ViewComponent.h"

#include <utility>

class PowerUpReminder : public ViewComponent {
public:
    void FillIn(const std::pair<WOFRewardTypes, int>& _PowerUp) {}
};
