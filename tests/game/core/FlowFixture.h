#pragma once
// A scene with the managers the game controller talks to, built in code.

#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/ScoreManager.h"
#include "game/progression/CurrencyHelper.h"
#include "game/progression/SkinHelper.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "tests/game/core/GameTestSupport.h"

#include <vector>

namespace game_testing {

class FlowFixture : public GameTest {
protected:
    FlowFixture() {
        World.CreateObject("OstrelVeyra");
        States = &Make<GameStateManager>("GameStateManager");
        Levels = &Make<LevelManagerScript>("LevelManager");
        Score = &Make<ScoreManager>("ScoreManager");
        Make<AnalyticsController>("AnalyticsController");
        m_StateLog = GameStateManager::OnGameStateChanged.Connect([this](GameState s) { StatesSeen.push_back(s); });
    }

    // The game controller with its money and skin helpers; it starts (menu, maybe a run) on the next frame.
    GameScript& MakeGame(int money = 0) {
        engine::Object& object = World.CreateObject("GameScript");
        object.AddComponent<CurrencyHelper>();
        object.AddComponent<SkinHelper>();
        GameScript& game = object.AddComponent<GameScript>();
        if (money > 0) game.GetCurrencyHelper()->UpdateMoney(money);
        return game;
    }

    // The custom events named "level", in order.
    std::vector<EventProperties> LevelEvents() const {
        std::vector<EventProperties> events;
        for (const auto& event : Sdk->EventsNamed("level")) events.push_back(event.Properties);
        return events;
    }

    GameStateManager* States = nullptr;
    LevelManagerScript* Levels = nullptr;
    ScoreManager* Score = nullptr;
    std::vector<GameState> StatesSeen;

private:
    engine::Connection m_StateLog;
};

}  // namespace game_testing
