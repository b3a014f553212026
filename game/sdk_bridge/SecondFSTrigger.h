#pragma once
// The remote record that decides whether the second interstitial (after the results) may show. Checks whose
// value is 0 or below are off; the counters are the SDK's (launches, games started).

#include <vector>

class SecondFSTrigger {
public:
    // When false the trigger always fires.
    bool UseConditionalTrigger = false;
    // Fewest application launches.
    int SessionCheck = -1;
    // Fire only when the total game count is a multiple of this.
    int GlobalGameCheck = -1;
    // Fire only when the games since this launch are a multiple of this.
    int LocalGameCheck = -1;
    // Most firings in a launch.
    int SessionCap = -1;
    // Fire only at these numbers of games since this launch.
    std::vector<int> TriggerPoints;
    // The SDK's game count when the records were loaded.
    int StartGameCount = -1;
    // Firings with an interstitial available, this launch.
    int TimesTriggered = 0;

    void GameStarted();
    int CurrentLocalGameCount() const;
    void FeatureTriggered() { ++TimesTriggered; }
    // The first failing check answers false; a firing counts only when an interstitial is loaded.
    bool ShouldTrigger();

    template <class V>
    void Visit(V& v) {
        v.Field("UseConditionalTrigger", UseConditionalTrigger);
        v.Field("SessionCheck", SessionCheck);
        v.Field("GlobalGameCheck", GlobalGameCheck);
        v.Field("LocalGameCheck", LocalGameCheck);
        v.Field("SessionCap", SessionCap);
        v.Field("TriggerPoints", TriggerPoints);
        v.Field("StartGameCount", StartGameCount);
        v.Field("TimesTriggered", TimesTriggered);
    }
};
