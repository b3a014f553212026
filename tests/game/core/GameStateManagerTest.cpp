#include "engine/core/Log.h"
#include "game/core/Flow/GameStateManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <vector>

namespace {

using game_testing::GameTest;

class GameStateManagerTest : public GameTest {
protected:
    GameStateManagerTest() {
        m_Connection = GameStateManager::OnGameStateChanged.Connect([this](GameState s) { Raised.push_back(s); });
    }
    std::vector<GameState> Raised;

private:
    engine::Connection m_Connection;
};

TEST_F(GameStateManagerTest, RaisesOnlyOnChangeAndKeepsThePreviousState) {
    GameStateManager& states = Make<GameStateManager>("States");
    EXPECT_EQ(states.CurrentState(), GameState::START);

    states.ChangeState(GameState::START);
    EXPECT_TRUE(Raised.empty());
    EXPECT_EQ(states.PreviousState(), GameState::START);

    states.ChangeState(GameState::IDLE);
    states.ChangeState(GameState::PLAY);
    states.ChangeState(GameState::PLAY);
    EXPECT_EQ(Raised, (std::vector<GameState>{GameState::IDLE, GameState::PLAY}));
    EXPECT_EQ(states.CurrentState(), GameState::PLAY);
    EXPECT_EQ(states.PreviousState(), GameState::IDLE);
}

TEST_F(GameStateManagerTest, SubscribersReadTheNewAndOldStateAndMayChangeItAgain) {
    GameStateManager& states = Make<GameStateManager>("States");
    std::vector<std::pair<GameState, GameState>> seen;  // (current, previous) as each handler saw them
    engine::Connection chain = GameStateManager::OnGameStateChanged.Connect([&](GameState s) {
        seen.emplace_back(states.CurrentState(), states.PreviousState());
        if (s == GameState::IDLE) states.ChangeState(GameState::PLAY);  // the menu's automatic start
    });

    states.ChangeState(GameState::IDLE);

    EXPECT_EQ(states.CurrentState(), GameState::PLAY);
    EXPECT_EQ(states.PreviousState(), GameState::IDLE);
    // Every subscriber heard both changes, in order.
    EXPECT_EQ(Raised, (std::vector<GameState>{GameState::IDLE, GameState::PLAY}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(GameState::IDLE, GameState::START));
    EXPECT_EQ(seen[1], std::make_pair(GameState::PLAY, GameState::IDLE));
}

TEST_F(GameStateManagerTest, InstanceFindsNoneWithoutCreatingOne) {
    EXPECT_EQ(GameStateManager::Instance(), nullptr);
    EXPECT_EQ(GameStateManager::Instance(), nullptr);
    EXPECT_EQ(World.FindObjectOfType<GameStateManager>(), nullptr);
    EXPECT_EQ(GameStateManager::Current(), GameState::START);

    engine::LogCapture log;
    GameStateManager::Change(GameState::PLAY);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No GameStateManager"));
}

TEST_F(GameStateManagerTest, SeveralManagersWarnOnceAndTheFirstStaysCached) {
    GameStateManager& first = Make<GameStateManager>("First");
    Make<GameStateManager>("Second");
    engine::LogCapture log;

    EXPECT_EQ(GameStateManager::Instance(), &first);
    EXPECT_EQ(GameStateManager::Instance(), &first);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Il y a plusieurs managers du meme type sur la scène : GameStateManager"));
}

TEST_F(GameStateManagerTest, ADestroyedManagerIsLookedUpAgain) {
    GameStateManager& first = Make<GameStateManager>("First");
    EXPECT_EQ(GameStateManager::Instance(), &first);
    World.Destroy(&first.GetObject());
    EXPECT_EQ(GameStateManager::Instance(), nullptr);

    Step();
    GameStateManager& second = Make<GameStateManager>("Second");
    EXPECT_EQ(GameStateManager::Instance(), &second);
}

}  // namespace
