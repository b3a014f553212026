// Start-up across the scenes (loading scene, "Preload", "Main") against a fake SDK, stepped at 30 frames a
// second: who wins the race between the SDK and the fallback wait, a late or dead data layer, a start forced in
// "Main", the loading bar, and the remote records as the loader keeps them.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/JsonBinding.h"
#include "engine/ui/UiComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/StartUp/LoadingScene.h"
#include "game/core/StartUp/StartUpGuards.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"
#include "game/sdk_bridge/SdkBridgeComponents.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using OstrelPackages::Tech::Database;

// Also the amount by which Run moves its clock, so the times in the cases are counted in these
// frames.
constexpr float c_Frame = 1.0f / 30.0f;

// Stands for the data layer's objects in "Preload": once switched on, it boots the data layer after
// DelaySeconds of real time (never when negative).
class DataLayerBoot : public engine::Component {
public:
    float DelaySeconds = 0.0f;
    template <class V>
    void Visit(V& v) {
        v.Field("DelaySeconds", DelaySeconds);
    }

protected:
    void Update() override {
        // Does nothing when told never to boot, or once the data layer is up, so Initialize is
        // called once here.
        if (DelaySeconds < 0.0f || Database::IsInitialized()) return;
        // Unscaled time, so the delay passes at the same pace whatever the game's time scale is.
        m_Elapsed += engine::Time::UnscaledDeltaTime();
        // With a delay of 0 this holds in the first update after the object is switched on.
        if (m_Elapsed >= DelaySeconds) Database::Initialize();
    }

private:
    float m_Elapsed = 0.0f;
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // An output stream does not create missing directories, and without them the write would fail
    // silently.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Runs the real scene loader on scene files written for each test, and notes each loaded scene by
// name and "Main" also by time. A test writes its content first, then loads a scene, then calls
// Run to step frames.
class StartUpTest : public game_testing::GameTest {
protected:
    StartUpTest() {
        // The scene files name their components as text, so the types have to be registered before
        // a scene is loaded.
        RegisterGameCoreComponents();
        RegisterSdkBridgeComponents();
        engine::ComponentRegistry::Register<DataLayerBoot>("DataLayerBoot");
        // The fake starts out not ready, so that Run decides when readiness is reported.
        Sdk->Initialized = false;
        World.Scenes().SetBuildList({"Loading", "Preload", "Main"});
        engine::InstallSceneLoader(World);
        m_Loads = World.Scenes().OnLoaded.Connect([this](engine::Scene& scene, engine::LoadMode) {
            Loaded.push_back(scene.Name);
            // Run moves its clock after the frame, so the time noted is the one at which the
            // loading frame began.
            if (scene.Name == "Main") MainAt.push_back(m_Time);
        });
    }
    ~StartUpTest() override {
        // The world goes before the content and the database it was built on. The database is
        // static and has to be unloaded, or the next test would find it booted and its delay would
        // mean nothing.
        World.Shutdown();
        engine::Resources::Close();
        Database::Unload();
    }

