// The legacy menu on the shipped "MyMenu" content: states against the table, a state set twice, what it keeps
// in the settings store, and a menu whose content lacks pieces.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/core/Helpers/MyLib.h"
#include "game/legacy_menu/ButtonScript.h"
#include "game/legacy_menu/LegacyMenuComponents.h"
#include "game/legacy_menu/MyMenu.h"
#include "game/screens/ScreensComponents.h"
#include "tests/game/core/GameTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Counts the designer calls it gets.
class CallCounter : public engine::Component {
public:
    // One counter may be wired to several events, as in the background button test, so a total of
    // 2 there means one call from each.
    int Hits = 0;
    void Hit() { ++Hits; }
};

// The state test pairs each entry with every other one, which makes 4 * 3 = 12 transitions. A new
// state must be added both here and in Set.
constexpr std::array<MenuState, c_MenuStateCount> c_States = {MenuState::MainMenu, MenuState::GameMenu,
                                                               MenuState::GameOverMenu, MenuState::GameWonMenu};

// Runs MyMenu against the real content folder, with the settings store, the ad SDK and the clock
// under the test's control. Tests set the menu's fields after MakeMenu and before the state that
// reads them.
class MyMenuTest : public game_testing::GameTest {
protected:
    // The types are registered before a menu is made, since the templates name their components by
    // string. The portrait size and the cleared safe area give each test the same layout to start
    // from.
    MyMenuTest() {
        engine::Display::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        RegisterScreensComponents();
        RegisterLegacyMenuComponents();
        engine::ComponentRegistry::Register<CallCounter>("CallCounter");
        engine::ComponentRegistry::RegisterMethod<&CallCounter::Hit>("Hit");
        const char* content = std::getenv("SHAVINGS_CONTENT_DIR");
        engine::Resources::Open(content ? content : "content");
        // ScoreValue is static and outlives the menu, so a score set by one test would otherwise
        // end up in the next one's history.
        MyMenu::ScoreValue = 0;
    }
    ~MyMenuTest() override {
        // The world goes down first, while the content is still open, so components are torn down
        // before the resources they were built from are closed.
        World.Shutdown();
        engine::Resources::Close();
    }

    // The object is placed under the canvas and stretched over it before MyMenu is added, because
    // the component starts its work as it is added: tests read the stored defaults right after
    // this call, with no frame in between.
    MyMenu& MakeMenu() {
        if (!m_Canvas) {
            m_Canvas = &World.CreateObject("Canvas");
            m_Canvas->AddComponent<engine::UiRect>();
            m_Canvas->AddComponent<engine::Canvas>();
        }
        engine::Object& object = World.CreateObject("Menu");
        object.GetTransform().SetParent(&m_Canvas->GetTransform(), false);
        auto& rect = object.AddComponent<engine::UiRect>();
        // Anchors at opposite corners with a zero size delta make the menu exactly as large as the
        // canvas.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        return object.AddComponent<MyMenu>();
    }

    // Frames at 30 a second, as the game runs.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 30.0f + 0.5f), 1.0f / 30.0f); }

    // Builds the same kind of call that designers wire in content, looked up by component and
    // method name. It depends on the two registrations in the constructor, as the result of Find
    // is dereferenced without a check.
    static engine::DesignerCall HitOf(CallCounter& counter) {
        engine::DesignerCall call;
        call.Target = &counter;
        call.Method = engine::ComponentRegistry::FindMethod(*engine::ComponentRegistry::Find("CallCounter"), "Hit");
        return call;
    }
    static void Set(MyMenu& menu, MenuState state) {
        switch (state) {
            case MenuState::MainMenu: menu.SetMainMenu(); return;
            case MenuState::GameMenu: menu.SetGameMenu(); return;
            case MenuState::GameOverMenu: menu.SetGameOverMenu(); return;
            case MenuState::GameWonMenu: menu.SetGameWonMenu(); return;
        }
    }

    // A member of this fixture, so it is built after the base fixture's World that it is given and
    // is destroyed before it.
    engine::UiSystem Ui{World};

private:
    // Null until the first MakeMenu and then reused, so a second menu in the same test sits under
    // the same canvas.
    engine::Object* m_Canvas = nullptr;
};

