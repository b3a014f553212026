// The screen manager: one screen per state, hide before show, lazy creation, cohorts and missing templates.

#include "game/screens/ShopHolderView.h"
#include "game/screens/Variant.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using namespace screens_testing;
using Strings = std::vector<std::string>;

class ManagerTest : public ScreensTest {
protected:
    ManagerTest() {
        WriteContent("Rec/MainMenuView.json", ScreenJson("Menu", "RecordingMenu"));
        WriteContent("Rec/GameView.json", ScreenJson("Game", "RecordingGame"));
        WriteContent("Rec/DefeatView.json", ScreenJson("Defeat", "RecordingDefeat"));
        WriteContent("Rec/ShopHolderView.json", ScreenJson("Shop", "ShopHolderView"));
        WriteContent("Plain/MainMenuView.json", ScreenJson("Menu", "MainMenuView"));
        WriteContent("Plain/GameView.json", ScreenJson("Game", "GameView"));
        // The cohorts' menus: one untagged, two tagged (the second also for "C"), and a wrongly typed one.
        WriteContent("Cohorts/MainMenuView.json", ScreenJson("Plain", "MainMenuView"));
        WriteContent("Cohorts/MainMenuView.B1.json", ScreenJson("B1", "MainMenuView", R"(["B"])"));
        WriteContent("Cohorts/MainMenuView.B2.json", ScreenJson("B2", "MainMenuView", R"(["B", "C"])"));
        WriteContent("Cohorts/MainMenuView.Game.json", ScreenJson("Wrong", "GameView", R"(["D"])"));
        OpenContent();
    }
    UIManager& MakeRecording() {
        return MakeManager({"Rec/MainMenuView", "Rec/GameView", "Rec/DefeatView", "Rec/ShopHolderView"});
    }
    Strings TakeCalls() { return std::exchange(Calls(), {}); }
};

TEST_F(ManagerTest, EachStateShowsItsScreenAndTheOldOneHidesFirst) {
    UIManager& manager = MakeRecording();
    EXPECT_EQ(manager.CurrentView(), nullptr);
    EXPECT_EQ(World.FindObject("Menu"), nullptr) << "screens are made when their state comes";

    // The first change makes the menu and shows it with nothing before it; nothing is hidden.
    Change(GameState::IDLE);
    auto* menu = manager.GetView<MainMenuView>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(&menu->GetObject().GetTransform().Parent()->GetObject(), &manager.GetObject());
    EXPECT_EQ(TakeCalls(), (Strings{"RecordingMenu.Show", "RecordingMenu.ShowAnim"}));
    EXPECT_EQ(manager.CurrentView(), menu);
    EXPECT_EQ(menu->PreviousView(), nullptr);
    // Shown, but a player on the first level never sees the menu: play starts at once.
    EXPECT_FALSE(menu->IsInteractable());

    // Within the one change the old screen's hide is defined before the new screen's show.
    Change(GameState::PLAY);
    auto* game = manager.GetView<GameView>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(TakeCalls(),
              (Strings{"RecordingGame.Show", "RecordingMenu.Hide", "RecordingMenu.HideAnim", "RecordingGame.ShowAnim"}));
    EXPECT_EQ(menu->NextView(), game);
    EXPECT_EQ(game->PreviousView(), menu);
    EXPECT_FALSE(menu->IsInteractable());
    EXPECT_TRUE(game->IsInteractable());

    // PLAY and FINISH share the game screen: hidden towards itself, shown again from itself, and the hide
    // animation is gone at once.
    Change(GameState::FINISH);
    EXPECT_EQ(TakeCalls(),
              (Strings{"RecordingGame.Show", "RecordingGame.Hide", "RecordingGame.HideAnim", "RecordingGame.ShowAnim"}));
    EXPECT_EQ(game->NextView(), game);
    EXPECT_EQ(game->PreviousView(), game);
    EXPECT_TRUE(game->IsInteractable());
    EXPECT_EQ(manager.GetView<GameView>(), game) << "one screen per type";

    // A state past the table shows nothing and keeps the current screen.
    Change(static_cast<GameState>(11));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(manager.CurrentView(), game);

    // The shop holder moves nothing of its own but becomes current; leaving it shows the menu from it.
    Change(GameState::SHOP);
    auto* shop = manager.GetView<ShopHolderView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(TakeCalls(), (Strings{"RecordingGame.Hide", "RecordingGame.HideAnim"}));
    EXPECT_EQ(manager.CurrentView(), shop);
    EXPECT_TRUE(shop->IsInteractable());
    Change(GameState::IDLE);
    EXPECT_EQ(TakeCalls(), (Strings{"RecordingMenu.Show", "RecordingMenu.ShowAnim"}));
    EXPECT_EQ(menu->PreviousView(), shop);

    // START, MAINMENU and IDLE all show the menu; a change between them shows it again.
    Change(GameState::MAINMENU);
    EXPECT_EQ(TakeCalls(),
              (Strings{"RecordingMenu.Show", "RecordingMenu.Hide", "RecordingMenu.HideAnim", "RecordingMenu.ShowAnim"}));

    // Every screen made so far hides, towards the current one.
    manager.HideAllViews();
    EXPECT_EQ(TakeCalls(), (Strings{"RecordingMenu.Hide", "RecordingMenu.HideAnim", "RecordingGame.Hide",
                                    "RecordingGame.HideAnim"}));
    EXPECT_EQ(game->NextView(), menu);
    Step(3, 1.0f / 30.0f);
}

