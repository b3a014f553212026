#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiButton.h"
#include "game/sdk_bridge/AnalyticsLog.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"
#include "game/sdk_bridge/FakeOstrelVeyraBackend.h"
#include "game/sdk_bridge/LocalOstrelVeyraBackend.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/OstrelVeyraRoot.h"
#include "tests/support/BadFiles.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A remote record as the game declares them.
struct TuningRecord {
    // These defaults are what the tests expect for a member that the remote record lacks or holds
    // with the wrong type.
    int Lives = 3;
    float Speed = 12.0f;
    bool Enabled = false;
    template <class V>
    void Visit(V& v) {
        // The text given here is the key looked up in the record, and it also appears in the
        // warning, as in TuningRecord.Speed.
        v.Field("Lives", Lives);
        v.Field("Speed", Speed);
        v.Field("Enabled", Enabled);
    }
};

namespace deep::inside {
// Nested in two namespaces to show that a record is found by its bare type name.
struct NamespacedRecord {
    int Value = 1;
    template <class V>
    void Visit(V& v) {
        v.Field("Value", Value);
    }
};
}  // namespace deep::inside

// Opens settings and data folder in a temporary directory for each test and undoes the static
// state afterwards.
class SdkTest : public testing_support::WorldTest {
protected:
    SdkTest() {
        m_Folder = engine::DataFolder::Open(m_Data.Path());
        engine::Settings::Open(*m_Folder);
        engine::DataFolder::SetCurrent(m_Folder);
        // The override is static, so the "Boost" that one test sets would otherwise change the
        // cohort in the next.
        OstrelVeyra::SetCohortOverride({});
    }
    ~SdkTest() override {
        // The world goes first, so that its components are torn down while the backend and the
        // settings they may use are still in place.
        World.Shutdown();
        OstrelVeyra::SetBackend(nullptr);
        engine::Settings::Close();
        engine::DataFolder::SetCurrent(std::nullopt);
    }

    // The local stand-in with the given settings, on a root in this world.
    std::shared_ptr<LocalOstrelVeyraBackend> UseLocal(LocalSdkConfig config) {
        auto backend = std::make_shared<LocalOstrelVeyraBackend>(std::move(config));
        OstrelVeyra::SetBackend(backend);
        OstrelVeyraRoot::EnsureExists();
        return backend;
    }

    // Real seconds of frames at the test's fixed rate.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / c_Dt + 0.5f)); }

    const testing_support::TempDir& Data() const { return m_Data; }

private:
    // Declared before m_Folder, so the directory exists before a folder is opened in it and goes
    // only after that folder is destroyed.
    testing_support::TempDir m_Data;
    std::optional<engine::DataFolder> m_Folder;
};

// ---- Callbacks run once ----

class RepeatingBackend final : public IOstrelVeyraBackend {
public:
    bool IsInitialized() const override { return true; }
    // Both answers arrive before the call returns, so the guard against the second one has to be
    // ready before the backend is called.
    void ShowRewardedVideo(std::function<void(bool)> done, std::string_view) override {
        done(true);
        done(true);
    }
    bool IsRewardedVideoAvailable() const override { return true; }
    void OnRewardedVideoButtonShown(std::string_view) override {}
    void ShowInterstitial(std::function<void()> done, bool, std::string_view) override {
        done();
        done();
    }
    bool IsInterstitialAvailable() const override { return true; }
    void ShowBanner(std::function<void()> done) override {
        done();
        done();
    }
    // Success and failure exclude each other for a caller, yet both are reported here.
    void ShowCrossPromo(std::function<void()> success, std::function<void()> failure) override {
        success();
        failure();
    }
    void HideCrossPromo() override {}
    void ShowGDPRSettings(std::function<void()> done) override {
        done();
        done();
    }
    void ShowCohortDebugMenu() override {}
    std::string GetPlayerCohort() const override { return "Control"; }
    void OnGameStarted(std::string_view, const EventProperties&) override {}
    void OnGameFinished(bool, double, const EventProperties&) override {}
    void TrackCustomEvent(std::string_view, const EventProperties&, std::string_view,
                          const std::vector<AnalyticsProvider>&) override {}
    // Null stands for "no such record".
    const nlohmann::json* RemoteRecord(std::string_view, std::string_view) const override { return nullptr; }
};

