// The testers' keys and cohort button exist in debug builds only: a shipped build ignores J, C and X and hides
// the button.

#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "game/core/Input/ControllerManager.h"
#include "game/dev_aids/ABTestButton.h"
#include "game/dev_aids/DeveloperBuild.h"
#include "tests/game/carving/ChiselFixture.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

namespace {

using DevAids::c_DeveloperBuild;

class ChiselKeysTest : public chisel_testing::ChiselTest {
protected:
    ChiselKeysTest() { engine::Input::Install(World); }
    ~ChiselKeysTest() override { engine::Input::Reset(); }

    void Press(engine::Key key) {
        engine::Input::Sink().OnKey(static_cast<int>(key), true);
        Step();
        engine::Input::Sink().OnKey(static_cast<int>(key), false);
        Step();
    }
    std::string Controls() const { return Chisel->GetObject().GetComponent<ControllerManager>()->ActiveControllerKey; }
};

TEST_F(ChiselKeysTest, XAndCFlyAndLandInDebugBuildsOnly) {
    Lay(Element("Plain", {{}}));
    MakeChisel(2.0f);
    const std::string standard(ChiselScript::c_StandardControlKey);
    ASSERT_EQ(Controls(), standard);
    Press(engine::Key::X);
    EXPECT_EQ(Controls(), c_DeveloperBuild ? std::string(ChiselScript::c_ABMoveUpControlKey) : standard);
    Press(engine::Key::C);
    EXPECT_EQ(Controls(), standard);
    // Outside a run the keys do nothing, in any build.
    States->ChangeState(GameState::IDLE);
    Press(engine::Key::X);
    EXPECT_EQ(Controls(), standard);
}

TEST_F(ChiselKeysTest, JReplaysTheFinishLineInDebugBuildsOnly) {
    Lay(Element("Plain", {{}}));
    MakeChisel(2.0f);
    States->ChangeState(GameState::FINISH);
    Press(engine::Key::J);
    // The replay sends the run back to play towards the new finish line.
    EXPECT_EQ(GameStateManager::Current(), c_DeveloperBuild ? GameState::PLAY : GameState::FINISH);
}

class CohortButtonTest : public game_testing::GameTest {};

TEST_F(CohortButtonTest, ShowsAndOpensTheCohortMenuInDebugBuildsOnly) {
    engine::Object& holder = World.CreateObject("ABTest");
    holder.AddComponent<engine::UiRect>();
    engine::Object& child = World.CreateObject("Button", &holder.GetTransform());
    child.AddComponent<engine::UiRect>();
    engine::UiButton& button = child.AddComponent<engine::UiButton>();
    holder.AddComponent<ABTestButton>();
    Step();
    EXPECT_EQ(holder.ActiveSelf(), c_DeveloperBuild);
    button.OnClick.Raise();
    EXPECT_EQ(Sdk->CountOf("ShowCohortDebugMenu"), c_DeveloperBuild ? 1 : 0);
}

}  // namespace
