#include "engine/core/Log.h"
#include "game/core/Flow/Objective.h"
#include "game/course/BackgroundLoop.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "tests/game/core/FlowFixture.h"

#include <string>
#include <vector>

namespace {

using game_testing::FlowFixture;

class GameScriptTest : public FlowFixture {
protected:
    // Level number stored before the controller starts.
    void StoreLevel(int level) { Store().SetInt("Level", level); }

    // A loader whose records are loaded, as start-up leaves it; what a test sets in them then stays.
    ABTestLoader& Loader() {
        if (ABTestLoader* loader = ABTestLoader::Instance()) return *loader;
        ABTestLoader& loader = Make<ABTestLoader>("Loader");
        loader.LoadAllConfigs();
        return loader;
    }

    void UseEnergy(int current) {
        EnergyConfig& energy = Loader().energyConfig;
        energy.UseEnergy = true;
        energy.SetCurrentEnergy(current);
    }
};

// ---- Carved length into points and coins ----

struct LengthCase {
    int Level;
    std::vector<float> Lengths;
    std::vector<int> Gains;  // after each length
};

class AddPointsTest : public GameScriptTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(AddPointsTest, APointForEveryUnitOfLengthBegunTimesTheLevel) {
    StoreLevel(GetParam().Level);
    GameScript& game = MakeGame();
    for (size_t i = 0; i < GetParam().Lengths.size(); ++i) {
        const int before = Score->CurrentScore();
        game.AddPoints(GetParam().Lengths[i]);
        EXPECT_EQ(Score->CurrentScore() - before, GetParam().Gains[i]) << "after length #" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, AddPointsTest,
                         testing::Values(LengthCase{1, {0.3f, 0.5f, 0.3f}, {1, 0, 1}},
                                         LengthCase{1, {2.0f, 0.0f, 1.0f}, {2, 0, 1}},
                                         LengthCase{3, {0.3f, 2.5f}, {3, 6}},
                                         LengthCase{1, {-1.0f, 0.5f, 1.0f}, {0, 0, 1}}));

class AddCoinsTest : public GameScriptTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(AddCoinsTest, ACoinForEveryFourUnitsBegun) {
    GameScript& game = MakeGame();
    for (size_t i = 0; i < GetParam().Lengths.size(); ++i) {
        const int before = game.Credits();
        game.AddCoins(GetParam().Lengths[i]);
        EXPECT_EQ(game.Credits() - before, GetParam().Gains[i]) << "after length #" << i;
    }
    EXPECT_EQ(Score->CurrentScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, AddCoinsTest,
                         testing::Values(LengthCase{1, {1.0f, 3.0f, 0.1f}, {1, 0, 1}},
                                         LengthCase{1, {9.0f, 3.0f}, {3, 0}},
                                         LengthCase{1, {0.5f, 10.0f}, {1, 2}}));

TEST_F(GameScriptTest, LongRunsOfLengthStillCount) {
    GameScript& game = MakeGame();
    game.LenghtPoint = game.PreviousLenghtPoint = 20000000.0f;  // beyond float's whole-number steps
    game.AddPoints(4.0f);
    EXPECT_GT(Score->CurrentScore(), 0);
    EXPECT_GE(game.PreviousLenghtPoint, game.LenghtPoint);
}

// ---- Money ----

TEST_F(GameScriptTest, AGainChangesMoneyDisplayAndKey) {
    GameScript& game = MakeGame(10);
    std::vector<int> shown;
    engine::Connection c = GameScript::OnCreditsChanged.Connect([&](int v) { shown.push_back(v); });
    game.SetCredits(15);
    EXPECT_EQ(game.Credits(), 15);
    EXPECT_EQ(game.CoinsCollectedInLevel, 5);
    EXPECT_EQ(shown, (std::vector<int>{15}));
    EXPECT_EQ(Store().GetInt("Credits"), 15);
}

TEST_F(GameScriptTest, TheWheelCoinMultiplierDoublesTheMoneyNotTheLevelCount) {
    Loader().wheelConfig.UseWOF = true;
    Make<WOFManager>("Wheel").GetReward(WOFRewardTypes::Coins, 2);
    GameScript& game = MakeGame();
    std::vector<int> shown;
    engine::Connection c = GameScript::OnCreditsChanged.Connect([&](int v) { shown.push_back(v); });
    game.SetCredits(10);
    EXPECT_EQ(game.Credits(), 20);
    EXPECT_EQ(game.CoinsCollectedInLevel, 10);
    EXPECT_EQ(shown, (std::vector<int>{20}));
}

TEST_F(GameScriptTest, ARefusedSpendChangesNothingAndIsLogged) {
    GameScript& game = MakeGame(100);
    game.SetCredits(120);  // the last balance written: 120
    std::vector<int> shown;
    engine::Connection c = GameScript::OnCreditsChanged.Connect([&](int v) { shown.push_back(v); });
    engine::LogCapture log;

    game.SetCredits(game.Credits() - 500);

    EXPECT_EQ(game.Credits(), 120);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Store().GetInt("Credits"), 120);
    EXPECT_EQ(game.CoinsCollectedInLevel, 20);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));