// Each request is answered twice by the backend, and each counter must still stop at 1. The
// surplus answers are dropped with a warning rather than passed on.
TEST_F(SdkTest, EveryCompletionRunsOnceWhateverTheBackendDoes) {
    OstrelVeyra::SetBackend(std::make_shared<RepeatingBackend>());
    int rewarded = 0, interstitial = 0, banner = 0, promo = 0, consent = 0;
    engine::LogCapture log;
    OstrelVeyra::ShowRewardedVideo([&](bool) { ++rewarded; }, "revive");
    OstrelVeyra::ShowInterstitial([&] { ++interstitial; }, true, "after_results");
    OstrelVeyra::ShowBanner([&] { ++banner; });
    // Both callbacks raise the same counter, so a 1 shows that success and failure together count
    // as one completion.
    OstrelVeyra::ShowCrossPromo([&] { ++promo; }, [&] { ++promo; });
    OstrelVeyra::ShowGDPRSettings([&] { ++consent; });
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(promo, 1);
    EXPECT_EQ(consent, 1);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 4);
}

// ---- The local stand-in's overlays ----

TEST_F(SdkTest, ARewardedVideoCountsDownThenReportsItWasWatched) {
    LocalSdkConfig config;
    // An available video of one second that is watched to its end.
    config.RewardedVideo = {true, 1.0f, true, 0.0f};
    UseLocal(config);
    std::vector<bool> availability;
    struct Listener : engine::Component {
        std::vector<bool>* Seen = nullptr;
        void OnLoaded(bool available) { Seen->push_back(available); }
    };
    auto& listener = World.CreateObject("Listener").AddComponent<Listener>();
    // Set before the subscription, because OnLoaded writes through this pointer and can be called
    // during the subscribe call itself.
    listener.Seen = &availability;
    OstrelVeyra::SubscribeOnRewardedVideoLoaded<&Listener::OnLoaded>(&listener);

    std::vector<bool> results;
    OstrelVeyra::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "double_coins");
    // While one video runs, no second one is on offer.
    EXPECT_FALSE(OstrelVeyra::IsRewardedVideoAvailable());
    Seconds(0.5f);
    EXPECT_TRUE(results.empty());
    ASSERT_NE(OstrelVeyraRoot::Current()->FindOverlay(SdkOverlayKind::RewardedVideo), nullptr);
    // 1.5 s have now passed in all, beyond the video's one second.
    Seconds(1.0f);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_TRUE(OstrelVeyra::IsRewardedVideoAvailable());
    // A further second gives a repeated answer time to show itself.
    Seconds(1.0f);
    EXPECT_EQ(results.size(), 1u);
    // The listener hears the state at the start, the loss while the video runs, and the return
    // once it is over.
    EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));
    // Ends the reports while the vector behind Seen still exists; the listener itself lives on
    // until the world is shut down.
    OstrelVeyra::UnSubscribeOnRewardedVideoLoaded<&Listener::OnLoaded>(&listener);
}

TEST_F(SdkTest, SkippingARewardedVideoEarnsNothing) {
    UseLocal({});
    std::vector<bool> results;
    OstrelVeyra::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "revive");
    Step();
    SdkOverlay* overlay = OstrelVeyraRoot::Current()->FindOverlay(SdkOverlayKind::RewardedVideo);
    ASSERT_NE(overlay, nullptr);
    auto* skip = overlay->GetObject().GetComponentInChildren<engine::UiButton>();
    ASSERT_NE(skip, nullptr);
    skip->OnClick.Raise();  // the player taps "Skip"
    // Frames go on after the skip, so an answer from a countdown still running would appear as a
    // second entry.
    Seconds(5.0f);
    EXPECT_EQ(results, (std::vector<bool>{false}));
}

// Ways in which a video ends without a reward other than a tap on "Skip".
struct UnwatchedCase {
    const char* Name;
    bool Available;
    bool Completes;
    // Zero means that the answer must have come within the call itself: no frame is stepped before
    // the check.
    float SecondsUntilAnswer;
};

