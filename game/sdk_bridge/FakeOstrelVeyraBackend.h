#pragma once
// A backend for tests: it records every call and answers as told. Ads are held until the test ends them
// (CompleteRewardedVideo, CloseInterstitial), unless told to answer at once.
//
//     auto sdk = std::make_shared<FakeOstrelVeyraBackend>();
//     sdk->RewardedVideoAvailable = true;
//     OstrelVeyra::SetBackend(sdk);
//     ... game code ...
//     EXPECT_EQ(sdk->CountOf("TrackCustomEvent"), 1);
//     EXPECT_EQ(sdk->Events()[0].Name, "level");

#include "game/sdk_bridge/IOstrelVeyraBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class FakeOstrelVeyraBackend final : public IOstrelVeyraBackend {
public:
    struct Call {
        std::string Operation;  // "ShowRewardedVideo", "TrackCustomEvent", ...
        std::string Argument;   // the placement tag, event name or level number
    };
    struct RecordedEvent {
        std::string Name;
        EventProperties Properties;
        std::string Type;
    };

    // Answers.
    bool Initialized = true;
    bool RewardedVideoAvailable = false;
    bool InterstitialAvailable = false;
    std::string Cohort = "Control";
    // Remote records by name: {"GeneralConfig": {...}}.
    nlohmann::json Records = nlohmann::json::object();
    // When set, ads end at once with this result instead of waiting for the test.
    std::optional<bool> AnswerRewardedVideoAtOnce;
    bool AnswerInterstitialAtOnce = false;

    // Ends the rewarded video being shown; false when none is.
    bool CompleteRewardedVideo(bool watched);
    bool CloseInterstitial();
    bool RewardedVideoPending() const { return static_cast<bool>(m_PendingRewarded); }
    bool InterstitialPending() const { return static_cast<bool>(m_PendingInterstitial); }

    const std::vector<Call>& Calls() const { return m_Calls; }
    int CountOf(std::string_view operation) const;
    // The rewarded videos and interstitials asked for from call `seen` on, as "operation tag"; `seen` moves past
    // them, so each look returns only what came since the last.
    std::vector<std::string> TakeAdCalls(size_t& seen) const;
    // Custom events, game starts ("game_started") and finishes ("game_finished"), in order.
    const std::vector<RecordedEvent>& Events() const { return m_Events; }
    std::vector<RecordedEvent> EventsNamed(std::string_view name) const;
    bool BannerShown = false;
    bool CrossPromoShown = false;

    bool IsInitialized() const override { return Initialized; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType) override;
    bool IsRewardedVideoAvailable() const override { return RewardedVideoAvailable; }
    void OnRewardedVideoButtonShown(std::string_view rewardedType) override;
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          std::string_view interstitialType) override;
    bool IsInterstitialAvailable() const override { return InterstitialAvailable; }
    void ShowBanner(std::function<void()> onBannerDisplayed) override;
    void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void HideCrossPromo() override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
    void ShowCohortDebugMenu() override;
    std::string GetPlayerCohort() const override { return Cohort; }
    void OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties) override;
    void OnGameFinished(bool levelComplete, double score, const EventProperties& eventProperties) override;
    void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties, std::string_view type,
                          const std::vector<AnalyticsProvider>& providers) override;
    const nlohmann::json* RemoteRecord(std::string_view name, std::string_view cohort) const override;

private:
    void Record(std::string operation, std::string_view argument = {});

    std::vector<Call> m_Calls;
    std::vector<RecordedEvent> m_Events;
    std::function<void(bool)> m_PendingRewarded;
    std::function<void()> m_PendingInterstitial;
};
