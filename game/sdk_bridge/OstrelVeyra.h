#pragma once
// The static facade of the publisher's advertising, analytics, consent and remote-configuration SDK. Every
// subsystem goes through it; what answers behind it is a backend (IOstrelVeyraBackend): the local stand-in of
// LocalOstrelVeyraBackend unless a test installs another.
//
//     OstrelVeyra::ShowRewardedVideo([this](bool watched) { if (watched) Revive(); }, AnalyticsController::Revive);
//     OstrelVeyra::TrackCustomEvent("level", {{"levelStarted", 3}});
//     GeneralConfig config = OstrelVeyra::GetItemOrDefault<GeneralConfig>();
//
// Completion callbacks run at most once each. The game and launch counters live in the settings store under
// "OstrelVeyra_GameCount" and "OstrelVeyra_AppLaunchCount". Main thread only.

#include "engine/content/TypeName.h"
#include "engine/core/Event.h"
#include "engine/storage/JsonBinding.h"
#include "game/sdk_bridge/EventProperties.h"
#include "game/sdk_bridge/IOstrelVeyraBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class OstrelVeyra {
public:
    using AnalyticsProvider = ::AnalyticsProvider;

    static constexpr std::string_view c_RootName = "OstrelVeyra";
    static constexpr std::string_view c_CustomEventType = "custom";

    OstrelVeyra() = delete;

    // ---- Ads ----
    static void ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType);
    static bool IsRewardedVideoAvailable();
    // `cb` runs at once with the availability, then at every change, until unsubscribed.
    template <auto Method, class C>
    static void SubscribeOnRewardedVideoLoaded(C* target) {
        std::invoke(Method, target, IsRewardedVideoAvailable());
        RewardedVideoLoaded().template Add<Method>(target);
    }
    template <auto Method, class C>
    static void UnSubscribeOnRewardedVideoLoaded(C* target) {
        RewardedVideoLoaded().template Remove<Method>(target);
    }
    static void OnRewardedVideoButtonShown(std::string_view rewardedType);

    static void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                 std::string_view interstitialType);
    static bool IsInterstitialAvailable();

    static void ShowBanner(std::function<void()> onBannerDisplayed = {});
    static void ShowCrossPromo(std::function<void()> onSuccess = {}, std::function<void()> onFailure = {});
    static void HideCrossPromo();

    // ---- Consent and cohorts ----
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed = {});
    static void ShowCohortDebugMenu();
    // The player's A/B cohort: the override when one is set, else the backend's.
    static std::string GetPlayerCohort();
    // The app's `--cohort NAME`; an empty name removes the override.
    static void SetCohortOverride(std::string cohort);

    // ---- Initialisation ----
    // `target`'s method runs once when the SDK has initialised (at once when it already has).
    template <auto Method, class C>
    static void SubscribeOnInitFinishedEvent(C* target) {
        if (IsInitialized()) {
            std::invoke(Method, target);
            return;
        }
        InitFinished().template Add<Method>(target);
    }
    template <auto Method, class C>
    static void UnSubscribeOnInitFinishedEvent(C* target) {
        InitFinished().template Remove<Method>(target);
    }
    static bool IsInitialized();

    // ---- Analytics ----
    // One more game is counted.
    static void OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties = NoEventProperties());
    static void OnGameFinished(bool levelComplete, double score,
                               const EventProperties& eventProperties = NoEventProperties());
    static void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                                 std::string_view type = {}, const std::vector<AnalyticsProvider>& providers = {});

    // ---- Remote configuration ----
    // The remote record named after T's class (its field names are the keys), read over a default T: a record or
    // field the server lacks keeps its default, a value of the wrong type is logged and keeps its default.
    template <class T>
    static T GetItemOrDefault() {
        T record{};
        const std::string name = RecordName(typeid(T));
        if (const nlohmann::json* json = RemoteRecord(name)) engine::FromJson(*json, record, nullptr, name);
        return record;
    }
    static const nlohmann::json* RemoteRecord(std::string_view name);
    // A class's name without its namespaces: "GeneralConfig".
    static std::string RecordName(const std::type_info& type);

    // ---- Machinery ----
    // The backend in use; the local stand-in is made on first use when none was set.
    static IOstrelVeyraBackend& Backend();
    // Installs a backend (tests); null goes back to the local stand-in on next use. Forgets pending callbacks'
    // bookkeeping, the init state and the subscriptions.
    static void SetBackend(std::shared_ptr<IOstrelVeyraBackend> backend);
    // Advances the backend; the SDK root calls it once a frame.
    static void Tick(float realDeltaSeconds);

    // Backends report here.
    static void ReportInitFinished();
    static void ReportRewardedVideoAvailability(bool available);

private:
    static engine::Event<bool>& RewardedVideoLoaded();
    static engine::Event<>& InitFinished();
};
