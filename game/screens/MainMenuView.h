#pragma once
// The main menu screen.

#include "game/screens/View.h"

class MainMenuView : public View {
public:
    // Opens the panel shown when a level cannot start for lack of energy.
    void OpenNoEnergy() {}
};
