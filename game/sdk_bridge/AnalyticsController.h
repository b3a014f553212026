#pragma once
// The game's analytics events and the placement tags of its rewarded videos and interstitials.

#include "game/core/Flow/SingletonMB.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <string_view>
#include <vector>

class AnalyticsController : public SingletonMB<AnalyticsController> {
public:
    static constexpr std::string_view BeforeGameCompleteScreen = "before_results";
    static constexpr std::string_view AfterResults = "after_results";
    static constexpr std::string_view AfterDeath = "after_death";
    static constexpr std::string_view Revive = "revive";
    static constexpr std::string_view ShopTopUp = "shop_top_up";
    static constexpr std::string_view DoubleCoins = "double_coins";
    static constexpr std::string_view SpinWheel = "spin_wheel";
    static constexpr std::string_view ReSpinWheel = "respin_wheel";
    static constexpr std::string_view RefillEnergy = "refill_energy";

    std::vector<AnalyticsProvider> providers{AnalyticsProvider::OstrelAnalytics};

    // "main_view": the current energy, or -1 when energy is off.
    void MainView(int energyCount);
    // "shop_opened".
    void ShopOpened(std::string_view location);
    // The SDK's game-finished report, with the run's statistics, the skin in use and the background zone.
    void OnGameFinished(bool win, float score);
    // "wof_summary".
    void WOFSummary(std::string_view firstReward, std::string_view secondReward, std::string_view wheelType,
                    std::string_view launchLocation);
    // "skin_unlocked", paid in gold.
    void SkinUnlocked(std::string_view name, double cost, std::string_view location);
    // "map_unlocked".
    void MapUnlocked(std::string_view name, double cost, std::string_view location);
    // "skin_used".
    void SkinUsed();

private:
    void Send(std::string_view name, const EventProperties& properties);
};
