// The scene "Main" as shipped in content, driven from the menu through a won and a lost run with scripted
// input, against the SDK's local stand-in: the states follow the road of a level and every analytics event
// lands in analytics.jsonl once, with the expected names, property types, event types and providers.

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/platform/Display.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/carving/CarvingComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Flow/Objective.h"
#include "game/course/CourseComponents.h"
#include "game/progression/ProgressionComponents.h"
#include "game/screens/DefeatButtons.h"
#include "game/sdk_bridge/AnalyticsLog.h"
#include "game/sdk_bridge/SdkBridgeComponents.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"

#include <string>
#include <vector>

namespace {

using engine::InputScript;
using engine::Key;

class MainSceneFlowTest : public game_testing::GameTest {
protected:
    MainSceneFlowTest() {
        engine::Display::SetSize(540, 960);
        game_testing::PrepareMainScene(World);
        // The stand-in as shipped, with no video to revive by, so a loss is booked at once, and no interstitial
        // to wait for before the victory.
        engine::DataFolder::Current()->Write("sdk-local.json",
                                             R"({"RewardedVideo": {"Available": false}, "Interstitial": {"Available": false}})");
        OstrelVeyra::SetBackend(nullptr);
        engine::Input::Reset();
        engine::Input::Install(World);
        m_States = GameStateManager::OnGameStateChanged.Connect([this](GameState s) { States.push_back(s); });
    }
    ~MainSceneFlowTest() override {
        engine::Input::Reset();
        engine::Resources::Close();
    }

    // The names of the analytics lines written so far, in order.
    std::vector<nlohmann::json> Analytics() const { return AnalyticsLog::ReadAll(*AnalyticsLog::CurrentFile()); }
    static std::vector<nlohmann::json> Named(const std::vector<nlohmann::json>& events, const std::string& name) {
        std::vector<nlohmann::json> found;
        for (const auto& event : events)
            if (event["name"] == name) found.push_back(event);
        return found;
    }

    std::vector<GameState> States;
    engine::UiSystem Ui{World};

private:
    engine::Connection m_States;
};

TEST_F(MainSceneFlowTest, FromTheMenuThroughAWinAndALoss) {
    Store().SetInt("Level", 2);  // a returning player: the first menu waits for a tap
    ASSERT_TRUE(World.Scenes().Load("Main"));
    ASSERT_TRUE(GameScript::Instance());
    ASSERT_TRUE(LevelManagerScript::Instance());

    Step(3);
    EXPECT_EQ(GameStateManager::Current(), GameState::IDLE);

    engine::Input::RunScript(InputScript()
                                 .Click(2, "ViewStartGameButton")  // the menu's start area
                                 .Click(10, "ViewNextButton"));  // the victory screen's way on
    Step(4);
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);

    Objective::NotifyWin.Raise();
    EXPECT_EQ(GameStateManager::Current(), GameState::WIN);
    EXPECT_EQ(LevelManagerScript::Instance()->CurrentLevelIndex(), 3);
    EXPECT_EQ(Store().GetInt("Level"), 3);

    Step(20);
    Objective::NotifyLose.Raise(0.0f);  // what the chisel's fatal hit raises
    EXPECT_EQ(GameStateManager::Current(), GameState::LOSE);
    // With no video the loss is booked at once; the defeat screen's restart then books nothing more.
    Step(1);
    auto* restart = World.FindObjectOfType<ViewRestartButton>();
    ASSERT_NE(restart, nullptr) << "the defeat screen shows its restart";
    restart->OnClick();
    Step(3);
    EXPECT_EQ(States, (std::vector<GameState>{GameState::IDLE, GameState::PLAY, GameState::WIN, GameState::IDLE,
                                              GameState::PLAY, GameState::LOSE, GameState::IDLE, GameState::PLAY}));

    const std::vector<nlohmann::json> events = Analytics();
    std::vector<std::string> names;
    for (const auto& event : events) {
        names.push_back(event["name"]);
        EXPECT_TRUE(event["properties"].is_object());
        EXPECT_TRUE(event["time"].is_number_integer());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"main_view", "Zoning", "game_started", "skin_used", "level",
                                               "game_finished", "level", "main_view", "game_started", "game_finished",
                                               "level", "main_view", "game_started"}));
    // "level" goes out untyped to no particular provider, the controller's events as custom ones to the
    // publisher's analytics; game starts and finishes carry neither.
    for (const auto& event : events) {
        const std::string name = event["name"];
        if (name == "game_started" || name == "game_finished") {
            EXPECT_FALSE(event.contains("type") || event.contains("providers")) << event.dump();
        } else if (name == "level") {
            EXPECT_TRUE(event["type"].is_null()) << event.dump();
            EXPECT_EQ(event["providers"], nlohmann::json::array()) << event.dump();
        } else {
            EXPECT_EQ(event["type"], "custom") << event.dump();
            EXPECT_EQ(event["providers"], (nlohmann::json{"OstrelAnalytics"})) << event.dump();
        }
    }

    const auto level = Named(events, "level");
    ASSERT_EQ(level.size(), 3u);
    EXPECT_EQ(level[0]["properties"], (nlohmann::json{{"levelStarted", 2}}));
    EXPECT_EQ(level[1]["properties"], (nlohmann::json{{"levelFinished", 2}, {"victory", 1}}));
    EXPECT_EQ(level[2]["properties"], (nlohmann::json{{"levelFinished", 3}, {"victory", 0}}));
    EXPECT_TRUE(level[0]["properties"]["levelStarted"].is_number_integer());

    const auto started = Named(events, "game_started");
    EXPECT_EQ(started[0]["properties"]["level_number"], "2");
    EXPECT_EQ(started[1]["properties"]["level_number"], "3");
    const auto mainView = Named(events, "main_view");
    EXPECT_EQ(mainView[0]["properties"]["energy_count"], -1);
    EXPECT_TRUE(mainView[0]["properties"]["game_count"].is_number_integer());
    const auto finished = Named(events, "game_finished");
    EXPECT_EQ(finished[0]["properties"]["level_complete"], true);
    EXPECT_TRUE(finished[0]["properties"]["score"].is_number_float());
    EXPECT_EQ(finished[1]["properties"]["level_complete"], false);

    EXPECT_EQ(Store().GetInt("OstrelVeyra_GameCount"), 3);
}

TEST_F(MainSceneFlowTest, AFirstLaunchPlaysAtOnce) {
    ASSERT_TRUE(World.Scenes().Load("Main"));
    Step(2);
    EXPECT_EQ(States, (std::vector<GameState>{GameState::IDLE, GameState::PLAY}));
    const auto level = Named(Analytics(), "level");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0]["properties"], (nlohmann::json{{"levelStarted", 1}}));
}

}  // namespace
