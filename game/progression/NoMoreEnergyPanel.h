#pragma once
// The main menu's panel for a start refused for lack of energy: a refill by video, or close.

#include "game/screens/ViewComponent.h"

class NoMoreEnergyPanel : public ViewComponent {
public:
    // The close button: the panel fades out and stops taking taps.
    void CALLBACK_Hide() {
        FadeTo(0.0f, 0.2f, 0.0f);
        SetInteractable(false);
    }
};
