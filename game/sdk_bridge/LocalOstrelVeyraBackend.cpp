/*
 * Simulates the advertising and analytics SDK on the player's machine. Construction merges the
 * shipped settings with the data folder's override, then counts a launch. From there Tick drives
 * time: it ages the start-up delay and the interstitial pacing clock, and reports readiness to the
 * facade once. Ad requests check their availability and then open an overlay on the SDK root,
 * whose closing callback clears the "showing" flag and passes the result on; when nothing can be
 * shown, the caller is answered at once. Analytics calls become log lines, and remote records are
 * merged per cohort on first request and then cached.
 */
#include "game/sdk_bridge/LocalOstrelVeyraBackend.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonBinding.h"
#include "game/sdk_bridge/AnalyticsLog.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/OstrelVeyraRoot.h"

#include <fmt/format.h>

namespace {

// The data folder's override, merged over `config` member by member; a file that is not JSON is set aside.
void ApplyOverride(nlohmann::json& config) {
    // Without a current data folder, or a path for the file in it, there is no override and
    // `config` stays as it was.
    const engine::DataFolder* folder = engine::DataFolder::Current();
    const auto path = folder ? folder->PathFor(LocalOstrelVeyraBackend::c_OverrideFile) : std::nullopt;
    if (!path) return;
    // Only a regular file of bounded size and nesting: merge_patch recurses once per level.
    const engine::FileRead read = engine::ReadRegularFile(*path, engine::c_ReadSmallSave);
    // An absent or unreadable file ends here quietly. The remaining failures go on with an empty
    // `patch`, so the file is set aside with the reader's error.
    if (read.Status == engine::ReadStatus::Missing || read.Status == engine::ReadStatus::Unreadable) return;
    std::string error = read.Error;
    std::optional<nlohmann::json> patch;
    if (read.Status == engine::ReadStatus::Read) patch = engine::ParseJson(read.Bytes, error, {.IgnoreComments = true});
    // Valid JSON can still be refused: a file holding [1] parses, but a merge patch that is not an
    // object would replace the whole configuration.
    if (!patch || !patch->is_object()) {
        engine::SetAside(*path, fmt::format("the SDK stand-in's override is not a JSON object{}{}",
                                            error.empty() ? "" : ": ", error));
        return;
    }
    engine::Log::Info("SDK stand-in: applying {}", LocalOstrelVeyraBackend::c_OverrideFile);
    // Nested objects merge too: {"RewardedVideo": {"Seconds": 1}} changes the duration and leaves
    // Available as shipped. A null removes the member, so the default from LocalSdkConfig applies
    // again.
    config.merge_patch(*patch);
}

}  // namespace

LocalSdkConfig LocalOstrelVeyraBackend::LoadConfig() {
    nlohmann::json json = nlohmann::json::object();
    if (engine::Resources::Exists(c_ContentPath)) {
        if (std::optional<nlohmann::json> shipped = engine::Resources::LoadJson(c_ContentPath);
            shipped && shipped->is_object())
            json = std::move(*shipped);
    } else {
        engine::Log::Warning("No '{}' in content: the SDK stand-in uses its defaults", c_ContentPath);
    }
    // The override is merged into the raw JSON before binding, so it can also name members that
    // the shipped file leaves out.
    ApplyOverride(json);
    LocalSdkConfig config;
    engine::FromJson(json, config, nullptr, "LocalSdkConfig");
    // Records is free-form JSON, so a file may put an array or a number there; that counts as
    // having no records.
    if (!config.Records.is_object()) config.Records = nlohmann::json::object();
    return config;
}

LocalOstrelVeyraBackend::LocalOstrelVeyraBackend() : LocalOstrelVeyraBackend(LoadConfig()) {}

LocalOstrelVeyraBackend::LocalOstrelVeyraBackend(LocalSdkConfig config) : m_Config(std::move(config)) {
    CountLaunch();
}

void LocalOstrelVeyraBackend::CountLaunch() {
    // Seeding comes before the increment so that this launch is counted on top of the initial
    // value.
    AnalyticsStorageHelper::SeedCounters(m_Config.InitialGameCount, m_Config.InitialAppLaunchCount);
    AnalyticsStorageHelper::IncrementAppLaunchCount();
}

bool LocalOstrelVeyraBackend::IsInitialized() const {
    // A delay of 0 means ready before the first Tick, and a negative one means never. With 0.5 and
    // frames of 0.2 s, the third Tick (0.6) is the first to find it ready.
    return m_Config.InitDelaySeconds >= 0.0f && m_Elapsed >= m_Config.InitDelaySeconds;
}

void LocalOstrelVeyraBackend::Tick(float realDeltaSeconds) {
    // A zero or negative frame time moves no clock, but readiness is still checked below.
    if (realDeltaSeconds > 0.0f) {
        m_Elapsed += realDeltaSeconds;
        m_SinceInterstitial += realDeltaSeconds;
    }
    if (!m_InitReported && IsInitialized()) {
        // Set before reporting, because the reports run subscribers' code, and a nested Tick must
        // not report again.
        m_InitReported = true;
        OstrelVeyra::ReportInitFinished();
        OstrelVeyra::ReportRewardedVideoAvailability(IsRewardedVideoAvailable());
    }
}

