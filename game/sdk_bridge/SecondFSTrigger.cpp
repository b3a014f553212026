/*
 * Decides from saved counters whether the second interstitial may show. GameStarted() stores the
 * baseline that local game counts are measured from, so it must run before ShouldTrigger() for
 * those to mean anything.
 */
#include "game/sdk_bridge/SecondFSTrigger.h"

#include "game/sdk_bridge/AnalyticsStorageHelper.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

void SecondFSTrigger::GameStarted() { StartGameCount = AnalyticsStorageHelper::GetGameCount(); }

int SecondFSTrigger::CurrentLocalGameCount() const { return AnalyticsStorageHelper::GetGameCount() - StartGameCount; }

bool SecondFSTrigger::ShouldTrigger() {
    if (!UseConditionalTrigger) return true;
    const int games = AnalyticsStorageHelper::GetGameCount();
    const int local = CurrentLocalGameCount();
    if (SessionCheck > 0 && AnalyticsStorageHelper::GetAppLaunchCount() < SessionCheck) return false;
    // With 3, game counts 6 and 9 pass and 7 fails; a count of 0 passes as well.
    if (GlobalGameCheck > 0 && games % GlobalGameCheck != 0) return false;
    if (LocalGameCheck > 0 && local % LocalGameCheck != 0) return false;
    if (SessionCap > 0 && TimesTriggered >= SessionCap) return false;
    if (!TriggerPoints.empty() && std::find(TriggerPoints.begin(), TriggerPoints.end(), local) == TriggerPoints.end())
        return false;
    // Asking has a side effect: a yes with an interstitial available uses up one of SessionCap.
    if (OstrelVeyra::IsInterstitialAvailable()) FeatureTriggered();
    return true;
}
