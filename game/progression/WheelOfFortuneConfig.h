#pragma once
// The wheel of fortune's remote record.

#include "game/sdk_bridge/AnalyticsStorageHelper.h"

class WheelOfFortuneConfig {
public:
    bool UseWOF = false;
    bool Use3DWheel = false;
    int MinimumSessionCount = 1;
    int MinimumGameCount = 1;
    int GameRate = 1;
    bool TraditionalMagnet = false;
    bool ShowOnGameComplete = false;

    // Enough launches and games, and a game count that is a multiple of GameRate (a rate of 0 or less never
    // offers the wheel).
    bool CanShow() const {
        const int games = AnalyticsStorageHelper::GetGameCount();
        return AnalyticsStorageHelper::GetAppLaunchCount() >= MinimumSessionCount && games >= MinimumGameCount &&
               GameRate > 0 && games % GameRate == 0;
    }
    bool ShowInGame() const { return !ShowOnGameComplete; }

    template <class V>
    void Visit(V& v) {
        v.Field("UseWOF", UseWOF);
        v.Field("Use3DWheel", Use3DWheel);
        v.Field("MinimumSessionCount", MinimumSessionCount);
        v.Field("MinimumGameCount", MinimumGameCount);
        v.Field("GameRate", GameRate);
        v.Field("TraditionalMagnet", TraditionalMagnet);
        v.Field("ShowOnGameComplete", ShowOnGameComplete);
    }
};