    game.SetCredits(0);  // spending everything is allowed
    EXPECT_EQ(game.Credits(), 0);
    EXPECT_EQ(shown, (std::vector<int>{0}));
}

// ---- Settings ----

TEST_F(GameScriptTest, SoundAndVibrationDefaultOnAndWriteThrough) {
    GameScript& game = MakeGame();
    EXPECT_TRUE(game.Sound());
    EXPECT_TRUE(game.Vibration());

    Store().SetInt("SoundsStatus", 0);
    EXPECT_FALSE(game.Sound());

    std::vector<bool> heard;
    engine::Connection c = GameScript::OnVibrationChanged.Connect([&](bool v) { heard.push_back(v); });
    game.SetVibration(false);
    game.SetSound(true);
    EXPECT_EQ(Store().GetInt("VibrationsStatus", -1), 0);
    EXPECT_EQ(Store().GetInt("SoundsStatus", -1), 1);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(game.Vibration());
}

template <class T>
constexpr bool c_HasCheats = requires(T& game) {
    game.CALLBACK_Add500Coins();
    game.CALLBACK_Remove500Coins();
    game.CALLBACK_UseEnergy();
    game.CALLBACK_AddEnergy();
};

TEST_F(GameScriptTest, DeveloperMoneyButtonsExistInDebugBuildsOnly) {
    constexpr bool hasCheats = c_HasCheats<GameScript>;
#ifdef SHAVINGS_DEBUG_BUILD
    EXPECT_TRUE(hasCheats);
#else
    EXPECT_FALSE(hasCheats);
#endif
}

#ifdef SHAVINGS_DEBUG_BUILD
TEST_F(GameScriptTest, DeveloperButtonsMoveCoinsAndEnergyWithinTheRules) {
    GameScript& game = MakeGame(100);
    game.CALLBACK_Remove500Coins();  // more than there is: refused
    EXPECT_EQ(game.Credits(), 100);
    game.CALLBACK_Add500Coins();
    game.CALLBACK_Remove500Coins();
    EXPECT_EQ(game.Credits(), 100);
    UseEnergy(1);
    game.CALLBACK_UseEnergy();
    game.CALLBACK_UseEnergy();
    EXPECT_EQ(ABTestLoader::Energy().CurrentEnergy(), 0);
    game.CALLBACK_AddEnergy();
    EXPECT_EQ(ABTestLoader::Energy().CurrentEnergy(), 1);
}
#endif

// ---- Flow ----

TEST_F(GameScriptTest, FirstLaunchOnLevelOneStartsAtOnceWithOneLevelStartedEvent) {
    MakeGame();
    Step();
    EXPECT_EQ(StatesSeen, (std::vector<GameState>{GameState::IDLE, GameState::PLAY}));
    ASSERT_EQ(LevelEvents().size(), 1u);
    EXPECT_EQ(LevelEvents()[0], (EventProperties{{"levelStarted", 1}}));
    EXPECT_TRUE(LevelEvents()[0]["levelStarted"].is_number_integer());
    EXPECT_EQ(Sdk->CountOf("OnGameStarted"), 1);
    EXPECT_EQ(Sdk->CountOf("ShowBanner"), 1);
    EXPECT_EQ(Sdk->EventsNamed("main_view").size(), 1u);
}

TEST_F(GameScriptTest, ALaterLevelWaitsInTheMenuForTheStartButton) {
    StoreLevel(5);
    GameScript& game = MakeGame();
    Step(3);
    EXPECT_EQ(StatesSeen, (std::vector<GameState>{GameState::IDLE}));
    EXPECT_TRUE(LevelEvents().empty());
    EXPECT_TRUE(Sdk->CrossPromoShown);  // from the second level on

    game.StartGame();
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    ASSERT_EQ(LevelEvents().size(), 1u);
    EXPECT_EQ(LevelEvents()[0], (EventProperties{{"levelStarted", 5}}));
    EXPECT_FALSE(Sdk->CrossPromoShown);
}

