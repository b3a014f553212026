#pragma once
// The SDK's own counters, kept in the settings store: games started and application launches.

#include <string_view>

class AnalyticsStorageHelper {
public:
    static constexpr std::string_view c_GameCountKey = "OstrelVeyra_GameCount";
    static constexpr std::string_view c_AppLaunchCountKey = "OstrelVeyra_AppLaunchCount";

    AnalyticsStorageHelper() = delete;

    static int GetGameCount();
    static int GetAppLaunchCount();

    // Called by the SDK side only: one more game, one more launch.
    static void IncrementGameCount();
    static void IncrementAppLaunchCount();
    // Sets a counter that has never been written (the stand-in's starting values).
    static void SeedCounters(int gameCount, int appLaunchCount);
};