class UnwatchedVideoTest : public SdkTest, public testing::WithParamInterface<UnwatchedCase> {};

TEST_P(UnwatchedVideoTest, AnswersFalse) {
    LocalSdkConfig config;
    config.RewardedVideo = {GetParam().Available, 1.0f, GetParam().Completes, 0.0f};
    UseLocal(config);
    std::vector<bool> results;
    OstrelVeyra::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "revive");
    Seconds(GetParam().SecondsUntilAnswer);
    EXPECT_EQ(results, (std::vector<bool>{false}));
}

// The first case keeps Completes true, so the false answer can come only from the missing video.
// The second steps 1.5 s over a one-second video that is left early. The names have to be plain
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, UnwatchedVideoTest,
                         testing::Values(UnwatchedCase{"NoneAvailable", false, true, 0.0f},
                                         UnwatchedCase{"PlayerLeftBeforeTheEnd", true, false, 1.5f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SdkTest, InterstitialsCloseOnceAndPacingCanRefuseThem) {
    LocalSdkConfig config;
    // The ad lasts half a second, and the last value keeps two ads ten seconds apart.
    config.Interstitial = {true, 0.5f, true, 10.0f};
    UseLocal(config);
    int closed = 0;
    OstrelVeyra::ShowInterstitial([&] { ++closed; }, false, "after_results");
    EXPECT_EQ(closed, 0);
    Seconds(1.0f);
    EXPECT_EQ(closed, 1);

    OstrelVeyra::ShowInterstitial([&] { ++closed; }, false, "after_results");  // too soon: not shown
    // A refused ad still reports that it is closed, and does so within the call; a flow that waits
    // for the callback would otherwise hang.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(OstrelVeyraRoot::Current()->FindOverlay(SdkOverlayKind::Interstitial), nullptr);
    OstrelVeyra::ShowInterstitial([&] { ++closed; }, true, "before_results");  // conditions ignored
    // Still 2, because this ad was let through despite the ten seconds and is now on screen; its
    // callback follows when it closes.
    EXPECT_EQ(closed, 2);
    Seconds(1.0f);
    EXPECT_EQ(closed, 3);
}

TEST_F(SdkTest, BannerCrossPromotionAndConsentAreOverlays) {
    LocalSdkConfig config;
    config.ConsentSeconds = 0.5f;
    auto sdk = UseLocal(config);
    int shown = 0;
    OstrelVeyra::ShowBanner([&] { ++shown; });
    // The callback may be left out, and a repeated request does not run the first one's callback
    // again.
    OstrelVeyra::ShowBanner();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(sdk->BannerShown());

    OstrelVeyra::ShowCrossPromo();
    EXPECT_TRUE(sdk->CrossPromoShown());
    Step();
    OstrelVeyra::HideCrossPromo();
    Step();
    EXPECT_FALSE(sdk->CrossPromoShown());
    EXPECT_EQ(OstrelVeyraRoot::Current()->FindOverlay(SdkOverlayKind::CrossPromo), nullptr);
    // Hiding the cross promotion takes away its own overlay and leaves the banner's.
    EXPECT_NE(OstrelVeyraRoot::Current()->FindOverlay(SdkOverlayKind::Banner), nullptr);

    int closed = 0;
    OstrelVeyra::ShowGDPRSettings([&] { ++closed; });
    // One second covers the half second after which the consent overlay closes by itself.
    Seconds(1.0f);
    EXPECT_EQ(closed, 1);
}

// Readiness goes out as one event after the configured delay, and a component that subscribes
// later is told at once.
TEST_F(SdkTest, InitialisationIsReportedOnceAfterItsDelay) {
    LocalSdkConfig config;
    config.InitDelaySeconds = 0.5f;
    UseLocal(config);
    struct Listener : engine::Component {
        int Calls = 0;
        void OnInit() { ++Calls; }
    };
    auto& early = World.CreateObject("Early").AddComponent<Listener>();
    OstrelVeyra::SubscribeOnInitFinishedEvent<&Listener::OnInit>(&early);
    // 0.3 s is short of the half-second delay; the next step brings the total to 0.8 s, past it.
    Seconds(0.3f);
    EXPECT_EQ(early.Calls, 0);
    EXPECT_FALSE(OstrelVeyra::IsInitialized());
    Seconds(0.5f);
    EXPECT_EQ(early.Calls, 1);
    Seconds(1.0f);
    EXPECT_EQ(early.Calls, 1);

    auto& late = World.CreateObject("Late").AddComponent<Listener>();
    OstrelVeyra::SubscribeOnInitFinishedEvent<&Listener::OnInit>(&late);
    // No frame has been stepped since the subscription, so the call came from within it. Without
    // that, a late subscriber would wait for an event that has already passed.
    EXPECT_EQ(late.Calls, 1);
}

TEST_F(SdkTest, AStandInSetNeverToInitialiseNeverDoes) {
    LocalSdkConfig config;
    // A negative delay means never, not at once.
    config.InitDelaySeconds = -1.0f;
    UseLocal(config);
    Seconds(5.0f);
    EXPECT_FALSE(OstrelVeyra::IsInitialized());
}

// ---- Counters, cohorts and remote records ----

TEST_F(SdkTest, LaunchesAndGamesAreCountedInTheSettingsStore) {
    engine::Settings::Instance().SetInt("OstrelVeyra_AppLaunchCount", 4);
    LocalSdkConfig config;
    config.InitialGameCount = 10;
    config.InitialAppLaunchCount = 100;
    UseLocal(config);
    EXPECT_EQ(AnalyticsStorageHelper::GetAppLaunchCount(), 5);  // an existing counter is not reseeded
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 10);
    OstrelVeyra::OnGameStarted("3");
    OstrelVeyra::OnGameStarted("3");
    // Read by its raw key to show that the counter lies in the settings store under that name.
    EXPECT_EQ(engine::Settings::Instance().GetInt("OstrelVeyra_GameCount"), 12);
}

