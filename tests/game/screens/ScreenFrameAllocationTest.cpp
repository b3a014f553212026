// Frames with a screen up allocate nothing, while the level's progress keeps changing.

#include "engine/diagnostics/AllocationCounter.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/screens/ViewProgressBar.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using namespace screens_testing;

// Warms up a game screen, opens an AllocationScope and then runs 90 frames that each raise a new
// level progress, expecting a count of zero. The first test uses a small screen written here and
// also checks the bar, while the second uses the shipped screen and changes the score too. Setup
// and first-time work must finish before the scope opens, or their allocations would be counted.
TEST_F(ScreensTest, FramesWithTheGameScreenUpAllocateNothing) {
    WriteContent("S/MainMenuView.json", ScreenJson("Menu", "MainMenuView"));
    WriteContent("S/GameView.json", R"({"name": "Game", "components": [
        {"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1]}, {"type": "UiGroup"}, {"type": "HandOverGame"}],
      "children": [
        {"name": "Score", "components": [{"type": "UiRect", "AnchorMin": [0.3, 0.8], "AnchorMax": [0.7, 0.9]},
                                         {"type": "UiGroup"}, {"type": "Score"}]},
        {"name": "Bar", "components": [{"type": "UiRect", "AnchorMin": [0.1, 0.9], "AnchorMax": [0.9, 0.95]},
                                       {"type": "UiGroup"}, {"type": "ViewProgressBar", "ProgressImage": {"ref": "Bar/Fill"}}],
         "children": [{"name": "Fill", "components": [{"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1]},
                                                      {"type": "UiImage", "Color": [1, 0.8, 0.2, 1]}]}]}]})");
    OpenContent();
    MakeManager({"S/MainMenuView", "S/GameView"});
    Change(GameState::IDLE);
    Change(GameState::PLAY);
    Step(45, 1.0f / 30.0f);  // the slides are over
    ViewProgressBar* bar = ViewProgressBar::Instance();
    ASSERT_NE(bar, nullptr);

    engine::diagnostics::AllocationScope scope;
    for (int frame = 0; frame < 90; ++frame) {
        LevelManagerScript::OnLengthProgress.Raise(static_cast<float>(frame) / 90.0f);
        Step(1, 1.0f / 30.0f);
    }
    EXPECT_EQ(scope.Count(), 0u);
    // The bar shows what is left of the level: the last value raised was 89/90, so about 0.011
    // remains, and the fill's horizontal scale must match it.
    EXPECT_NEAR(bar->Progress(), 1.0f - 89.0f / 90.0f, 1e-5f);
    EXPECT_NEAR(World.FindObject("Fill")->GetTransform().LocalScale().x, bar->Progress(), 1e-5f);
}

}  // namespace

namespace {

using screens_testing::ShippedScreensTest;

TEST_F(ShippedScreensTest, FramesWithTheShippedGameScreenAllocateNothingAsTheScoreChanges) {
    MakeShipped(2);
    Change(GameState::IDLE);
    Change(GameState::PLAY);
    auto play = [&](int first) {
        for (int frame = 0; frame < 90; ++frame) {
            Scores->SetCurrentScore(first + frame * 137);
            LevelManagerScript::OnLengthProgress.Raise(static_cast<float>(frame) / 90.0f);
            Step(1, 1.0f / 30.0f);
        }
    };
    // The slides end, and the font has met every digit at the sizes the score takes.
    play(0);

    engine::diagnostics::AllocationScope scope;
    // Starting at 5 instead of 0 gives other scores than the warm-up, 5 to 12198 against 0 to
    // 12193, with the same greatest number of digits. The measured frames therefore write new
    // texts without needing longer ones.
    play(5);
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