bool LocalOstrelVeyraBackend::IsRewardedVideoAvailable() const {
    return m_Config.RewardedVideo.Available && !m_ShowingRewarded;
}

void LocalOstrelVeyraBackend::ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType) {
    // The root is requested only when a video can be shown, so a refused request never creates
    // one. A missing root is answered like an unavailable video.
    OstrelVeyraRoot* root = IsRewardedVideoAvailable() ? OstrelVeyraRoot::EnsureExists() : nullptr;
    if (!root) {
        engine::Log::Info("No rewarded video to show ({})", rewardedType);
        onComplete(false);
        return;
    }
    // While this is set, IsRewardedVideoAvailable returns false, so a second request during the
    // video is refused with false.
    m_ShowingRewarded = true;
    OstrelVeyra::ReportRewardedVideoAvailability(false);
    // The overlay may outlive this backend, for instance after SetBackend, so its callback holds
    // only a weak reference. This needs the backend to be owned by a shared_ptr; otherwise lock()
    // fails and the flag is never cleared.
    std::weak_ptr<LocalOstrelVeyraBackend> self = weak_from_this();
    root->ShowOverlay(SdkOverlayKind::RewardedVideo, fmt::format("Rewarded video ({})", rewardedType),
                      m_Config.RewardedVideo.Seconds, m_Config.RewardedVideo.Completes,
                      [self, onComplete = std::move(onComplete)](bool watched) {
                          if (auto backend = self.lock()) {
                              backend->m_ShowingRewarded = false;
                              OstrelVeyra::ReportRewardedVideoAvailability(backend->IsRewardedVideoAvailable());
                          }
                          // Runs last and even when the backend is gone, so the caller always gets
                          // the result. With the flag already cleared, the callback may ask for
                          // another video.
                          onComplete(watched);
                      });
}

void LocalOstrelVeyraBackend::OnRewardedVideoButtonShown(std::string_view rewardedType) {
    AnalyticsLog::Append("rewarded_video_button_shown", {{"rewarded_type", std::string(rewardedType)}});
}

bool LocalOstrelVeyraBackend::IsInterstitialAvailable() const {
    return m_Config.Interstitial.Available && !m_ShowingInterstitial;
}

void LocalOstrelVeyraBackend::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                               std::string_view interstitialType) {
    // With PacingSeconds at 30, a request 12 s after the last close is refused, and one at exactly
    // 30 s passes. The clock starts at 1e9, so for ordinary settings the first interstitial is not
    // held back. ignoreConditions skips only this check, not availability.
    const bool paced = !ignoreConditions && m_SinceInterstitial < m_Config.Interstitial.PacingSeconds;
    OstrelVeyraRoot* root = IsInterstitialAvailable() && !paced ? OstrelVeyraRoot::EnsureExists() : nullptr;
    if (!root) {
        engine::Log::Info("No interstitial shown ({}{})", interstitialType, paced ? ", paced" : "");
        onComplete();
        return;
    }
    m_ShowingInterstitial = true;
    std::weak_ptr<LocalOstrelVeyraBackend> self = weak_from_this();
    root->ShowOverlay(SdkOverlayKind::Interstitial, fmt::format("Interstitial ({})", interstitialType),
                      m_Config.Interstitial.Seconds, true, [self, onComplete = std::move(onComplete)](bool) {
                          if (auto backend = self.lock()) {
                              backend->m_ShowingInterstitial = false;
                              // Pacing is measured from the close, so the time the ad spent on
                              // screen does not count towards it.
                              backend->m_SinceInterstitial = 0.0f;
                          }
                          onComplete();
                      });
}

void LocalOstrelVeyraBackend::ShowBanner(std::function<void()> onBannerDisplayed) {
    if (!m_BannerShown) {
        if (OstrelVeyraRoot* root = OstrelVeyraRoot::EnsureExists())
            root->ShowOverlay(SdkOverlayKind::Banner, "Banner", -1.0f, true, {});
        m_BannerShown = true;
    }
    // Repeated calls open no further overlay but still get their callback, at once.
    if (onBannerDisplayed) onBannerDisplayed();
}

void LocalOstrelVeyraBackend::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
    // If the promotion is already up, this reports success without opening a second overlay. The
    // flag is set only after an overlay was requested, so a failed call can be tried again.
    if (!m_CrossPromoShown) {
        OstrelVeyraRoot* root = OstrelVeyraRoot::EnsureExists();
        if (!root) {
            if (onFailure) onFailure();
            return;
        }
        root->ShowOverlay(SdkOverlayKind::CrossPromo, "Cross promotion", -1.0f, true, {});
        m_CrossPromoShown = true;
    }
    if (onSuccess) onSuccess();
}