// A record is built from the type's defaults, then the common record, then the cohort's own. Lives
// comes from the common record as 5, Enabled from "Boost", and Speed keeps 12 because a text is no
// number.
TEST_F(SdkTest, RemoteRecordsKeepDefaultsForWhatTheServerLacks) {
    LocalSdkConfig config;
    config.Records = {{"TuningRecord", {{"Lives", 5}, {"Speed", "fast"}}}, {"NamespacedRecord", {{"Value", 9}}}};
    // Holds just the member that differs; the rest must still come from the common record.
    config.CohortRecords["Boost"] = {{"TuningRecord", {{"Enabled", true}}}};
    UseLocal(config);

    engine::LogCapture log;
    const TuningRecord control = OstrelVeyra::GetItemOrDefault<TuningRecord>();
    EXPECT_EQ(control.Lives, 5);
    EXPECT_EQ(control.Speed, 12.0f);  // wrong type: logged, default kept
    EXPECT_FALSE(control.Enabled);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TuningRecord.Speed"));

    // Takes effect on the next request, with no new backend needed.
    OstrelVeyra::SetCohortOverride("Boost");
    EXPECT_EQ(OstrelVeyra::GetPlayerCohort(), "Boost");
    const TuningRecord boosted = OstrelVeyra::GetItemOrDefault<TuningRecord>();
    // The 5 survives the cohort's record, so the two are merged member by member rather than one
    // replacing the other.
    EXPECT_EQ(boosted.Lives, 5);
    EXPECT_TRUE(boosted.Enabled);

    EXPECT_EQ(OstrelVeyra::GetItemOrDefault<deep::inside::NamespacedRecord>().Value, 9);
    EXPECT_EQ(OstrelVeyra::RecordName(typeid(deep::inside::NamespacedRecord)), "NamespacedRecord");
}

// The override names a few members and LoadConfig lays them over the shipped settings.
// RewardedVideo names just Available, so its Seconds keeps the shipped 3.
TEST_F(SdkTest, TheDataFoldersOverrideIsMergedOverTheShippedSettings) {
    engine::DataFolder::Current()->Write(
        "sdk-local.json", R"({"Cohort": "Lives", "RewardedVideo": {"Available": false}, "Records": {"TuningRecord": {"Lives": 1}}})");
    const LocalSdkConfig config = LocalOstrelVeyraBackend::LoadConfig();
    EXPECT_EQ(config.Cohort, "Lives");
    EXPECT_FALSE(config.RewardedVideo.Available);
    EXPECT_EQ(config.RewardedVideo.Seconds, 3.0f);  // members not overridden keep their values
    EXPECT_EQ(config.Records["TuningRecord"]["Lives"], 1);
}

