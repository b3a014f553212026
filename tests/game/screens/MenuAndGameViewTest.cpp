// The shipped main menu and game screen: what each level shows, the score travelling from one to the other,
// the energy counters by flavour, the no-energy panel on the first level, and the settings drawer.

#include "engine/ui/UiButton.h"
#include "game/progression/NoMoreEnergyPanel.h"
#include "game/screens/EnergyCounters.h"
#include "game/screens/MenuMarkers.h"
#include "game/screens/SettingsWidgets.h"
#include "game/screens/StartButtons.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/ViewProgressBar.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using namespace screens_testing;
using Ostrel::Helper::Anchors;
using Ostrel::Helper::Edge;

constexpr float c_Frame = 1.0f / 30.0f;

template <class T>
T* WidgetOf(const View& screen) {
    T* widget = nullptr;
    screen.TryGetViewComponent(widget);
    return widget;
}

void ExpectAt(const ViewComponent& widget, const Anchors& where, const char* what) {
    const engine::UiRect& rect = *widget.Rect();
    EXPECT_NEAR(rect.AnchorMin().x, where.Min().x, 1e-4f) << what;
    EXPECT_NEAR(rect.AnchorMin().y, where.Min().y, 1e-4f) << what;
    EXPECT_NEAR(rect.AnchorMax().x, where.Max().x, 1e-4f) << what;
    EXPECT_NEAR(rect.AnchorMax().y, where.Max().y, 1e-4f) << what;
}

int Seconds(float s) { return static_cast<int>(s / c_Frame + 0.5f); }

TEST_F(ShippedScreensTest, AReturningPlayerSeesTheMenuThenTheScoreTravelsToTheGameScreen) {
    UIManager& manager = MakeShipped(2);
    Scores->SetBestScore(1234);
    Scores->SetCurrentScore(1000);
    Change(GameState::IDLE);
    auto* menu = manager.GetView<MainMenuView>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 1.0f);
    EXPECT_TRUE(menu->IsInteractable());
    auto* menuScore = WidgetOf<ViewScore>(*menu);
    ASSERT_NE(menuScore, nullptr);
    EXPECT_EQ(menuScore->Text()->Text(), "1 000");
    EXPECT_EQ(WidgetOf<ViewBestScore>(*menu)->Text()->Text(), "BEST: 1 234");
    EXPECT_NE(WidgetOf<ViewStartGameButton>(*menu), nullptr);

    // Everything slides in over 1 s; the drawer starts closed, beyond the top edge.
    auto* shop = WidgetOf<ViewShopButton>(*menu);
    auto* title = WidgetOf<ViewTitle>(*menu);
    ASSERT_TRUE(shop && title);
    Step(Seconds(0.5f), c_Frame);
    EXPECT_LT(shop->Rect()->AnchorMin().x, shop->InitAnchors().Min().x - 0.001f) << "still sliding in from the left";
    Step(Seconds(0.6f), c_Frame);
    ExpectAt(*shop, shop->InitAnchors(), "shop");
    ExpectAt(*title, title->InitAnchors(), "title");
    ExpectAt(*menuScore, menuScore->InitAnchors(), "menu score");
    auto* settings = WidgetOf<ViewSettings>(*menu);
    ASSERT_TRUE(settings && settings->SubSettings());
    EXPECT_FALSE(settings->IsSettingsOpened());
    ExpectAt(*settings->SubSettings(), settings->SubSettings()->InitAnchors().GetOffScreenAnchors(Edge::UP), "drawer");

    // The game screen's score starts where the menu's stood and arrives in 0.6 s; the menu's copy vanishes.
    Change(GameState::PLAY);
    auto* game = manager.GetView<GameView>();
    ASSERT_NE(game, nullptr);
    auto* gameScore = WidgetOf<ViewScore>(*game);
    ASSERT_NE(gameScore, nullptr);
    ExpectAt(*gameScore, menuScore->InitAnchors(), "game score at the hand-over");
    Step(1, c_Frame);
    EXPECT_EQ(menuScore->Rect()->AnchorMin(), menuScore->Rect()->AnchorMax()) << "collapsed at once";
    Step(Seconds(0.3f), c_Frame);
    EXPECT_GT(gameScore->Rect()->AnchorMin().y, menuScore->InitAnchors().Min().y + 0.01f);
    EXPECT_LT(gameScore->Rect()->AnchorMin().y, gameScore->InitAnchors().Min().y - 0.001f);
    Step(Seconds(0.35f), c_Frame);
    ExpectAt(*gameScore, gameScore->InitAnchors(), "game score");

    // Level 2 shows the bar; the keys are put away; the level reads from the phrase.
    EXPECT_FLOAT_EQ(AlphaOf(*WidgetOf<ViewProgressBar>(*game)), 1.0f);
    auto* keys = WidgetOf<ViewKeyCounter>(*game);
    ASSERT_NE(keys, nullptr);
    ExpectAt(*keys, keys->InitAnchors().GetOffScreenAnchors(Edge::RIGHT), "keys");
    EXPECT_EQ(WidgetOf<ViewCurrentLevel>(*game)->Text()->Text(), "LEVEL 2");
    EXPECT_FLOAT_EQ(AlphaOf(*WidgetOf<ViewBannerBoss>(*game)), 0.0f) << "no boss on this level";

    Scores->SetCurrentScore(1234567);
    EXPECT_EQ(gameScore->Text()->Text(), "1 234 567");
}

