#pragma once
// The SDK's machinery as a local stand-in. Cohort, remote records and ad availability come from LocalSdkConfig;
// rewarded videos, interstitials, the consent screen and the cohort menu are overlays on the SDK root that
// count down in real time (a skip button ends them early) and call back once; the banner and the cross
// promotion are small overlays; analytics events go to the analytics file (AnalyticsLog). Creating the backend
// counts one application launch.

#include "game/sdk_bridge/IOstrelVeyraBackend.h"
#include "game/sdk_bridge/LocalSdkConfig.h"

#include <map>
#include <memory>
#include <string>

class LocalOstrelVeyraBackend final : public IOstrelVeyraBackend,
                                      public std::enable_shared_from_this<LocalOstrelVeyraBackend> {
public:
    static constexpr std::string_view c_ContentPath = "sdk/local";
    static constexpr std::string_view c_OverrideFile = "sdk-local.json";

    // Reads the configuration from content and the data folder.
    LocalOstrelVeyraBackend();
    // Uses the given configuration as it is (tests).
    explicit LocalOstrelVeyraBackend(LocalSdkConfig config);

    // The shipped configuration with the data folder's override applied; defaults where either is missing.
    static LocalSdkConfig LoadConfig();

    const LocalSdkConfig& Config() const { return m_Config; }

    void Tick(float realDeltaSeconds) override;
    bool IsInitialized() const override;

    void ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType) override;
    bool IsRewardedVideoAvailable() const override;
    void OnRewardedVideoButtonShown(std::string_view rewardedType) override;
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          std::string_view interstitialType) override;
    bool IsInterstitialAvailable() const override;
    void ShowBanner(std::function<void()> onBannerDisplayed) override;
    void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void HideCrossPromo() override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
    void ShowCohortDebugMenu() override;
    std::string GetPlayerCohort() const override { return m_Config.Cohort; }
    void OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties) override;
    void OnGameFinished(bool levelComplete, double score, const EventProperties& eventProperties) override;
    void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties, std::string_view type,
                          const std::vector<AnalyticsProvider>& providers) override;
    const nlohmann::json* RemoteRecord(std::string_view name, std::string_view cohort) const override;

    bool BannerShown() const { return m_BannerShown; }
    bool CrossPromoShown() const { return m_CrossPromoShown; }

private:
    void CountLaunch();

    LocalSdkConfig m_Config;
    float m_Elapsed = 0.0f;
    float m_SinceInterstitial = 1e9f;
    bool m_InitReported = false;
    bool m_ShowingRewarded = false;
    bool m_ShowingInterstitial = false;
    bool m_BannerShown = false;
    bool m_CrossPromoShown = false;
    mutable std::map<std::string, nlohmann::json, std::less<>> m_MergedRecords;
};