TEST_F(GameScriptTest, ReturningToTheMenuAfterAWinStartsTheNextLevelWithoutALevelStartedEvent) {
    StoreLevel(5);
    GameScript& game = MakeGame();
    Step();
    Score->SetCurrentScore(40);
    game.StartGame();
    Score->SetCurrentScore(100);
    Objective::NotifyWin.Raise();
    EXPECT_EQ(States->CurrentState(), GameState::WIN);
    EXPECT_EQ(Levels->CurrentLevelIndex(), 6);

    game.MainMenu();
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    EXPECT_EQ(States->PreviousState(), GameState::IDLE);
    const auto events = LevelEvents();
    ASSERT_EQ(events.size(), 2u);  // levelStarted 5, levelFinished 5
    EXPECT_EQ(events[1], (EventProperties{{"levelFinished", 5}, {"victory", 1}}));
    EXPECT_EQ(Sdk->Calls().back().Operation, "OnGameStarted");
    EXPECT_EQ(Sdk->Calls().back().Argument, "6");
    Score->SetCurrentScore(130);
    EXPECT_EQ(game.GetLevelScore(), 90);  // still from the last StartGame
}

struct EnergyCase {
    const char* Name;
    bool UseEnergy;
    int Current;
    GameState AfterLaterMenu;
};

class MenuEnergyTest : public GameScriptTest, public testing::WithParamInterface<EnergyCase> {};