TEST_F(ShippedScreensTest, TheFirstLevelHidesTheMenuYetAPlayerWithoutEnergySeesAndUsesThePanel) {
    ABTestLoader::Energy().UseEnergy = true;
    ABTestLoader::Energy().SetCurrentEnergy(0);
    UIManager& manager = MakeShipped(1);
    Change(GameState::IDLE);
    auto* menu = manager.GetView<MainMenuView>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(*menu), 0.0f);
    EXPECT_FALSE(menu->IsInteractable());
    NoMoreEnergyPanel* panel = menu->NoMoreEnergy();
    ASSERT_NE(panel, nullptr);
    Step(Seconds(1.0f), c_Frame);
    EXPECT_FLOAT_EQ(AlphaOf(*panel), 0.0f);

    // The start the first level makes on its own is refused: the panel fades in over 0.5 s, over a menu the
    // player can see, and takes the taps.
    menu->OpenNoEnergy();
    EXPECT_EQ(Sdk->CountOf("OnRewardedVideoButtonShown"), 1);
    EXPECT_EQ(Sdk->Calls().back().Operation, "HideCrossPromo");
    Step(Seconds(0.6f), c_Frame);
    const engine::UiGroup::Effect seen = engine::UiGroup::EffectAt(panel->GetObject());
    EXPECT_FLOAT_EQ(seen.Alpha, 1.0f);
    EXPECT_TRUE(seen.Interactable);
    EXPECT_TRUE(seen.BlocksInput);
    engine::Object* close = World.FindObject("Close");
    ASSERT_NE(close, nullptr);
    const std::optional<engine::Vector2> centre = Ui.ClickPoint("Close");
    ASSERT_TRUE(centre.has_value());
    engine::Object* hit = Ui.Raycast(*centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, close) << "the close button is on top and takes the tap";

    // Closing it leaves the menu and its start area usable.
    close->GetComponent<engine::UiButton>()->OnClick.Raise();
    Step(Seconds(0.3f), c_Frame);
    EXPECT_FLOAT_EQ(AlphaOf(*panel), 0.0f);
    EXPECT_FALSE(panel->IsInteractable());
    EXPECT_TRUE(engine::UiGroup::EffectAt(WidgetOf<ViewStartGameButton>(*menu)->GetObject()).Interactable);

    // The game screen of the first level has no progress bar.
    ABTestLoader::Energy().SetCurrentEnergy(5);
    Change(GameState::PLAY);
    EXPECT_FLOAT_EQ(AlphaOf(*WidgetOf<ViewProgressBar>(*manager.GetView<GameView>())), 0.0f);
}

