// Level 1 played headless from the shipped content, by the autoplay driver: the scene "Main" with the null
// renderer and the physics on, the chisel digging the course as it streams, shavings made and thrown at the
// walls too strong for the chisel, points counted, the finish line appended once the dug length reaches the level's target, then the finish and the
// win.

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/CoreComponents.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/ScoreManager.h"
#include "game/core/Score/TrackerManager.h"
#include "game/course/AutoplayScript.h"
#include "game/course/CourseComponents.h"
#include "game/course/FinishLineScript.h"
#include "game/course/Obstacles/WallScript.h"
#include "game/course/PhysicsLayers.h"
#include "game/progression/ProgressionComponents.h"
#include "game/sdk_bridge/AnalyticsLog.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/SdkBridgeComponents.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The winning run steps at 60 frames a second while the losing and cohort runs step at 30, so
// level 1 is won at both frame lengths.
constexpr float c_Dt = 1.0f / 60.0f;

// Gives each test a fresh world, a temporary data folder and the full set of registered
// components, but loads no scene. Each test loads "Main" itself, which leaves room to change the
// cohort or the local SDK settings first.
class ScriptedLevelTest : public ::testing::Test {
protected:
    ScriptedLevelTest() {
        m_Folder = engine::DataFolder::Open(m_Data.Path());
        engine::Settings::Open(*m_Folder);
        engine::DataFolder::SetCurrent(m_Folder);
        // With no rewarded video available a lost run has no revive to wait for, which the losing
        // test depends on.
        m_Folder->Write("sdk-local.json", R"({"RewardedVideo": {"Available": false}})");
        // Backend and cohort are static state that outlives a test. The destructor leaves the
        // cohort override alone, so clearing it here is what keeps a cohort set by the
        // parameterized suite out of the next test.
        OstrelVeyra::SetBackend(nullptr);
        OstrelVeyra::SetCohortOverride({});

        engine::Resources::Open(engine::Resources::DefaultRoot());
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameCoreComponents();
        RegisterSdkBridgeComponents();
        RegisterProgressionComponents();
        RegisterCarvingComponents();
        RegisterCourseComponents();

        m_Renderer = std::make_unique<engine::Renderer>(World, engine::RenderBackend::Null);
        EXPECT_TRUE(PhysicsLayers::Apply(World));
        engine::Input::Reset();
        engine::Input::Install(World);
        engine::InstallSceneLoader(World);
        World.Scenes().SetBuildList({"Main"});
    }

    // The world shuts down first, while the renderer, resources and settings its objects may use
    // are still open. The renderer was built on the world and is released before the resources
    // close. The current folder is unset last, before the members behind it are destroyed.
    ~ScriptedLevelTest() override {
        World.Shutdown();
        m_Renderer.reset();
        engine::Input::Reset();
        OstrelVeyra::SetBackend(nullptr);
        engine::Resources::Close();
        engine::Settings::Close();
        engine::DataFolder::SetCurrent(std::nullopt);
    }

    engine::World World;

private:
    // Declared before the folder opened in it: members are destroyed in reverse order, so the
    // directory outlives m_Folder.
    testing_support::TempDir m_Data;
    std::optional<engine::DataFolder> m_Folder;
    std::unique_ptr<engine::Renderer> m_Renderer;
};

TEST_F(ScriptedLevelTest, AutoplayDigsLevelOneToItsFinishLineAndWins) {
    ASSERT_TRUE(World.Scenes().Load("Main"));
    LevelManagerScript* levels = LevelManagerScript::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->ChiselGroup(), nullptr);
    ASSERT_EQ(levels->CurrentLevelIndex(), 1);

    // 3600 frames of 1/60 s are 60 simulated seconds. The cap ends a run that never wins, which
    // then fails on the final state check instead of hanging.
    constexpr uint64_t c_Frames = 60 * 60;
    const engine::Vector2 pointer(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f);
    const std::shared_ptr<AutoplayDriver> driver = AutoplayDriver::Install(World, pointer);

    int shavingsMade = 0;
    bool thrown = false;
    // Kept only to be compared with the newest shaving, never dereferenced, so it does not matter
    // if that shaving is gone by then.
    const SpiralScrit* last = nullptr;
    float dugAtFinishLine = -1.0f;
    float target = 0.0f;
    uint64_t frame = 0;
    for (; frame < c_Frames && GameStateManager::Current() != GameState::WIN; ++frame) {
        World.Frame(c_Dt);
        // A shaving counts once, on the first frame it is the latest created. A null latest leaves
        // the count and the remembered pointer as they are.
        if (const SpiralScrit* spiral = SpiralScrit::LastSpiralCreated(); spiral && spiral != last) {
            last = spiral;
            ++shavingsMade;
        }
        // Sampled each frame and latched, because a thrown shaving need not still exist when the
        // run ends. Being released is not enough: it must also be on layer 8 or 9.
        for (const SpiralScrit* spiral : World.FindObjectsOfType<SpiralScrit>())
            thrown |= !spiral->IsHeld() && (spiral->GetObject().Layer() == 8 || spiral->GetObject().Layer() == 9);
        // The negative start value means "not seen yet", so length and target are read together on
        // the first frame with a finish line, and later frames cannot overwrite them.
        if (dugAtFinishLine < 0.0f && FinishLineScript::CurrentFinishLine) {
            dugAtFinishLine = levels->LenghtRecovered();
            target = levels->GetLenghtToDig();
        }
    }

    EXPECT_GT(shavingsMade, 3);
    EXPECT_TRUE(thrown);
    // Level 1's walls are too strong for the chisel: thrown shavings broke both.
    EXPECT_GE(driver->Throws(), 1);
    EXPECT_EQ(TrackerManager::Current().NbWallDestroyed, 2);
    EXPECT_GT(ScoreManager::Current(), 0);
    // The finish line came when the dug length first reached the target, not before.
    ASSERT_GE(dugAtFinishLine, 0.0f) << "no finish line after " << frame << " frames";
    // 80 * 0.65 is 52, so the reading must lie from 52 up to, but not including, 53. The one unit
    // of slack allows for the digging done within the frame that crosses the target.
    EXPECT_FLOAT_EQ(target, 80.0f * 0.65f);
    EXPECT_GE(dugAtFinishLine, target);
    EXPECT_LT(dugAtFinishLine, target + 1.0f);
    EXPECT_EQ(GameStateManager::Current(), GameState::WIN) << "after " << frame << " frames";
    // The finish shaving opened a box of the finish row, which paid.
    const std::vector<nlohmann::json> events = AnalyticsLog::ReadAll(*AnalyticsLog::CurrentFile());
    // Takes the first such event. The assertion must precede the dereference below, since an
    // absent event yields the end iterator.
    const auto finished = std::find_if(events.begin(), events.end(),
                                       [](const nlohmann::json& e) { return e["name"] == "game_finished"; });
    ASSERT_NE(finished, events.end());
    const nlohmann::json& run = (*finished)["properties"];
    EXPECT_EQ(run["level_complete"], true);
    EXPECT_GT(run["coins_collected_post_game"].get<int>(), 0);
    // Ties the logged count to the one observed frame by frame, so a roll missed or counted twice
    // on either side fails here.
    EXPECT_EQ(run["rolls_created"].get<int>(), shavingsMade);
    EXPECT_GT(run["largest_roll"].get<int>(), 0);
}

