/*
 * Keeps two persistent counters in the settings store, with no copy in memory. The getters answer
 * 0 for a counter never written; seeding fills in such a counter and leaves an existing one alone.
 */
#include "game/sdk_bridge/AnalyticsStorageHelper.h"

#include "engine/storage/Settings.h"

#include <algorithm>
#include <limits>

namespace {

void Increment(std::string_view key) {
    engine::SettingsStore& store = engine::Settings::Instance();
    // A negative stored value counts as 0, so -5 becomes 1. At the largest int the count stays
    // put, because adding 1 would overflow.
    const int count = std::max(0, store.GetInt(key, 0));
    store.SetInt(key, count == std::numeric_limits<int>::max() ? count : count + 1);
}

}  // namespace

int AnalyticsStorageHelper::GetGameCount() { return engine::Settings::Instance().GetInt(c_GameCountKey, 0); }

int AnalyticsStorageHelper::GetAppLaunchCount() {
    return engine::Settings::Instance().GetInt(c_AppLaunchCountKey, 0);
}

void AnalyticsStorageHelper::IncrementGameCount() { Increment(c_GameCountKey); }

void AnalyticsStorageHelper::IncrementAppLaunchCount() { Increment(c_AppLaunchCountKey); }

void AnalyticsStorageHelper::SeedCounters(int gameCount, int appLaunchCount) {
    engine::SettingsStore& store = engine::Settings::Instance();
    // Presence decides, not value: a stored 0 is kept. Each counter is tested separately.
    if (!store.HasKey(c_GameCountKey)) store.SetInt(c_GameCountKey, std::max(0, gameCount));
    if (!store.HasKey(c_AppLaunchCountKey)) store.SetInt(c_AppLaunchCountKey, std::max(0, appLaunchCount));
}
