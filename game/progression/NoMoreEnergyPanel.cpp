/*
 * Closes the no-energy panel, either straight away or when a rewarded video ends, in which case
 * the energy is refilled first.
 */
#include "game/progression/NoMoreEnergyPanel.h"

#include "engine/core/Handle.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"

void NoMoreEnergyPanel::CALLBACK_RefillWithRV() {
    const engine::Handle<NoMoreEnergyPanel> self(this);
    OstrelVeyra::ShowRewardedVideo(
        [self](bool watched) {
            // The refill does not depend on the panel, so a watched video still pays when the
            // panel is gone.
            if (watched) ABTestLoader::Energy().RefillEnergy();
            // The panel may be gone by the time a video ends.
            if (NoMoreEnergyPanel* panel = self.Get()) panel->CALLBACK_Hide();
        },
        AnalyticsController::RefillEnergy);
}

void NoMoreEnergyPanel::CALLBACK_Hide() {
    FadeTo(0.0f, 0.2f, 0.0f);
    SetInteractable(false);
}
