#pragma once
// The missions' rows on the defeat screen. Until missions are drawn there is no row to update.

#include "game/screens/ViewComponent.h"

namespace OstrelPackages::Tool {

class MissionView : public ViewComponent {
public:
    // Animates this run's mission progress after `_Delay` seconds.
    void UpdateMissionProgressViews(float _Delay) {}
};

}  // namespace OstrelPackages::Tool
