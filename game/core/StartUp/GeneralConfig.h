#pragma once
// The game-wide tuning record of the remote configuration. The public field names are the remote keys; what the
// server does not send keeps the defaults below. The start-up loader holds the record in force
// (ABTestLoader::General()).

#include "engine/core/Log.h"

#include <algorithm>

struct GeneralConfig {
    // The interstitial before the victory screen.
    bool ShowBeforeCompleteScreen = true;
    // The second interstitial, after the results.
    bool ShowAfterCompleteScreen = false;
    // Shaving length above which the fever starts charging, and how long the charge lasts (seconds).
    float FeverTriggerLength = 24.0f;
    float FeverTriggerDelay = 3.0f;
    float ChiselAcceleration = 2.0f;
    float ChiselSpeedMin = 12.0f;
    float ChiselSpeedMax = 18.0f;
    // The victory screen's coin multiplier offer.
    bool MultiplyCoins = false;
    int CoinMultiplier = 5;
    // Multipliers on the finish-line loot boxes.
    bool UseEndGameMultipliers = false;
    int EndGameMultiplier = 2;

    template <class V>
    void Visit(V& v) {
        v.Field("ShowBeforeCompleteScreen", ShowBeforeCompleteScreen);
        v.Field("ShowAfterCompleteScreen", ShowAfterCompleteScreen);
        v.Field("FeverTriggerLength", FeverTriggerLength);
        v.Field("FeverTriggerDelay", FeverTriggerDelay);
        v.Field("ChiselAcceleration", ChiselAcceleration);
        v.Field("ChiselSpeedMin", ChiselSpeedMin);
        v.Field("ChiselSpeedMax", ChiselSpeedMax);
        v.Field("MultiplyCoins", MultiplyCoins);
        v.Field("CoinMultiplier", CoinMultiplier);
        v.Field("UseEndGameMultipliers", UseEndGameMultipliers);
        v.Field("EndGameMultiplier", EndGameMultiplier);
    }

    // Corrects, each with a warning, the values no run can work with: a maximum speed below the minimum is
    // raised to it, a negative length or delay becomes 0 and a multiplier below 1 becomes 1 (a reward never
    // takes coins away).
    void Validate() {
        if (ChiselSpeedMax < ChiselSpeedMin) {
            engine::Log::Warning("Remote record GeneralConfig: ChiselSpeedMax {} is below ChiselSpeedMin {}; {} is used",
                                 ChiselSpeedMax, ChiselSpeedMin, ChiselSpeedMin);
            ChiselSpeedMax = ChiselSpeedMin;
        }
        AtLeast(FeverTriggerLength, 0.0f, "FeverTriggerLength");
        AtLeast(FeverTriggerDelay, 0.0f, "FeverTriggerDelay");
        AtLeast(CoinMultiplier, 1, "CoinMultiplier");
        AtLeast(EndGameMultiplier, 1, "EndGameMultiplier");
    }

private:
    template <class T>
    static void AtLeast(T& value, T minimum, const char* field) {
        if (value >= minimum) return;
        engine::Log::Warning("Remote record GeneralConfig: {} {} is out of range; {} is used", field, value, minimum);
        value = minimum;
    }
};