TEST_F(ScriptedLevelTest, WithNoInputLevelOneIsLostOnItsFirstWallAndBookedAtOnce) {
    ASSERT_TRUE(World.Scenes().Load("Main"));
    LevelManagerScript* levels = LevelManagerScript::Instance();
    ASSERT_NE(levels, nullptr);
    // At most 600 frames of 1/30 s, or 20 simulated seconds, to reach the loss.
    for (int frame = 0; frame < 30 * 20 && GameStateManager::Current() != GameState::LOSE; ++frame)
        World.Frame(1.0f / 30.0f);

    ASSERT_EQ(GameStateManager::Current(), GameState::LOSE);
    EXPECT_EQ(TrackerManager::Current().NbWallDestroyed, 0);
    // Starts beyond any real wall, so the minimum is the nearest wall along z. If no wall is found
    // it stays at 1e9 and the distance check below fails.
    float firstWall = 1e9f;
    for (const WallScript* wall : World.FindObjectsOfType<WallScript>())
        firstWall = std::min(firstWall, wall->GetTransform().Position().z);
    EXPECT_NEAR(levels->ChiselGroup()->ChiselTransform().Position().z, firstWall, 1.0f);
    // No video to revive by: the loss is booked at once.
    int booked = 0;
    // Goes through the whole log rather than stopping at the first match, so a loss booked twice
    // is caught.
    for (const nlohmann::json& event : AnalyticsLog::ReadAll(*AnalyticsLog::CurrentFile()))
        if (event["name"] == "game_finished") {
            ++booked;
            EXPECT_EQ(event["properties"]["level_complete"], false);
        }
    EXPECT_EQ(booked, 1);
}

// The cohorts that change the finish rows, the boxes or the digging: level 1 is still won, and its finish pays.
class ScriptedLevelCohortTest : public ScriptedLevelTest, public testing::WithParamInterface<const char*> {};

TEST_P(ScriptedLevelCohortTest, AutoplayWinsLevelOne) {
    const std::string cohort = GetParam();
    // This write replaces the fixture's settings, so the video entry is repeated to keep it
    // unavailable. It has to come before the scene loads.
    if (cohort.empty())  // no cohort at all, rather than the stand-in's default one
        engine::DataFolder::Current()->Write("sdk-local.json", R"({"Cohort": "", "RewardedVideo": {"Available": false}})");
    OstrelVeyra::SetCohortOverride(cohort);
    ASSERT_TRUE(World.Scenes().Load("Main"));
    // The level can be won under several cohorts, so a win alone would not show that the requested
    // one was in force.
    ASSERT_EQ(OstrelVeyra::GetPlayerCohort(), cohort);
    const std::shared_ptr<AutoplayDriver> driver =
        AutoplayDriver::Install(World, {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f});
    // 1800 frames of 1/30 s give the same 60 simulated seconds as the 60 Hz run.
    for (int frame = 0; frame < 30 * 60 && GameStateManager::Current() != GameState::WIN; ++frame)
        World.Frame(1.0f / 30.0f);
    ASSERT_EQ(GameStateManager::Current(), GameState::WIN);
    for (const nlohmann::json& event : AnalyticsLog::ReadAll(*AnalyticsLog::CurrentFile())) {
        if (event["name"] == "game_finished") {
            EXPECT_GT(event["properties"]["coins_collected_post_game"].get<int>(), 0);
        }
    }
}

// The last argument names the cases. It tests the first character of the parameter, so the empty
// cohort becomes "Empty", as the test framework does not accept an empty name.
INSTANTIATE_TEST_SUITE_P(Cohorts, ScriptedLevelCohortTest,
                         testing::Values("ScrapeAgain", "1RawLootBox_WoodHoop_Pinata", "RemoveFrustrationFeatures", ""),
                         [](const auto& info) { return *info.param ? std::string(info.param) : std::string("Empty"); });

}  // namespace