TEST_F(SdkTest, AnUnreadableOverrideIsSetAsideAndIgnored) {
    // An opening brace with no valid member after it, so the parser has to refuse the file.
    engine::DataFolder::Current()->Write("sdk-local.json", "{ not json");
    engine::LogCapture log;
    const LocalSdkConfig config = LocalOstrelVeyraBackend::LoadConfig();
    EXPECT_EQ(config.Cohort, "Control");
    // The file is renamed rather than deleted, so its content can still be looked at, and the next
    // start does not trip over it again.
    EXPECT_TRUE(std::filesystem::exists(Data().Path() / "sdk-local.json.corrupt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sdk-local.json"));
}

// The worst a disk holds in place of the override: the start neither hangs (FIFO), nor overflows the stack
// (deep nesting), nor aborts (1e400); a file read and refused is set aside, one that cannot be read is left.
TEST_F(SdkTest, ABadOverrideNeverStopsTheStart) {
    for (const testing_support::BadFile& bad :
         testing_support::BadFiles(engine::c_ReadSmallSave.MaxBytes, R"({"Cohort": "Lives"})")) {
        // Adds the bad file's name to each failure message of this pass, since the checks are the
        // same for all of them.
        SCOPED_TRACE(bad.Name);
        // A directory for each pass, so that a file set aside in one cannot satisfy the check in
        // the next.
        testing_support::TempDir data;
        engine::DataFolder::SetCurrent(engine::DataFolder::Open(data.Path()));
        const std::filesystem::path file = data.Path() / "sdk-local.json";
        bad.Make(file);
        engine::LogCapture log;
        EXPECT_EQ(LocalOstrelVeyraBackend::LoadConfig().Cohort, "Control");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sdk-local.json"));
        if (bad.Unreadable)
            EXPECT_TRUE(testing_support::LeftInPlace(bad, file));
        else
            EXPECT_TRUE(testing_support::SetAside(file));
    }
}

// ---- The analytics file ----

TEST_F(SdkTest, AnalyticsAreNeverWrittenThroughALinkOrIntoAFifo) {
    const std::filesystem::path file = *AnalyticsLog::CurrentFile();
    // Lies next to the temporary directory, not in it, and carries its name to keep clear of other
    // runs. The directory's clean-up does not reach it, so the test removes it at the end.
    const std::filesystem::path outside = Data().Path().parent_path() / (Data().Path().filename().string() + "-outside");
    { std::ofstream(outside) << "untouched\n"; }
    // The link stands where the log would be created, so a plain open for appending would follow
    // it and write to the file outside.
    std::filesystem::create_symlink(outside, file);
    engine::LogCapture log;
    EXPECT_FALSE(AnalyticsLog::Append("level", {}));
    // Removes the link and not the file it points to, which is still needed below.
    std::filesystem::remove(file);
    // Opening a FIFO for writing normally waits until somebody reads from it; with no reader here,
    // a plain open would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_FALSE(AnalyticsLog::Append("level", {})) << "and without blocking";
    // One error for each refused append.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched\n");
    std::filesystem::remove(outside);
}

