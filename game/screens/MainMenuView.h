#pragma once
// The main menu screen.

#include "engine/core/Component.h"

class MainMenuView : public engine::Component {
public:
    // Opens the panel shown when a level cannot start for lack of energy.
    void OpenNoEnergy() {}
};