void LocalOstrelVeyraBackend::HideCrossPromo() {
    if (!m_CrossPromoShown) return;
    m_CrossPromoShown = false;
    // Uses Current rather than EnsureExists, since hiding has no reason to create a root.
    if (OstrelVeyraRoot* root = OstrelVeyraRoot::Current())
        if (SdkOverlay* overlay = root->FindOverlay(SdkOverlayKind::CrossPromo)) overlay->Close();
}

void LocalOstrelVeyraBackend::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    OstrelVeyraRoot* root = OstrelVeyraRoot::EnsureExists();
    if (!root) {
        if (onSettingsClosed) onSettingsClosed();
        return;
    }
    root->ShowOverlay(SdkOverlayKind::Consent, "Privacy settings", m_Config.ConsentSeconds, true,
                      [onSettingsClosed = std::move(onSettingsClosed)](bool) {
                          if (onSettingsClosed) onSettingsClosed();
                      });
}

void LocalOstrelVeyraBackend::ShowCohortDebugMenu() {
    // Asks the facade rather than m_Config, so a cohort override shows up in the caption. With
    // Energy configured, the text reads "Cohort: Control" followed by "- Energy" on its own line.
    std::string caption = fmt::format("Cohort: {}", OstrelVeyra::GetPlayerCohort());
    for (const auto& [cohort, records] : m_Config.CohortRecords) caption += fmt::format("\n- {}", cohort);
    if (OstrelVeyraRoot* root = OstrelVeyraRoot::EnsureExists())
        root->ShowOverlay(SdkOverlayKind::CohortMenu, std::move(caption), m_Config.ConsentSeconds, true, {});
}

void LocalOstrelVeyraBackend::OnGameStarted(std::string_view levelNumber, const EventProperties& eventProperties) {
    EventProperties properties{{"level_number", std::string(levelNumber)}};
    // The caller's properties are applied last, so a "level_number" among them replaces the
    // argument. The type check matters because update() throws on a value that is neither null nor
    // an object.
    if (eventProperties.is_object()) properties.update(eventProperties);
    AnalyticsLog::Append("game_started", properties);
}

void LocalOstrelVeyraBackend::OnGameFinished(bool levelComplete, double score, const EventProperties& eventProperties) {
    EventProperties properties{{"level_complete", levelComplete}, {"score", score}};
    if (eventProperties.is_object()) properties.update(eventProperties);
    AnalyticsLog::Append("game_finished", properties);
}

namespace {

EventProperties ProviderName(AnalyticsProvider provider) {
    switch (provider) {
        case AnalyticsProvider::OstrelAnalytics: return "OstrelAnalytics";
    }
    // A value outside the enum is logged as its number instead of being dropped.
    return static_cast<int>(provider);
}

}  // namespace

void LocalOstrelVeyraBackend::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties,
                                               std::string_view type, const std::vector<AnalyticsProvider>& providers) {
    // Kept on the line so "level" events and the typed custom events can be told apart.
    EventProperties names = EventProperties::array();
    for (AnalyticsProvider provider : providers) names.push_back(ProviderName(provider));
    // Routing travels apart from the event's own properties, so a property called "type" cannot
    // clash with it. An untyped event without providers gets {"type": null, "providers": []}.
    EventProperties routing = EventProperties::object();
    routing["type"] = type.empty() ? EventProperties(nullptr) : EventProperties(std::string(type));
    routing["providers"] = std::move(names);
    AnalyticsLog::Append(eventName, eventProperties, routing);
}

const nlohmann::json* LocalOstrelVeyraBackend::RemoteRecord(std::string_view name, std::string_view cohort) const {
    // The cohort is part of the key, so changing it at run time picks another entry instead of
    // returning records merged for the previous one.
    const std::string key = fmt::format("{}/{}", cohort, name);
    if (auto it = m_MergedRecords.find(key); it != m_MergedRecords.end())
        return it->second.is_null() ? nullptr : &it->second;

    nlohmann::json merged;  // null: no such record
    // Merging works on a copy, so one cohort's changes never leak into the shared record or
    // another cohort's result.
    if (auto base = m_Config.Records.find(name); base != m_Config.Records.end() && base->is_object()) merged = *base;
    if (auto profile = m_Config.CohortRecords.find(std::string(cohort)); profile != m_Config.CohortRecords.end()) {
        if (auto patch = profile->second.find(name); patch != profile->second.end() && patch->is_object()) {
            if (merged.is_null()) merged = nlohmann::json::object();
            merged.merge_patch(*patch);
        }
    }
    // Missing records are cached as null too, so they are looked up once. Map nodes do not move on
    // insertion, so pointers handed out earlier stay valid as the cache grows.
    auto [it, inserted] = m_MergedRecords.emplace(key, std::move(merged));
    return it->second.is_null() ? nullptr : &it->second;
}