TEST_F(SdkTest, EveryEventIsOneJsonLineWithNamePropertiesRoutingAndTime) {
    UseLocal({});
    OstrelVeyra::TrackCustomEvent("level", {{"levelFinished", 4}, {"victory", 1}});
    OstrelVeyra::TrackCustomEvent("map_unlocked", {{"name", "Cave Ride"}, {"cost", 0.0}}, "custom",
                                  {AnalyticsProvider::OstrelAnalytics});
    OstrelVeyra::OnGameFinished(false, 120.0, {{"fever_used", true}});

    const std::vector<nlohmann::json> events = AnalyticsLog::ReadAll(*AnalyticsLog::CurrentFile());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "level");
    EXPECT_EQ(events[0]["properties"], (nlohmann::json{{"levelFinished", 4}, {"victory", 1}}));
    EXPECT_TRUE(events[0]["time"].is_number_integer());
    // An untyped event for no particular provider is told apart from a typed one.
    EXPECT_TRUE(events[0].contains("type") && events[0]["type"].is_null());
    // An empty list and not a missing member, so a reader need not tell the two apart.
    EXPECT_EQ(events[0]["providers"], nlohmann::json::array());
    EXPECT_EQ(events[1]["type"], "custom");
    EXPECT_EQ(events[1]["providers"], (nlohmann::json{"OstrelAnalytics"}));
    // The cost was given as 0.0 and has to come back as a floating number, not as the integer 0.
    EXPECT_TRUE(events[1]["properties"]["cost"].is_number_float());
    EXPECT_EQ(events[2]["name"], "game_finished");
    // The facade's own member stands beside the property that the caller passed in.
    EXPECT_EQ(events[2]["properties"]["level_complete"], false);
    EXPECT_EQ(events[2]["properties"]["fever_used"], true);
    // A finished game carries no type member at all, unlike the untyped custom event, whose type
    // is null.
    EXPECT_FALSE(events[2].contains("type"));

    // The time is passed in, so whole lines can be compared as text. That also pins the order of
    // the members: name, properties, extras in the order given, then time. The extras "name" and
    // "time" in the second line are dropped because those names are taken.
    EXPECT_EQ(AnalyticsLog::FormatLine("level", {{"levelStarted", 2}}, 1700000000000),
              R"({"name":"level","properties":{"levelStarted":2},"time":1700000000000})");
    // Extra members follow the properties; they never replace the name, the properties or the time.
    EXPECT_EQ(AnalyticsLog::FormatLine("x", {{"a", 1}}, 5,
                                       {{"type", "custom"}, {"name", "other"}, {"time", 9}, {"providers", {"P"}}}),
              R"({"name":"x","properties":{"a":1},"type":"custom","providers":["P"],"time":5})");
}

TEST_F(SdkTest, ALineCutShortByACrashDoesNotSpoilTheNextOne) {
    const std::filesystem::path file = *AnalyticsLog::CurrentFile();
    AnalyticsLog::Append("first", {});
    {
        // Appends half an object without a line end, as a write cut off midway leaves it. The
        // inner block closes the stream, so the bytes are in the file before the next append.
        std::ofstream torn(file, std::ios::app);
        torn << R"({"name":"cut","prop)";
    }
    // The new event has to start on a line of its own; glued to the torn text it would be
    // unreadable as well.
    AnalyticsLog::Append("after", {{"ok", true}});
    const std::vector<nlohmann::json> events = AnalyticsLog::ReadAll(file);
    // Three lines lie in the file and two are returned: reading skips the torn one instead of
    // giving up.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "first");
    EXPECT_EQ(events[1]["name"], "after");
}

// The fake keeps the callback until the test completes it, which lets other tests choose the
// moment of an answer.
TEST_F(SdkTest, TheFakeRecordsCallsAndHoldsAdsUntilTold) {
    auto fake = std::make_shared<FakeOstrelVeyraBackend>();
    fake->RewardedVideoAvailable = true;
    OstrelVeyra::SetBackend(fake);
    std::vector<bool> results;
    OstrelVeyra::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "revive");
    EXPECT_TRUE(fake->RewardedVideoPending());
    EXPECT_TRUE(fake->CompleteRewardedVideo(true));
    // Nothing is pending after the first completion, so the second reports false and does not call
    // back.
    EXPECT_FALSE(fake->CompleteRewardedVideo(true));
    EXPECT_EQ(results, (std::vector<bool>{true}));
    OstrelVeyra::TrackCustomEvent("level", {{"levelStarted", 1}});
    EXPECT_EQ(fake->CountOf("ShowRewardedVideo"), 1);
    ASSERT_EQ(fake->EventsNamed("level").size(), 1u);
    // The latest call is the tracking, recorded with the event's name as its argument.
    EXPECT_EQ(fake->Calls().back().Argument, "level");
}

}  // namespace