// Every state after every other: what is on screen is the table's column, the bar excepted (it only opens from
// the option button), and the hidden elements of the state before are gone a second after their hide.
TEST_F(MyMenuTest, EveryStateShowsItsColumnOfTheTableWhateverCameBefore) {
    // With a video ready, game over offers the revive in place of the restart button, and the
    // screen would no longer match the table.
    Sdk->RewardedVideoAvailable = false;
    MyMenu& menu = MakeMenu();
    // One stored score is then enough for the chart. With a higher minimum, the first game over
    // would hide an element that the table shows.
    menu.ProgressGraph.NombreDePointsMin = 1;
    for (MenuState before : c_States) {
        for (MenuState state : c_States) {
            // Setting the current state again does nothing, so such a pair would not test a
            // transition.
            if (state == before) continue;
            Set(menu, before);
            // 45 frames, longer than the second after which hidden elements are destroyed, so
            // nothing left over from "before" can be mistaken for part of the next state.
            Seconds(1.5f);
            Set(menu, state);
            Seconds(1.5f);
            for (size_t i = 0; i < c_MenuElementCount; ++i) {
                const auto element = static_cast<MenuElement>(i);
                const std::string where = std::string(c_MenuElementNames[i]) + " after state " +
                                          std::to_string(static_cast<int>(before)) + " -> " +
                                          std::to_string(static_cast<int>(state));
                EXPECT_EQ(menu.OnScreen(element), MenuShows(element, state)) << where;
                engine::Object* object = menu.ElementObject(element);
                // An element that is not shown may have no object, hence the check. One that has
                // an object must carry the plain element name, with nothing added for being a
                // copy.
                if (object) {
                    EXPECT_EQ(object->Name(), c_MenuElementNames[i]) << where;
                }
            }
            // Hidden copies are destroyed one second after their hide: only the shown ones are left under the menu.
            size_t shown = 0;
            for (size_t i = 0; i < c_MenuElementCount; ++i)
                if (MenuShows(static_cast<MenuElement>(i), state)) ++shown;
            // OnScreen alone would miss a hidden copy that was never destroyed. Comparing the
            // child count with the table catches such leftovers, which would pile up over the 12
            // transitions.
            EXPECT_EQ(menu.GetTransform().ChildCount(), shown) << "state " << static_cast<int>(state);
        }
    }
}

// The table itself, read as designers wrote it: one column per state.
TEST(MyMenuTable, ReadsAsWritten) {
    // Each string is one state and each letter one element in enum order: S for shown, H for
    // hidden. The first letters S, H, H, H say that element 0 appears in the main menu alone. A
    // new element needs a letter at its own position in all four strings, or the later letters are
    // read for the wrong elements.
    const char* columns[c_MenuStateCount] = {"SHSHSSSHHHHHHS", "HSHHSSHHHHHHHH", "HHHHHSSSHSHSSS", "HHHHHSSHSHSSSS"};
    for (size_t s = 0; s < c_MenuStateCount; ++s) {
        for (size_t e = 0; e < c_MenuElementCount; ++e) {
            EXPECT_EQ(MenuShows(static_cast<MenuElement>(e), static_cast<MenuState>(s)), columns[s][e] == 'S')
                << c_MenuElementNames[e] << " in state " << s;
        }
    }
}

TEST_F(MyMenuTest, SettingTheSameStateTwiceChangesNothingAndRaisesNoEvent) {
    Sdk->RewardedVideoAvailable = false;
    CallCounter& counter = Make<CallCounter>("Counter");
    MyMenu& menu = MakeMenu();
    const engine::DesignerCall call = HitOf(counter);
    menu.MenusTransitions.GameOverMenuEvent.Calls.push_back(call);
    // Game over takes the score from this static value and appends it to the stored history, so it
    // has to be set before the state.
    MyMenu::ScoreValue = 40;

    menu.SetGameOverMenu();
    engine::Object* restart = menu.ElementObject(MenuElement::RestartButton);
    // Only 0.3 s pass, so the second call comes while the objects of the first are still fresh.
    // Comparing the restart button's pointer afterwards shows that it was neither hidden nor
    // rebuilt.
    Seconds(0.3f);
    menu.SetGameOverMenu();
    Seconds(0.3f);

    EXPECT_EQ(counter.Hits, 1);
    EXPECT_TRUE(menu.GetGameOverMenu());
    EXPECT_FALSE(menu.GetMainMenu() || menu.GetGameMenu() || menu.GetGameWonMenu());
    EXPECT_EQ(menu.ElementObject(MenuElement::RestartButton), restart);
    // The chart appended the score once.
    EXPECT_EQ(MyLib::GetStoredList("ScoreHistory"), std::vector<int>{40});
}