TEST_F(ManagerTest, EachScreenChangeIsLoggedByScreenName) {
    engine::LogCapture log(engine::LogLevel::Info);
    MakeManager({"Plain/MainMenuView", "Plain/GameView"});
    Change(GameState::IDLE);
    Change(GameState::PLAY);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Screen none -> MainMenuView"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Screen MainMenuView -> GameView"));
}

// A screen destroyed under the manager (a reload of the scene) is never reached again.
TEST_F(ManagerTest, ADestroyedCurrentScreenIsNotHidden) {
    UIManager& manager = MakeRecording();
    Change(GameState::IDLE);
    World.Destroy(&manager.GetView<MainMenuView>()->GetObject());
    Step();
    TakeCalls();
    Change(GameState::PLAY);
    EXPECT_EQ(TakeCalls(), (Strings{"RecordingGame.Show", "RecordingGame.ShowAnim"}));
    EXPECT_EQ(manager.GetView<GameView>()->PreviousView(), nullptr);
}

TEST_F(ManagerTest, TheCohortPicksTheFirstTemplateListingItElseTheUntaggedOne) {
    const Strings listed = {"Cohorts/MainMenuView.Game", "Cohorts/MainMenuView.B1", "Cohorts/MainMenuView",
                            "Cohorts/MainMenuView.B2"};
    struct Case {
        const char* cohort;
        const char* made;
    };
    const Case cases[] = {{"B", "B1"}, {"C", "B2"}, {"Z", "Plain"}, {"b", "Plain"}, {"", "Plain"}, {"D", "Plain"}};
    for (const Case& c : cases) {
        OstrelVeyra::SetCohortOverride(c.cohort);
        engine::LogCapture log;
        UIManager& manager = MakeManager(listed);
        MainMenuView* menu = manager.GetView<MainMenuView>();
        ASSERT_NE(menu, nullptr) << c.cohort;
        EXPECT_EQ(menu->GetObject().Name(), c.made) << "cohort '" << c.cohort << "'";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Cohorts/MainMenuView.Game' is listed for MainMenuView"));
        World.Destroy(&manager.GetObject());
        Step();
    }
}

TEST_F(ManagerTest, AMissingTemplateIsReportedOnceAndItsStateShowsNothing) {
    engine::LogCapture log;
    UIManager& manager = MakeManager({"Rec/MainMenuView", "Rec/GameView", "Gone/DefeatView"});
    Change(GameState::IDLE);
    Change(GameState::PLAY);
    Change(GameState::LOSE);
    Change(GameState::WIN);  // not listed at all
    Change(GameState::PLAY);
    Change(GameState::LOSE);
    Change(GameState::WIN);
    EXPECT_EQ(manager.CurrentView(), manager.GetView<GameView>()) << "the game screen stays up";
    EXPECT_EQ(manager.GetView<DefeatView>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Gone/DefeatView' for DefeatView is missing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No screen template for VictoryView"));
}

TEST_F(ManagerTest, VariantAppliesAPickedCohortOnce) {
    auto& variant = Make<Variant>("Template");
    engine::LogCapture log;
    variant.ApplyChange();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No cohort selected."));
    EXPECT_TRUE(variant.CurrentCohorts.empty());
    variant.SetCurrentCohort("B");
    variant.ApplyChange();
    variant.ApplyChange();
    EXPECT_EQ(variant.CurrentCohorts, Strings{"B"});
    EXPECT_EQ(variant.CurrentCohort(), "B");
    variant.ClearList();
    EXPECT_TRUE(variant.CurrentCohorts.empty());
}

}  // namespace
