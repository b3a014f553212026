#pragma once
// The wheel of fortune's screen of "Main" as shipped, for a returning player on level 2 whose rewarded videos
// are answered at once: opened inside a level (the run started, then WOF2D) or after one (through WIN).

#include "engine/content/Resources.h"
#include "engine/platform/Display.h"
#include "engine/ui/Screen.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/progression/WOFManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/WOF2DView.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"

namespace game_testing {

class WheelScreenFixture : public GameTest {
protected:
    static constexpr float c_WheelFrameDt = 1.0f / 30.0f;

    WheelScreenFixture() {
        engine::Display::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        PrepareMainScene(World);
        Sdk->RewardedVideoAvailable = true;
        Sdk->AnswerRewardedVideoAtOnce = true;
        ABTestLoader::Wheel() = WheelOfFortuneConfig{};
        ABTestLoader::Wheel().UseWOF = true;
    }
    ~WheelScreenFixture() override {
        ABTestLoader::Wheel() = WheelOfFortuneConfig{};
        engine::Resources::Close();
    }

    void OpenWheel(bool afterLevel) {
        ABTestLoader::Wheel().ShowOnGameComplete = afterLevel;
        Store().SetInt("Level", 2);
        ASSERT_TRUE(World.Scenes().Load("Main"));
        Step(3, c_WheelFrameDt);
        GameScript::Instance()->StartGame();
        Wheel = WOFManager::Instance();
        ASSERT_NE(Wheel, nullptr);
        GameStateManager::Change(afterLevel ? GameState::WIN : GameState::WOF2D);
        if (afterLevel) GameStateManager::Change(GameState::WOF2D);
        Screen = UIManager::Instance()->GetView<WOF2DView>();
        ASSERT_NE(Screen, nullptr);
        ASSERT_EQ(UIManager::Instance()->CurrentView(), Screen);
    }
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_WheelFrameDt + 0.5f), c_WheelFrameDt); }

    WOFManager* Wheel = nullptr;
    WOF2DView* Screen = nullptr;
};

}  // namespace game_testing
