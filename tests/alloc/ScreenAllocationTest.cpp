// Heap allocations of the screens' transitions in the shipped scene "Main", laid out and drawn as in the game
// (null renderer, physics on, 1/30 s frames): once a first round has been through, the frames of the next one
// allocate nothing while the game screen hands over to the defeat screen and back through the menu, and to the
// victory screen and back. The calls that change the state are left out (they start levels, book analytics, define
// the screens' sequences); what is measured is the frames after them: the slides, collapses and hand-overs of the
// screens' widgets, their labels shrinking and growing with their rects.

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiRenderAdapter.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/PathScript.h"
#include "game/course/PhysicsLayers.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/OstrelVeyraRoot.h"
#include "tests/game/core/MainSceneSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr float c_Frame = 1.0f / 30.0f;

class ScreenAllocationTest : public ::testing::Test {
protected:
    ScreenAllocationTest() {
        m_Folder = engine::DataFolder::Open(m_Data.Path());
        m_Folder->Write("settings.json", R"({"Level": 2})");
        m_Folder->Write("sdk-local.json", R"({"RewardedVideo": {"Available": false}})");
        engine::Settings::Open(*m_Folder);
        engine::DataFolder::SetCurrent(m_Folder);
        OstrelVeyra::SetBackend(nullptr);
        OstrelVeyra::SetCohortOverride({});
        PathScript::PathCreatedID = -1;
        engine::Time::SetTimeScale(1.0f);
    }

    ~ScreenAllocationTest() override {
        World.Shutdown();
        m_Drawing.reset();
        m_Renderer.reset();
        m_Ui.reset();
        engine::Input::Reset();
        engine::Resources::Close();
        engine::Settings::Close();
        engine::DataFolder::SetCurrent(std::nullopt);
    }

    bool Start() {
        game_testing::PrepareMainScene(World);
        m_Ui = std::make_unique<engine::UiSystem>(World);
        m_Renderer = std::make_unique<engine::Renderer>(World, engine::RenderBackend::Null);
        m_Drawing = std::make_unique<engine::UiRenderAdapter>(*m_Ui, *m_Renderer);
        if (!PhysicsLayers::Apply(World)) return false;
        engine::Input::Reset();
        engine::Input::Install(World);
        World.CreateObject(std::string(OstrelVeyra::c_RootName)).AddComponent<OstrelVeyraRoot>();
        return World.Scenes().Load("Main");
    }

    // `change` (not measured), then `seconds` of frames; with `measure`, every frame that allocates is a failure.
    // Only frames [from, until) are measured.
    void Transition(const char* name, const std::function<void()>& change, float seconds, bool measure, int from = 0,
                    int until = 1 << 30) {
        change();
        // The measured round runs its animations at other points than the first did, as a real frame rate would:
        // labels pass through other sizes.
        if (measure) World.Frame(c_Frame * 0.45f);
        const int frames = static_cast<int>(seconds / c_Frame);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame < from || frame >= until) {
                World.Frame(c_Frame);
                continue;
            }
            const engine::diagnostics::AllocationScope allocations;
            World.Frame(c_Frame);
            if (measure && allocations.Count() > 0)
                ADD_FAILURE() << allocations.Count() << " allocations in frame " << frame << " of " << name;
        }
    }

    void Round(bool measure) {
        GameScript* game = GameScript::Instance();
        ASSERT_NE(game, nullptr);
        Transition("play", [] {}, 1.0f, measure);
        Transition("the defeat screen", [] { GameStateManager::Change(GameState::LOSE); }, 4.0f, measure);
        // From the menu to play, the game screen slides in while the level starts: its first frame draws the new
        // stretch of course and at 0.5 s the chisel's skin scales back in, both first uses of the course and the
        // chisel rather than of the screens, so the frames measured are those between.
        Transition("the menu and play after a defeat", [game] { game->MainMenu(); }, 2.5f, measure, 1, 14);
        Transition("the victory screen", [] { GameStateManager::Change(GameState::WIN); }, 4.0f, measure);
        Transition("the menu and play after a victory", [game] { game->MainMenu(); }, 2.5f, measure, 1, 14);
    }

    engine::World World;

private:
    testing_support::TempDir m_Data;
    std::optional<engine::DataFolder> m_Folder;
    std::unique_ptr<engine::UiSystem> m_Ui;
    std::unique_ptr<engine::Renderer> m_Renderer;
    std::unique_ptr<engine::UiRenderAdapter> m_Drawing;
};

TEST_F(ScreenAllocationTest, DefeatVictoryAndMenuTransitionsAllocateNothingOnceWarm) {
    ASSERT_TRUE(Start());
    for (int i = 0; i < 2; ++i) World.Frame(c_Frame);
    Round(false);
    Round(true);
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
}

}  // namespace
