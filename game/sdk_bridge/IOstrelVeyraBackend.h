#pragma once
// What stands behind the OstrelVeyra facade: the local stand-in in normal runs, a fake in tests. The facade
// guarantees that each completion callback runs at most once, whatever the backend does, and keeps the
// counters; a backend only shows, answers and reports.

#include "game/sdk_bridge/EventProperties.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class AnalyticsProvider { OstrelAnalytics = 0 };

class IOstrelVeyraBackend {
public:
    virtual ~IOstrelVeyraBackend() = default;

    // Called once a frame by the SDK root with the real frame time.
    virtual void Tick(float realDeltaSeconds) {}

    virtual bool IsInitialized() const = 0;

    // onComplete(true) only after a completed video; false when skipped or when none can be shown.
    virtual void ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void OnRewardedVideoButtonShown(std::string_view rewardedType) = 0;

    // onComplete once: at once when nothing is shown, else when the ad closes.
    virtual void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                  std::string_view interstitialType) = 0;
    virtual bool IsInterstitialAvailable() const = 0;

    virtual void ShowBanner(std::function<void()> onBannerDisplayed) = 0;
    virtual void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    virtual void HideCrossPromo() = 0;
    virtual void ShowGDPRSettings(std::function<void()> onSettingsClosed) = 0;
    virtual void ShowCohortDebugMenu() = 0;

    virtual std::string GetPlayerCohort() const = 0;

    virtual void OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties) = 0;
    virtual void OnGameFinished(bool levelComplete, double score, const EventProperties& eventProperties) = 0;
    virtual void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                                  std::string_view type, const std::vector<AnalyticsProvider>& providers) = 0;

    // The members of the remote record `name` for `cohort`; null when the server has no such record.
    virtual const nlohmann::json* RemoteRecord(std::string_view name, std::string_view cohort) const = 0;
};