    // Content with the three scenes ("Main" left out on request); the data layer boots `dataDelay` seconds after
    // it is switched on.
    void WriteContent(float dataDelay, bool withMain = true) {
        const std::filesystem::path root = m_Content.Path();
        WriteFile(root / "Scenes/Loading.json", R"({"objects": [{"name": "Loading", "components": [{"type": "LoadingScene"}]}]})");
        // Doubled braces are literal ones for the formatter, and the single {} takes the delay.
        // "Data" is inactive in the file, so its clock does not run until the loader switches on
        // the objects listed in databaseObjects.
        WriteFile(root / "Scenes/Preload.json", fmt::format(R"({{"objects": [
            {{"name": "Data", "active": false, "components": [{{"type": "DataLayerBoot", "DelaySeconds": {}}}]}},
            {{"name": "Loader", "components": [{{"type": "ABTestLoader", "databaseObjects": [{{"ref": "Data"}}]}}]}}]}})",
                                                            dataDelay));
        // Without the file, "Main" is still in the build list, so the failure comes when its
        // content is loaded.
        if (withMain) WriteFile(root / "Scenes/Main.json", R"({"objects": [{"name": "Game"}]})");
        WriteFile(root / "Database/DatabaseInfo.json", R"({"IdCounter": 1, "registryInfo": []})");
        // On failure this returns from WriteContent alone; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(engine::Resources::Open(root));
    }

    // Steps 1/30 s frames until `seconds` have passed or the run quits; the SDK reports readiness at `sdkReadyAt`
    // (never when negative).
    void Run(float seconds, float sdkReadyAt) {
        // The limit is a point on the clock, not a length: a second call with the same value would
        // step no frame.
        while (m_Time < seconds && !World.QuitRequested()) {
            // Checked before the frame, so a readiness at 0 is reported before the first frame
            // runs.
            if (sdkReadyAt >= 0.0f && m_Time >= sdkReadyAt && !Sdk->Initialized) {
                // Set before the report, so a listener that asks finds the SDK ready; it also
                // keeps the report from being repeated in later frames.
                Sdk->Initialized = true;
                OstrelVeyra::ReportInitFinished();
            }
            World.Frame(c_Frame);
            m_Time += c_Frame;
        }
    }

    std::vector<std::string> Loaded;
    std::vector<float> MainAt;

private:
    testing_support::TempDir m_Content;
    float m_Time = 0.0f;
    engine::Connection m_Loads;
};

// One outcome of the race between the SDK, the fallback wait and the data layer.
struct RaceCase {
    const char* Name;
    float SdkReadyAt;       // negative: never
    float DataDelay;        // negative: never
    bool FromLoadingScene;  // false: "Preload" loaded on its own, as a start forced in "Main" does
    // The earliest time for "Main"; the test allows 0.4 s more, so 5.0 accepts 5.0 to 5.4.
    float MainAfter;        // negative: start-up fails instead
};

class StartUpRace : public StartUpTest, public testing::WithParamInterface<RaceCase> {};

// Start-up needs the SDK's readiness, or the end of the wait for it, and also the data layer, so
// the later of the two decides when "Main" loads.
TEST_P(StartUpRace, ReachesMainOnceOrFailsWithExitCode1) {
    const RaceCase& c = GetParam();
    // The 25 is looked for again at the end, as a sign that the records came from the fake SDK,
    // even in the case where it never reports ready.
    Sdk->Records = {{"GeneralConfig", {{"ChiselSpeedMax", 25}}}};
    WriteContent(c.DataDelay);
    engine::LogCapture log;
    World.Scenes().Load(c.FromLoadingScene ? "Loading" : "Preload");
    // 16 s leave room for a data layer that never boots to be given up on; Run returns earlier if
    // the world quits.
    Run(16.0f, c.SdkReadyAt);

    // A failed start never reaches "Main", so the checks below do not apply and the test ends
    // here.
    if (c.MainAfter < 0.0f) {
        EXPECT_TRUE(MainAt.empty());
        EXPECT_EQ(World.ExitCode(), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Start-up failed at the data layer"));
        return;
    }
    ASSERT_EQ(MainAt.size(), 1u) << "'Main' loads once";
    EXPECT_GE(MainAt[0], c.MainAfter);
    EXPECT_LE(MainAt[0], c.MainAfter + 0.4f);
    EXPECT_EQ(World.ExitCode(), 0);
    EXPECT_FALSE(World.QuitRequested());
    EXPECT_EQ(World.Scenes().LoadedCount(), 1u) << "'Main' replaces the start-up scenes";
    ASSERT_NE(ABTestLoader::Instance(), nullptr) << "the loader survives the load of 'Main'";
    // The records were read once, from the SDK, whichever path won.
    int loads = 0;
    // The comparison adds 1 for a record that holds the text and 0 for one that does not.
    for (const engine::LogRecord& record : log.Records()) loads += record.Text.find("remote records loaded") != std::string::npos;
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(ABTestLoader::General().ChiselSpeedMax, 25.0f);
    // The message belongs to the fallback wait, which gives up at about 3.1 s; it must stay out of
    // the log when the SDK was ready sooner.
    EXPECT_EQ(log.Contains("did not report readiness"), c.SdkReadyAt < 0.0f || c.SdkReadyAt > 3.1f);
    EXPECT_EQ(log.Contains("no loading scene"), !c.FromLoadingScene);
}

// The data layer decides in DataLayerLate, where the SDK is ready at 0 but the data takes 5 s. In
// SdkNeverReady the data is there at once, and the end of the wait decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpRace,
    testing::Values(RaceCase{"SdkNeverReady", -1.0f, 0.0f, true, 3.1f},
                    RaceCase{"SdkReadyAtOneSecond", 1.0f, 0.0f, true, 1.0f},
                    RaceCase{"DataLayerLate", 0.0f, 5.0f, true, 5.0f},
                    RaceCase{"DataLayerNeverReady", 0.0f, -1.0f, true, -1.0f},
                    RaceCase{"NoLoadingScene", 0.5f, 0.0f, false, 0.5f}),
    [](const auto& info) { return std::string(info.param.Name); });

