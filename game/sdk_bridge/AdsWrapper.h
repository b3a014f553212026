#pragma once
// The one door through which the game asks for an interstitial: the game's own condition first, then the SDK,
// whose own pacing is always bypassed. The completion runs once either way, so every caller carries on.
//
//     AdsWrapper::ShowInterstitial([] { GameStateManager::Change(GameState::WIN); }, false,
//                                  AnalyticsController::BeforeGameCompleteScreen, AdsWrapper::s_GlobalCondition);

#include <functional>
#include <string_view>

class AdsWrapper {
public:
    // A condition on a text (which it may ignore); false keeps the SDK from being asked.
    using Condition = std::function<bool(std::string_view)>;

    AdsWrapper() = delete;

    // False for players of the cohort "NoInterstitialOnFirstLevel" on levels 3 and below.
    static bool GlobalCondition(std::string_view);
    static inline const Condition s_GlobalCondition{&AdsWrapper::GlobalCondition};

    // With a condition that refuses the empty text, `_OnComplete` runs at once and the SDK is not asked.
    static void ShowInterstitial(std::function<void()> _OnComplete, bool _IgnoreConditions, std::string_view _Tag,
                                 const Condition& _Conditions = {});
};
