#pragma once
// The main menu's panel for a start refused for lack of energy: a refill by video, or close.

#include "game/screens/ViewComponent.h"

class NoMoreEnergyPanel : public ViewComponent {
public:
    // The refill button: a rewarded video tagged "refill_energy"; watched to the end, it refills every point.
    // Either way the panel then closes.
    void CALLBACK_RefillWithRV();
    // The close button: the panel fades out and stops taking taps, nothing refilled.
    void CALLBACK_Hide();
};