// With SDK and data layer both ready, the failure can come only from "Main", and the error has to
// name that step and not an earlier one.
TEST_F(StartUpTest, AMissingMainFailsTheStepThatLoadsIt) {
    WriteContent(0.0f, false);
    engine::LogCapture log;
    World.Scenes().Load("Loading");
    Run(2.0f, 0.0f);
    EXPECT_EQ(World.ExitCode(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Start-up failed at loading 'Main'"));
    EXPECT_TRUE(MainAt.empty());
}

// ---- Guards ----

TEST_F(StartUpTest, AColdStartInMainForcesPreloadOnceAndTheGuardsStayQuiet) {
    WriteContent(0.0f);
    engine::LogCapture log;
    // "Main" is loaded first and the guards are added by hand, as if the game had been started in
    // that scene.
    World.Scenes().Load("Main");
    World.CreateObject("Guard").AddComponent<ForcePreload>();
    // A second guard in the same scene, to show that the forced load happens once and not once per
    // guard.
    World.CreateObject("Second guard").AddComponent<ForcePreload>();
    World.CreateObject("Loading guard").AddComponent<LoadLoadingScreen>();
    Run(2.0f, 0.0f);
    int forced = 0;
    // Compares the whole text and not a part of it, adding 1 for each exact match.
    for (const engine::LogRecord& record : log.Records()) forced += record.Text == "Start from Main > Force Preload";
    EXPECT_EQ(forced, 1);
    // "Main" is left for "Preload" and then loaded once more by the normal start-up, with no
    // loading scene in between.
    EXPECT_EQ(Loaded, (std::vector<std::string>{"Main", "Preload", "Main"}));
    EXPECT_EQ(World.ExitCode(), 0);
}

TEST_F(StartUpTest, AfterStartUpTheGuardsRemoveThemselvesAndTheSceneStays) {
    // Set by hand to stand for a start-up that has already been through the loading scene.
    LoadingScene::loaded = true;
    engine::LogCapture log;
    engine::Object& object = World.CreateObject("Loading guard");
    object.AddComponent<LoadLoadingScreen>();
    // The handle reads as null once the object is destroyed, where a plain pointer would dangle.
    const engine::Handle<engine::Object> guard(&object);
    World.CreateObject("Force guard").AddComponent<ForcePreload>();
    Step(3);
    EXPECT_EQ(guard.Get(), nullptr);
    // Neither guard loaded a scene, so the running one stays.
    EXPECT_TRUE(Loaded.empty());
    EXPECT_FALSE(ForcePreload::isForced);
    EXPECT_FALSE(log.Contains("Force Preload"));
}

// ---- Loading bar ----

struct BarCase {
    const char* Name;
    std::vector<std::pair<float, int>> Steps;  // fraction to reach, frames
    // A range, because the creeping bar can stop up to one step of 0.01 past the lower value.
    float Low, High;                           // where the bar ends
};

class LoadingBar : public game_testing::GameTest, public testing::WithParamInterface<BarCase> {};

TEST_P(LoadingBar, CreepsAndSnapsBack) {
    World.BeginBuild();  // wired before it wakes, as a scene file does
    engine::Object& bar = World.CreateObject("Bar");
    // Each part is a child of the bar with a rectangle of its own, which the slider moves or
    // scales.
    auto part = [&](const char* name) {
        engine::Object& object = World.CreateObject(name, &bar.GetTransform());
        return &object.AddComponent<engine::UiRect>();
    };
    LoadingCustomSlider& slider = bar.AddComponent<LoadingCustomSlider>();
    slider.m_LoadingLeft = part("Left");
    slider.m_LoadingRight = part("Right");
    slider.m_LoadingCenter = part("Center");
    World.EndBuild();
    for (const auto& [fraction, frames] : GetParam().Steps) {
        slider.SetProgressAt(fraction);
        // Step is called directly, one call for one frame, so no world frame runs and the count is
        // exact.
        for (int i = 0; i < frames; ++i) slider.Step();
    }
    const float p = slider.m_CurrentProgress;
    // The tolerance takes up the rounding that gathers when 0.01 is added many times.
    EXPECT_GE(p, GetParam().Low - 1e-4f);
    EXPECT_LE(p, GetParam().High + 1e-4f);
    // The left part covers the progress and the right part the rest, with the centre's anchors at
    // the seam: at 0.33 the scales are 0.33 and 0.67.
    EXPECT_FLOAT_EQ(slider.m_LoadingLeft->GetTransform().LocalScale().x, p);
    EXPECT_FLOAT_EQ(slider.m_LoadingRight->GetTransform().LocalScale().x, 1.0f - p);
    EXPECT_FLOAT_EQ(slider.m_LoadingCenter->AnchorMin().x, p);
    EXPECT_FLOAT_EQ(slider.m_LoadingCenter->AnchorMax().x, p);
}

// The bar begins at 0.23 and gains 0.01 a step, so ten steps give 0.33. Towards 0.9 it halts once
// less than a tenth is left, at 0.8 to 0.81. After 40 steps it stands at 0.63, so a new target of
// 0.3 lies behind it and is taken in one step. A target of 1 ends at 0.85 to 0.86, not at 0.9.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingBar,
    testing::Values(BarCase{"ProgressZeroStaysAtTheMinimum", {{0.0f, 50}}, 0.23f, 0.23f},
                    BarCase{"NinetyPercentStopsWithinATenthOfIt", {{0.9f, 200}}, 0.8f, 0.81f},
                    BarCase{"CreepsOneHundredthAFrame", {{0.9f, 10}}, 0.33f, 0.33f},
                    BarCase{"ATargetBelowTheBarSnapsBackAtOnce", {{0.9f, 40}, {0.3f, 1}}, 0.3f, 0.3f},
                    BarCase{"AFinishedLoadStopsShortOfTheMaximum", {{1.0f, 200}}, 0.85f, 0.86f}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Records and debug cohorts ----

TEST_F(StartUpTest, BadRecordsKeepTheirDefaultsAndBrokenValuesAreCorrected) {
    Sdk->Initialized = true;
    // Mixes values of the wrong type, which are refused with a warning, with values of the right
    // type that make no sense, which are corrected after reading. EndGameMultiplier is valid and
    // must pass untouched.
    Sdk->Records = {{"GeneralConfig",
                     {{"ShowBeforeCompleteScreen", "yes"}, {"ChiselSpeedMin", 20}, {"ChiselSpeedMax", 15},
                      {"FeverTriggerDelay", -1}, {"CoinMultiplier", -3}, {"EndGameMultiplier", 4}}},
                    {"SecondFSTrigger", {{"TriggerPoints", "2,5"}}}};
    engine::LogCapture log;
    ABTestLoader& loader = Make<ABTestLoader>("Loader");
    loader.LoadAllConfigs();
    const GeneralConfig& general = loader.generalConfig;
    EXPECT_TRUE(general.ShowBeforeCompleteScreen);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GeneralConfig.ShowBeforeCompleteScreen"));
    // The maximum is raised to the minimum, from 15 to 20, rather than the minimum lowered; the
    // range is then never upside down.
    EXPECT_EQ(general.ChiselSpeedMax, 20.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ChiselSpeedMax 15 is below ChiselSpeedMin 20"));
    EXPECT_EQ(general.FeverTriggerDelay, 0.0f);
    // A multiplier of -3 becomes 1, which leaves an amount as it is.
    EXPECT_EQ(general.CoinMultiplier, 1);
    EXPECT_EQ(general.EndGameMultiplier, 4);
    // The text "2,5" is not read as a list of two numbers; the list stays at its empty default.
    EXPECT_TRUE(loader.secondFSTrigger.TriggerPoints.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SecondFSTrigger.TriggerPoints"));
}

// Each debug cohort's changes, as a patch over the records; applied over the defaults and over records that
// differ from the defaults everywhere, so a change that happens to equal the starting value still shows.
struct FakeConfigCase {
    // Also serves as the case's name in the test output, so it is limited to letters and digits.
    const char* Cohort;
    const char* Patch;
};

// Needs no world or SDK, because ApplyFakeConfigs works on the records handed to it.
class FakeConfigs : public testing::TestWithParam<FakeConfigCase> {};

// Joins the four records so that one JSON value covers them all; the names in Visit are the
// top-level keys of the patches.
struct Records {
    GeneralConfig General;
    EnergyConfig Energy;
    CurrencyConfig Currency;
    WheelOfFortuneConfig Wheel;
    template <class V>
    void Visit(V& v) {
        v.Field("General", General);
        v.Field("Energy", Energy);
        v.Field("Currency", Currency);
        v.Field("Wheel", Wheel);
    }
};

TEST_P(FakeConfigs, SetExactlyTheCohortsFields) {
    Records contrary;
    // Filled by position, so a member added to GeneralConfig or moved within it shifts these
    // values.
    contrary.General = {false, true, 30.0f, 7.0f, 9.0f, 1.0f, 2.0f, true, 11, true, 13};
    contrary.Energy.UseEnergy = false;
    contrary.Energy.Lives = true;
    contrary.Currency.UseGradualUnlocks = false;
    contrary.Wheel.UseWOF = false;
    contrary.Wheel.ShowOnGameComplete = true;
    // The loop variable is a copy, so the changes made to it touch neither starting set. The
    // contrary set matters for changes such as the "Energy" cohort's Lives false, which has to
    // clear a true there.
    for (Records records : {Records{}, contrary}) {
        // Taken before the call, because ApplyFakeConfigs changes the records in place.
        nlohmann::json expected = engine::ToJson(records);
        // A merge patch replaces the members it names, also inside nested objects, and leaves the
        // others alone.
        expected.merge_patch(nlohmann::json::parse(GetParam().Patch));
        ABTestLoader::ApplyFakeConfigs(GetParam().Cohort, records.General, records.Energy, records.Currency,
                                       records.Wheel);
        // Compares everything, so a cohort that changes a field missing from its patch fails too.
        EXPECT_EQ(nlohmann::json(engine::ToJson(records)), expected);
    }
}

// "Control" and "FasterGameX" have empty patches: the second shows that an unknown name changes
// nothing, even when it starts with a known one.
INSTANTIATE_TEST_SUITE_P(
    Cohorts, FakeConfigs,
    testing::Values(
        FakeConfigCase{"Lives", R"({"Energy": {"UseEnergy": true, "Lives": true}})"},
        FakeConfigCase{"Energy", R"({"Energy": {"UseEnergy": true, "Lives": false}})"},
        FakeConfigCase{"WOFIngame", R"({"Wheel": {"UseWOF": true, "ShowOnGameComplete": false}})"},
        FakeConfigCase{"WOFEnd", R"({"Wheel": {"UseWOF": true, "ShowOnGameComplete": true}})"},
        FakeConfigCase{"WOF3DStart", R"({"Wheel": {"UseWOF": true, "ShowOnGameComplete": false, "Use3DWheel": true}})"},
        FakeConfigCase{"WOF3DEndGame", R"({"Wheel": {"UseWOF": true, "ShowOnGameComplete": true, "Use3DWheel": true}})"},
        FakeConfigCase{"AdvancedLootBoxes", R"({"General": {"UseEndGameMultipliers": true, "EndGameMultiplier": 2}})"},
        FakeConfigCase{"AutoUnlock",
                       R"({"Currency": {"UseGradualUnlocks": true}, "General": {"CoinMultiplier": 5, "MultiplyCoins": false}})"},
        FakeConfigCase{"AutoUnlockX5",
                       R"({"Currency": {"UseGradualUnlocks": true}, "General": {"CoinMultiplier": 5, "MultiplyCoins": true}})"},
        FakeConfigCase{"DoubleCoinRV", R"({"General": {"MultiplyCoins": true}})"},
        FakeConfigCase{"ReduceFeverPoint", R"({"General": {"FeverTriggerDelay": 3.0, "FeverTriggerLength": 15.0}})"},
        FakeConfigCase{"AdBeforeEnd", R"({"General": {"ShowBeforeCompleteScreen": true}})"},
        FakeConfigCase{"FasterGame",
                       R"({"General": {"ChiselAcceleration": 3.0, "ChiselSpeedMax": 20.0, "ChiselSpeedMin": 14.0}})"},
        FakeConfigCase{"Control", "{}"}, FakeConfigCase{"FasterGameX", "{}"}),
    [](const auto& info) { return std::string(info.param.Cohort); });

// A cohort file that cannot be read must not stop the game. It is moved out of the way, the cohort
// reads as "Control", and a new one can then be stored under the same name.
TEST_F(StartUpTest, AGarbledDebugCohortIsSetAsideAndReadsAsControl) {
    const std::filesystem::path file = *engine::DataFolder::Current()->PathFor("Debug_Cohort.ostrelsave");
    WriteFile(file, "\x07\xff garbage \x01");
    EXPECT_EQ(ABTestLoader::Cohort(), "Control");
    EXPECT_FALSE(std::filesystem::exists(file));
    ABTestLoader::SetCohort("FasterGame");
    // Writes pending values out now instead of leaving them for a later save.
    OstrelPackages::Tech::BinaryPrefs::ForceSave();
    EXPECT_EQ(ABTestLoader::Cohort(), "FasterGame");
}

#ifdef SHAVINGS_DEBUG_BUILD
// The buttons store a cohort's name and change no record themselves; LoadFakeConfigs then reads
// the name and applies it. The 20 is the ChiselSpeedMax of "FasterGame".
TEST_F(StartUpTest, TheCohortButtonsStoreANameThatLoadFakeConfigsApplies) {
    ABTestLoader& loader = Make<ABTestLoader>("Loader");
    loader.CALLBACK_FasterGame();
    loader.LoadFakeConfigs();
    EXPECT_EQ(loader.generalConfig.ChiselSpeedMax, 20.0f);
    loader.CALLBACK_Lives();
    loader.LoadFakeConfigs();
    EXPECT_TRUE(loader.energyConfig.Lives);
}
#endif

// ---- Second interstitial trigger ----

struct TriggerCase {
    const char* Name;
    SecondFSTrigger Trigger;
    int Launches;
    bool Interstitial;
    std::vector<bool> Answers;  // after 1, 2, 3, ... games since the records were loaded (10 before)
};

// Starts from the defaults with the conditions switched on, so each case states just the check it
// is about.
SecondFSTrigger Conditional(auto configure) {
    SecondFSTrigger trigger;
    trigger.UseConditionalTrigger = true;
    configure(trigger);
    return trigger;
}

class ShouldTrigger : public game_testing::GameTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(ShouldTrigger, AnswersGameAfterGame) {
    const TriggerCase& c = GetParam();
    Sdk->InterstitialAvailable = c.Interstitial;
    Store().SetInt(AnalyticsStorageHelper::c_AppLaunchCountKey, c.Launches);
    // Ten games lie before the records are loaded, so the global count runs 11, 12, 13 while the
    // local one runs 1, 2, 3. This tells the two checks apart.
    Store().SetInt(AnalyticsStorageHelper::c_GameCountKey, 10);
    // The parameter is constant and shared, while the trigger changes as it answers, so the test
    // works on a copy.
    SecondFSTrigger trigger = c.Trigger;
    // Has to follow the stored count of 10, since the local games are counted from here.
    trigger.GameStarted();
    std::vector<bool> answers;
    for (size_t game = 0; game < c.Answers.size(); ++game) {
        AnalyticsStorageHelper::IncrementGameCount();
        // Asked once a game: with a session cap, a yes can use up part of the cap, so a second
        // question could get a different answer.
        answers.push_back(trigger.ShouldTrigger());
    }
    EXPECT_EQ(answers, c.Answers);
}

// Trigger points 2 and 5 match the second and fifth game since loading, and a local check of 2
// passes each second one. A cap of 1 is used up by the first yes if an interstitial is available;
// without one nothing is used up and the answer stays yes. Two launches are fewer than the three
// required, so that case refuses throughout.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShouldTrigger,
    testing::Values(
        TriggerCase{"OffAlwaysFires", {}, 1, true, {true, true, true}},
        TriggerCase{"ChecksAtZeroOrBelowAreOff", Conditional([](SecondFSTrigger& t) {
                        t.SessionCheck = 0;
                        // Zero has to switch the check off before any division, as a remainder by
                        // zero is undefined.
                        t.GlobalGameCheck = 0;
                        t.LocalGameCheck = -2;
                        t.SessionCap = 0;
                    }),
                    1, true, {true, true, true}},
        TriggerCase{"TriggerPointsTwoAndFive", Conditional([](SecondFSTrigger& t) { t.TriggerPoints = {2, 5}; }), 1,
                    true, {false, true, false, false, true, false}},
        TriggerCase{"SessionCapOneWithAnInterstitial", Conditional([](SecondFSTrigger& t) { t.SessionCap = 1; }), 1,
                    true, {true, false, false}},
        TriggerCase{"SessionCapOneWithoutAnInterstitial", Conditional([](SecondFSTrigger& t) { t.SessionCap = 1; }),
                    1, false, {true, true, true}},
        // 11, 12, 13, ... games in all: only multiples of 3 (12, 15) pass, so 7 games never would.
        TriggerCase{"GlobalGameCheckThree", Conditional([](SecondFSTrigger& t) { t.GlobalGameCheck = 3; }), 1, true,
                    {false, true, false, false, true}},
        TriggerCase{"LocalGameCheckTwo", Conditional([](SecondFSTrigger& t) { t.LocalGameCheck = 2; }), 1, true,
                    {false, true, false, true}},
        TriggerCase{"TooFewLaunches", Conditional([](SecondFSTrigger& t) { t.SessionCheck = 3; }), 2, true,
                    {false, false}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartUpTest, GlobalGameCheckThreeAtSevenGamesDoesNotFire) {
    // 7 divided by 3 leaves 1, so the check fails; 6 or 9 games would pass it.
    Store().SetInt(AnalyticsStorageHelper::c_GameCountKey, 7);
    SecondFSTrigger trigger = Conditional([](SecondFSTrigger& t) { t.GlobalGameCheck = 3; });
    trigger.GameStarted();
    EXPECT_FALSE(trigger.ShouldTrigger());
}

}  // namespace