TEST_F(ShippedScreensTest, TheMenuShowsTheEnergyCounterOfItsFlavourHalfASecondIn) {
    struct Case {
        bool UseEnergy, Lives;
        float Chisels, LivesAlpha;
    };
    UIManager& manager = MakeShipped(3);
    for (const Case c : {Case{false, false, 0, 0}, Case{true, true, 0, 1}, Case{true, false, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "energy " << c.UseEnergy << ", lives " << c.Lives);
        ABTestLoader::Energy().UseEnergy = c.UseEnergy;
        ABTestLoader::Energy().Lives = c.Lives;
        Change(GameState::IDLE);
        auto* menu = manager.GetView<MainMenuView>();
        auto* chisels = WidgetOf<ChiselsCounter>(*menu);
        auto* lives = WidgetOf<LivesCounter>(*menu);
        ASSERT_TRUE(chisels && lives);
        Step(Seconds(0.4f), c_Frame);
        EXPECT_FLOAT_EQ(chisels->OpacityGroup()->Alpha(), 0.0f);
        EXPECT_FLOAT_EQ(lives->OpacityGroup()->Alpha(), 0.0f);
        Step(Seconds(0.2f), c_Frame);
        EXPECT_FLOAT_EQ(chisels->OpacityGroup()->Alpha(), c.Chisels);
        EXPECT_FLOAT_EQ(lives->OpacityGroup()->Alpha(), c.LivesAlpha);
        // Leaving the menu fades them out over 0.2 s.
        Change(GameState::PLAY);
        Step(Seconds(0.25f), c_Frame);
        EXPECT_FLOAT_EQ(chisels->OpacityGroup()->Alpha(), 0.0f);
        EXPECT_FLOAT_EQ(lives->OpacityGroup()->Alpha(), 0.0f);
    }
}

TEST_F(ShippedScreensTest, TheDrawerOpensClosesAndShutsWhenPrivacyOpensOrTheMenuHides) {
    UIManager& manager = MakeShipped(2);
    Change(GameState::IDLE);
    auto* menu = manager.GetView<MainMenuView>();
    auto* settings = WidgetOf<ViewSettings>(*menu);
    ASSERT_TRUE(settings && settings->SubSettings());
    ViewSubSettings& panel = *settings->SubSettings();
    const Anchors away = panel.InitAnchors().GetOffScreenAnchors(Edge::UP);
    Step(1, c_Frame);
    engine::UiButton* toggle = settings->GetComponent<engine::UiButton>();
    ASSERT_NE(toggle, nullptr);

    toggle->OnClick.Raise();
    EXPECT_TRUE(settings->IsSettingsOpened());
    Step(Seconds(1.05f), c_Frame);
    ExpectAt(panel, panel.InitAnchors(), "open");

    // Two quick clicks: closing, then opening again drops it from the top; opening, then closing sends it back
    // up from where the opening had got it.
    toggle->OnClick.Raise();
    Step(Seconds(1.05f), c_Frame);
    ExpectAt(panel, away, "closed");
    toggle->OnClick.Raise();
    Step(Seconds(0.1f), c_Frame);
    const float halfway = panel.Rect()->AnchorMin().y;
    EXPECT_LT(halfway, away.Min().y - 0.01f);
    EXPECT_GT(halfway, panel.InitAnchors().Min().y + 0.001f);
    toggle->OnClick.Raise();
    EXPECT_FALSE(settings->IsSettingsOpened());
    Step(1, c_Frame);
    EXPECT_GT(panel.Rect()->AnchorMin().y, halfway) << "going back up from where it stood";
    EXPECT_LT(panel.Rect()->AnchorMin().y, away.Min().y - 0.001f);
    Step(Seconds(1.05f), c_Frame);
    ExpectAt(panel, away, "closed again");
    toggle->OnClick.Raise();
    Step(Seconds(1.05f), c_Frame);

    // The privacy settings open and the drawer closes over 0.6 s.
    World.FindObject("Privacy")->GetComponent<engine::UiButton>()->OnClick.Raise();
    EXPECT_EQ(Sdk->CountOf("ShowGDPRSettings"), 1);
    EXPECT_FALSE(settings->IsSettingsOpened());
    Step(Seconds(0.3f), c_Frame);
    EXPECT_LT(panel.Rect()->AnchorMin().y, away.Min().y - 0.001f);
    Step(Seconds(0.35f), c_Frame);
    ExpectAt(panel, away, "closed by privacy");

    // Open, then the menu hides: closed over 1 s.
    toggle->OnClick.Raise();
    Step(Seconds(1.05f), c_Frame);
    Change(GameState::PLAY);
    EXPECT_FALSE(settings->IsSettingsOpened());
    Step(Seconds(1.05f), c_Frame);
    ExpectAt(panel, away, "closed with its screen");
}

}  // namespace