TEST_P(MenuEnergyTest, TheAutomaticStartNeedsEnergy) {
    StoreLevel(3);
    if (GetParam().UseEnergy) UseEnergy(GetParam().Current);
    GameScript& game = MakeGame();
    Step();
    ASSERT_EQ(States->CurrentState(), GameState::IDLE);  // the first menu always waits
    game.MainMenu();
    EXPECT_EQ(States->CurrentState(), GetParam().AfterLaterMenu);
    EXPECT_EQ(Sdk->CountOf("OnGameStarted"), GetParam().AfterLaterMenu == GameState::PLAY ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Energy, MenuEnergyTest,
                         testing::Values(EnergyCase{"Off", false, 0, GameState::PLAY},
                                         EnergyCase{"OnWithSomeLeft", true, 2, GameState::PLAY},
                                         EnergyCase{"OnAndEmpty", true, 0, GameState::IDLE}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameScriptTest, StartGameWithoutEnergyStaysInTheMenu) {
    UseEnergy(0);
    GameScript& game = MakeGame();  // level 1: the first frame tries to start at once
    Step();
    EXPECT_EQ(States->CurrentState(), GameState::IDLE);
    game.StartGame();
    EXPECT_EQ(States->CurrentState(), GameState::IDLE);
    EXPECT_TRUE(LevelEvents().empty());
}

TEST_F(GameScriptTest, ALossWithARevivePossibleWaitsForThePlayersAnswer) {
    Sdk->RewardedVideoAvailable = true;
    GameScript& game = MakeGame();
    Step();
    Score->SetCurrentScore(250);
    Objective::NotifyLose.Raise(37.5f);
    EXPECT_EQ(States->CurrentState(), GameState::LOSE);
    EXPECT_EQ(LevelEvents().size(), 1u);  // only levelStarted

    game.RealGameOver();  // the player refused the revive
    ASSERT_EQ(LevelEvents().size(), 2u);
    EXPECT_EQ(LevelEvents()[1], (EventProperties{{"levelFinished", 1}, {"victory", 0}}));
    EXPECT_EQ(Score->BestScore(), 250);
}

TEST_F(GameScriptTest, ALossWithoutAVideoIsBookedAtOnce) {
    MakeGame();
    Step();
    Score->SetCurrentScore(30);
    Objective::NotifyLose.Raise(0.0f);
    ASSERT_EQ(LevelEvents().size(), 2u);
    EXPECT_EQ(LevelEvents()[1], (EventProperties{{"levelFinished", 1}, {"victory", 0}}));
    const auto finished = Sdk->EventsNamed("game_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].Properties["level_complete"], false);
    EXPECT_EQ(Levels->CurrentLevelIndex(), 1);
}

TEST_F(GameScriptTest, ARunIsLostOnceWhicheverPathsReachTheLoss) {
    auto losses = [&] { return Sdk->EventsNamed("game_finished").size(); };
    GameScript& game = MakeGame();
    Step();
    Objective::NotifyLose.Raise(0.0f);  // no video: booked by the LOSE state
    game.RealGameOver();                // the refusal...
    game.GameOver();                    // ...and a restart reach here again
    EXPECT_EQ(losses(), 1u);
    EXPECT_EQ(LevelEvents().size(), 2u);

    game.MainMenu();  // the next run starts: its loss counts
    Objective::NotifyLose.Raise(0.0f);
    EXPECT_EQ(losses(), 2u);

    Sdk->RewardedVideoAvailable = true;
    game.MainMenu();
    Objective::NotifyLose.Raise(5.0f);  // a revive is offered: nothing booked yet
    EXPECT_EQ(losses(), 2u);
    game.Revive();
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    Sdk->RewardedVideoAvailable = false;
    Objective::NotifyLose.Raise(9.0f);  // lost again after the revive: booked once
    game.RealGameOver();
    EXPECT_EQ(losses(), 3u);
    EXPECT_EQ(LevelEvents().back(), (EventProperties{{"levelFinished", 1}, {"victory", 0}}));
}

TEST_F(GameScriptTest, MissionRewardsArePaidByEveryManagerWhenEverItIsMade) {
    using OstrelPackages::Tool::MissionManager;
    using OstrelPackages::Tool::Reward;
    // In one scene with the controller, built first: the controller may find the manager before it wakes.
    World.BeginBuild();
    GameScript& game = MakeGame();
    auto& inScene = Make<MissionManager>("Missions");
    World.EndBuild();
    inScene.OnRewardCollect.Raise({Reward{5}}, nullptr);
    EXPECT_EQ(game.Credits(), 5);

    // One made after the controller, the way a scene loaded later brings one.
    auto& late = Make<MissionManager>("Late missions");
    late.OnRewardCollect.Raise({Reward{20}, Reward{1}}, nullptr);
    EXPECT_EQ(game.Credits(), 26);

    World.Destroy(&inScene.GetObject());
    Step();
    late.OnRewardCollect.Raise({Reward{4}}, nullptr);
    EXPECT_EQ(game.Credits(), 30);
}

TEST_F(GameScriptTest, ALevelIsWonOnceWhicheverPathReachesTheWin) {
    GameScript& game = MakeGame();
    Step();
    game.GameWon();  // the end-of-level balance books the win...
    Objective::NotifyWin.Raise();  // ...and the run then ends in WIN
    EXPECT_EQ(States->CurrentState(), GameState::WIN);
    EXPECT_EQ(Levels->CurrentLevelIndex(), 2);
    EXPECT_EQ(LevelEvents().size(), 2u);
    EXPECT_EQ(Sdk->EventsNamed("game_finished").size(), 1u);

    game.MainMenu();  // the next level can be won again
    Objective::NotifyWin.Raise();
    EXPECT_EQ(Levels->CurrentLevelIndex(), 3);
}

TEST_F(GameScriptTest, CrossingAZoneBoundarySendsOneMapUnlocked) {
    BackgroundLoop& background = Make<BackgroundLoop>("Background");
    background.m_ZoningDatas = {{"Forest"}, {"Cave Ride"}, {"Desert"}, {"Snow"}};
    StoreLevel(4);
    GameScript& game = MakeGame();
    Step();
    game.StartGame();
    Objective::NotifyWin.Raise();  // 4 -> 5: both in zone 0, as the background shows them
    game.MainMenu();
    Objective::NotifyWin.Raise();  // 5 -> 6: zone 0 -> 1
    game.MainMenu();
    Objective::NotifyWin.Raise();  // 6 -> 7: zone 1 -> 1
    const auto unlocked = Sdk->EventsNamed("map_unlocked");
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0].Properties["name"], "Cave Ride");
    EXPECT_EQ(unlocked[0].Properties["location"], "ProgressionUnlock");
    EXPECT_TRUE(unlocked[0].Properties["cost"].is_number_float());
    EXPECT_TRUE(unlocked[0].Properties["game_count"].is_number_integer());
}

TEST_F(GameScriptTest, WithoutZonesNoMapIsUnlocked) {
    Make<BackgroundLoop>("Background");
    GameScript& game = MakeGame();
    Step();
    game.GameWon();
    EXPECT_TRUE(Sdk->EventsNamed("map_unlocked").empty());
}

TEST_F(GameScriptTest, ChestRoomSpendsTheKeysAndClosesEvenWithoutItsModule) {
    GameScript& game = MakeGame();
    game.SetKeyCollected(3);
    bool closed = false;
    game.OpenChestRoom([&] { closed = true; });
    EXPECT_EQ(game.KeyCollected(), 0);
    EXPECT_TRUE(closed);
}

class StartUpTest : public game_testing::GameTest {};

TEST_F(StartUpTest, AProcessThatSkippedStartUpGoesToTheFirstScene) {
    engine::LogCapture log;
    World.Scenes().SetBuildList({"Loading", "Main"});
    World.CreateObject("GameScript").AddComponent<GameScript>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "did not pass through start-up"));
}

}  // namespace