TEST_F(MyMenuTest, FirstLaunchStoresTheDefaultsAndLaterLaunchesKeepThePlayersChoices) {
    MyMenu& first = MakeMenu();
    EXPECT_EQ(Store().GetInt("FirstLaunch"), 1);
    EXPECT_EQ(Store().GetInt("Level"), 1);
    EXPECT_EQ(Store().GetInt("VibrationsStatus"), 1);
    EXPECT_EQ(Store().GetInt("SoundsStatus"), 1);
    // A default of 0 looks the same as a missing key when read with a plain GetInt, so the key's
    // presence is checked as well, and the value is read with -1 as the fallback.
    EXPECT_TRUE(Store().HasKey("HighPerformanceStatus"));
    EXPECT_EQ(Store().GetInt("HighPerformanceStatus", -1), 0);
    EXPECT_TRUE(first.GetVibrationsStatus() && first.GetSoundsStatus() && !first.GetHighPerformancesStatus());

    // All three are moved away from their defaults: vibrations from 1 to 0, high performance from
    // 0 to 1, and the level from 1 to 0. If the second menu wrote the defaults again, the
    // vibration and performance checks below would fail.
    first.ChangeVibrationsStatus();
    first.SetHighPerformancesStatus(true);
    first.LevelDown();
    EXPECT_EQ(Store().GetInt("Level", -1), 0);
    World.Destroy(&first.GetObject());
    // The destruction takes effect as the world steps, so the old instance is gone before the
    // second menu claims its place.
    Step();
    EXPECT_EQ(MyMenu::Instance(), nullptr);

    MyMenu& second = MakeMenu();
    EXPECT_EQ(MyMenu::Instance(), &second);
    EXPECT_FALSE(second.GetVibrationsStatus());
    EXPECT_TRUE(second.GetHighPerformancesStatus());
    EXPECT_EQ(Store().GetInt("VibrationsStatus", -1), 0);
    // Level 0 is not a level: the next menu puts it back to 1.
    EXPECT_EQ(second.GetLevel(), 1);
    EXPECT_EQ(Store().GetInt("Level"), 1);
}

TEST_F(MyMenuTest, GarbledStoredValuesReadAsTheDefaults) {
    // A text where a number is expected does not count as a launch already made, so the defaults
    // are written and FirstLaunch becomes a proper 1.
    Store().SetString("FirstLaunch", "yes");
    Store().SetString("VibrationsStatus", "off");
    // A float in an integer key is not cut down to 3. It counts as unreadable, and the level falls
    // back to 1.
    Store().SetFloat("Level", 3.5f);
    MyMenu& menu = MakeMenu();
    EXPECT_TRUE(menu.GetVibrationsStatus());
    EXPECT_EQ(menu.GetLevel(), 1);
    EXPECT_EQ(Store().GetInt("FirstLaunch"), 1);
}

TEST_F(MyMenuTest, ScoresAndBestScoreShowOnTheirLabels) {
    MyMenu& menu = MakeMenu();
    menu.BestScore.NewRecordText = "NEW RECORD!";
    menu.SetMainMenu();
    // The score starts at 0, so 1200 beats a best score that was never set, and the new best is
    // stored at once instead of at game over. On the label, thousands are set apart by a space.
    menu.AddToScore(1200);
    EXPECT_EQ(Store().GetInt("BestScore"), 1200);
    const auto* score = menu.ElementObject(MenuElement::Score)->GetComponentInChildren<engine::UiText>(true);
    EXPECT_EQ(score->Text(), "1 200");

    // The best score made after the record shows the record message once, then the best score again.
    const auto bestText = [&menu] {
        return menu.ElementObject(MenuElement::BestScore)->GetComponentInChildren<engine::UiText>(true)->Text();
    };
    menu.SetGameMenu();
    Seconds(1.5f);
    menu.SetGameOverMenu();
    EXPECT_EQ(bestText(), "NEW RECORD!");
    menu.SetGameMenu();
    Seconds(1.5f);
    menu.SetMainMenu();
    EXPECT_EQ(bestText(), "Best : 1 200");

    // Values are clamped to 0..1 at both ends: 1.7 is kept as 1 and -0.2 as 0.
    menu.SetProgression(1.7f);
    EXPECT_EQ(menu.GetProgression(), 1.0f);
    menu.SetProgression(-0.2f);
    EXPECT_EQ(menu.GetProgression(), 0.0f);
}

TEST_F(MyMenuTest, ScoreHistoryDropsTheOldestPastTheCap) {
    MyMenu& menu = MakeMenu();
    // The cap is lowered to 10 so that the list stored below is exactly full. Adding 11 then
    // pushes out the 1 at the front, as the newest score goes to the end.
    menu.ProgressGraph.NombreDePointsMax = 10;
    MyLib::SetStoredList("ScoreHistory", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    menu.AddInScoreHistory(11);
    EXPECT_EQ(menu.GetScoreHistory(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(MyMenuTest, AChartWhoseMinimumIsNotBelowItsMaximumIsRefused) {
    Sdk->RewardedVideoAvailable = false;
    MyMenu& menu = MakeMenu();
    // Equal bounds are the edge case: 5 is not below 5, so this counts as a bad setup just as a
    // larger minimum would.
    menu.ProgressGraph.NombreDePointsMin = 5;
    menu.ProgressGraph.NombreDePointsMax = 5;
    // Started before the state is set, because the error is logged during that call.
    engine::LogCapture log;
    menu.SetGameOverMenu();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, MyMenu::c_PointsError));
    EXPECT_FALSE(menu.OnScreen(MenuElement::ProgressGraph));
    // The refusal comes before the score is saved, unlike the case of too few scores, where the
    // history still grows.
    EXPECT_TRUE(MyLib::GetStoredList("ScoreHistory").empty());
}

// Fewer stored scores than the chart's minimum: the score is kept, the chart waits.
TEST_F(MyMenuTest, AFreshInstallRecordsTheScoreButShowsNoChartBelowTheMinimum) {
    Sdk->RewardedVideoAvailable = false;
    MyMenu& menu = MakeMenu();
    // After this game over there is one stored score against a minimum of 3, so the chart stays
    // hidden while the 75 is kept towards it.
    menu.ProgressGraph.NombreDePointsMin = 3;
    MyMenu::ScoreValue = 75;
    menu.SetGameOverMenu();
    EXPECT_EQ(MyLib::GetStoredList("ScoreHistory"), std::vector<int>{75});
    EXPECT_FALSE(menu.OnScreen(MenuElement::ProgressGraph));
}

TEST_F(MyMenuTest, GameOverWithAVideoReadyOffersTheReviveInsteadOfTheRestart) {
    Sdk->RewardedVideoAvailable = true;
    MyMenu& menu = MakeMenu();
    // Both templates must be in place before the state is set, since the two buttons are made from
    // them during that call.
    menu.ReviveButtonTemplate = engine::Resources::Load<engine::Template>("MyMenu/Offers/ReviveButton");
    menu.NoThanksButton = engine::Resources::Load<engine::Template>("MyMenu/Offers/NoThanksButton");
    menu.SetGameOverMenu();
    // The table shows the restart button at game over. A ready video overrides it.
    EXPECT_FALSE(menu.OnScreen(MenuElement::RestartButton));
    engine::Object* revive = menu.ReviveButtonObject();
    engine::Object* noThanks = menu.NoThanksButtonObject();
    ASSERT_NE(revive, nullptr);
    ASSERT_NE(noThanks, nullptr);
    // At 1 s the revive has grown to full size, while the decline is still at scale 0 because it
    // waits 3 s.
    Seconds(1.0f);
    EXPECT_NEAR(revive->GetTransform().LocalScale().x, 1.0f, 0.01f);
    EXPECT_EQ(noThanks->GetTransform().LocalScale().x, 0.0f);
    Seconds(3.0f);  // 4 s: the decline grew in after 3 s, over 0.3 s
    EXPECT_NEAR(noThanks->GetTransform().LocalScale().x, 1.0f, 0.01f);
    // Leaving the state puts both away at once; they are kept for the next offer.
    menu.SetMainMenu();
    // No frame runs between the state change and these checks, so the scales are set to 0 directly
    // and not eased. Both pointers can still be read because the buttons are hidden and not
    // destroyed.
    EXPECT_EQ(revive->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(noThanks->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(MyMenuTest, TheBackgroundButtonActsOnlyInTheMainMenu) {
    CallCounter& counter = Make<CallCounter>("Counter");
    MyMenu& menu = MakeMenu();
    const engine::DesignerCall call = HitOf(counter);
    // The same call is wired to the click and to the pointer-down event. At game over neither may
    // fire, and in the main menu each fires once, which gives 2.
    menu.BackgroundButton.OnClickMainMenuEvent.Calls.push_back(call);
    menu.BackgroundButton.OnPointerDownMainMenuEvent.Calls.push_back(call);
    menu.SetGameOverMenu();
    menu.BackgroundButtonClickedActions();
    menu.BackgroundButtonPointerDownActions();
    EXPECT_EQ(counter.Hits, 0);
    menu.SetMainMenu();
    menu.BackgroundButtonClickedActions();
    menu.BackgroundButtonPointerDownActions();
    EXPECT_EQ(counter.Hits, 2);
}

// The option button opens the bar in place of the credits; the bar's vibration button switches the stored option
// and then raises its designers' event; the option button closes the bar again.
TEST_F(MyMenuTest, TheOptionButtonOpensTheBarWhoseButtonsSwitchTheStoredOptions) {
    CallCounter& counter = Make<CallCounter>("Counter");
    MyMenu& menu = MakeMenu();
    menu.ButtonBar.Vibration_Button_Clicked_Event.Calls.push_back(HitOf(counter));
    menu.SetMainMenu();
    Seconds(0.5f);
    auto* option = menu.ElementObject(MenuElement::OptionButton)->GetComponentInChildren<ButtonScript>(true);
    ASSERT_NE(option, nullptr);
    // Raises the click without a pointer. The bar and the credits change places within this call,
    // so the checks need no frame in between.
    option->RaiseClick();
    ASSERT_TRUE(menu.OnScreen(MenuElement::ButtonBar));
    EXPECT_FALSE(menu.OnScreen(MenuElement::Credits));

    // The vibration button is taken as the bar's first child, so this line depends on the order of
    // the buttons in the bar.
    auto* vibrations =
        menu.ElementObject(MenuElement::ButtonBar)->GetTransform().Child(0)->GetObject().GetComponentInChildren<ButtonScript>(true);
    ASSERT_NE(vibrations, nullptr);
    vibrations->RaiseClick();
    // The option is 1 by default on a first launch, so one click turns it off, in the menu and in
    // the store alike.
    EXPECT_FALSE(menu.GetVibrationsStatus());
    EXPECT_EQ(Store().GetInt("VibrationsStatus", -1), 0);
    EXPECT_EQ(counter.Hits, 1);

    option->RaiseClick();
    EXPECT_FALSE(menu.OnScreen(MenuElement::ButtonBar));
    EXPECT_TRUE(menu.OnScreen(MenuElement::Credits));
}

// Content with only a score and a restart button, and no sprites: every other element stays hidden, the button
// without its picture too, and each missing piece is logged once however often its state comes back.
TEST_F(MyMenuTest, MissingTemplatesAndSpritesHideTheirElementsWithOneErrorEach) {
    testing_support::TempDir content;
    // Writes one template file where the menu looks for it. The stream is a temporary that closes
    // at the end of its statement, so the file is complete before the content folder is opened.
    const auto write = [&content](const std::string& name, const std::string& text) {
        const std::filesystem::path path = content.Path() / "MyMenu/Templates" / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    write("Score", R"({"name": "Score", "components": [{"type": "UiRect"}, {"type": "UiText"}]})");
    write("RestartButton", R"({"name": "RestartButton", "components": [{"type": "UiRect"}, {"type": "UiImage"}]})");
    // The constructor has already opened the shipped content. It is closed first, so that the menu
    // finds nothing but the two files above.
    engine::Resources::Close();
    engine::Resources::Open(content.Path());
    // Without a video the table asks for the restart button at game over. It has a template but no
    // sprite, and that is the second kind of missing piece tested here.
    Sdk->RewardedVideoAvailable = false;

    // The capture begins before the menu is made, so an error logged while it is being set up
    // would be counted too.
    engine::LogCapture log;
    MyMenu& menu = MakeMenu();
    // Together with the call after the loop, game over is entered three times and the main menu
    // twice. Logging on every entry would therefore push the counts below past 1.
    for (int round = 0; round < 2; ++round) {
        menu.SetGameOverMenu();
        Seconds(0.5f);
        menu.SetMainMenu();
        Seconds(1.5f);
    }
    menu.SetGameOverMenu();
    for (size_t i = 0; i < c_MenuElementCount; ++i) {
        const auto element = static_cast<MenuElement>(i);
        EXPECT_EQ(menu.OnScreen(element), element == MenuElement::Score) << c_MenuElementNames[i];
    }
    int titleErrors = 0;
    int restartSpriteErrors = 0;
    // Errors are matched by the path in their text, one for a missing template and one for a
    // missing sprite. Messages below error level are skipped.
    for (const engine::LogRecord& record : log.Records()) {
        if (record.Level != engine::LogLevel::Error) continue;
        if (record.Text.find("MyMenu/Templates/Title") != std::string::npos) ++titleErrors;
        if (record.Text.find("MyMenu/Sprites/RestartButton_Sprite") != std::string::npos) ++restartSpriteErrors;
    }
    EXPECT_EQ(titleErrors, 1);
    EXPECT_EQ(restartSpriteErrors, 1);
}

}  // namespace
