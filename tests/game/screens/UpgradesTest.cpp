// The upgrade tracks (levels, prices, multipliers), their buttons on the victory screen of "Main" as shipped,
// the unlocked-obstacle panel, and the offline earnings paid when the game scene starts, on a fake clock.

#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/ui/Screen.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/progression/IncrementalButton.h"
#include "game/progression/IncrementalManager.h"
#include "game/progression/OfflineEarningsManager.h"
#include "game/progression/UnlockObstacleManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/VictoryView.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Simulated frame length, a thirtieth of a second, passed with each Step so that animations and
// timers advance by a fixed amount and not by real time.
constexpr float c_FrameDt = 1.0f / 30.0f;
using Type = IncrementalType;

// ---- Levels, prices and multipliers ------------------------------------------------------------------------

class UpgradeLevelsTest : public game_testing::GameTest {
protected:
    // The cohort override has to come before the manager, because the manager keeps the cohort it
    // was created under; a later override does not reach it. The returned reference belongs to an
    // object in the test's world, so it is good only until that object is destroyed.
    IncrementalManager& MakeManager(const std::string& cohort) {
        OstrelVeyra::SetCohortOverride(cohort);
        IncrementalManager& manager = Make<IncrementalManager>("IncrementalManager");
        Make<GameStateManager>("GameStateManager");
        return manager;
    }
};

// Creating the manager leaves the store untouched; the first GetLevel on a track is what writes
// its key. That is why the HasKey checks stand before the level reads and the GetInt checks after
// them.
TEST_F(UpgradeLevelsTest, AFreshInstallStartsEveryTrackAtOneAndWritesTheKeys) {
    IncrementalManager& upgrades = MakeManager("FIRST_Incremental");
    for (const char* key : {"SpeedLevel", "OfflineEarningsLevel", "SpiralSizeLevel", "SpiralThrowSpeedLevel",
                            "UnlockObstaclesLevel"})
        EXPECT_FALSE(Store().HasKey(key)) << key;
    for (Type type : {Type::SPEED, Type::OFFLINE_EARNINGS, Type::SPIRAL_SIZE, Type::SPIRAL_THROW_SPEED,
                      Type::UNLOCK_OBSTACLES})
        EXPECT_EQ(upgrades.GetLevel(type), 1);
    // The default of -5 tells a key that was really written as 1 from one that is still missing.
    for (const char* key : {"SpeedLevel", "OfflineEarningsLevel", "SpiralSizeLevel", "SpiralThrowSpeedLevel",
                            "UnlockObstaclesLevel"})
        EXPECT_EQ(Store().GetInt(key, -5), 1) << key;
    // 7 is none of the five tracks above; such a value reads as level 0, below the lowest real
    // level, instead of failing.
    EXPECT_EQ(upgrades.GetLevel(static_cast<Type>(7)), 0);
    EXPECT_EQ(upgrades.GetLevelMax(Type::SPIRAL_SIZE), 1000);
    EXPECT_EQ(upgrades.GetLevelMax(Type::UNLOCK_OBSTACLES), 20);
}

// The SPEED rows show the first level priced apart from the rest: 10 at level 1, then 40 + 10 *
// level, so 60 at level 2, 70 at 3 and 140 at 10. UNLOCK_OBSTACLES has its own scale, 100 at level
// 1 and 200 at 3.
TEST_F(UpgradeLevelsTest, PricesFollowTheLevel) {
    IncrementalManager& upgrades = MakeManager("SECOND_Incremental");
    struct PriceCase {
        Type Track;
        int Level;
        int Price;
    };
    for (const PriceCase& c : {PriceCase{Type::SPEED, 1, 10}, PriceCase{Type::SPEED, 2, 60}, PriceCase{Type::SPEED, 3, 70},
                               PriceCase{Type::SPEED, 10, 140}, PriceCase{Type::UNLOCK_OBSTACLES, 1, 100},
                               PriceCase{Type::UNLOCK_OBSTACLES, 3, 200}}) {
        upgrades.SetLevel(c.Track, c.Level);
        EXPECT_EQ(upgrades.GetPrice(c.Track), c.Price) << static_cast<int>(c.Track) << " at " << c.Level;
    }
    // A level-up is written at once and survives a new manager (a relaunch).
    upgrades.SetLevel(Type::SPEED, 4);
    upgrades.LevelUp(Type::SPEED);
    EXPECT_EQ(Store().GetInt("SpeedLevel"), 5);
    // The second manager shares only the store with the first, so reading 5 proves the level came
    // from the saved key and not from memory.
    EXPECT_EQ(Make<IncrementalManager>("Relaunched").GetLevel(Type::SPEED), 5);
}

// Each bad value goes to the nearest end of its own track: 57 becomes 20, -3 becomes 1 and 5000
// becomes 1000. The corrected value is also written back, as the UnlockObstaclesLevel check shows,
// so the bad one does not stay in the store.
TEST_F(UpgradeLevelsTest, StoredLevelsOutsideTheTrackAreClampedAndLogged) {
    Store().SetInt("UnlockObstaclesLevel", 57);
    Store().SetInt("SpiralSizeLevel", -3);
    Store().SetInt("SpeedLevel", 5000);
    // Capturing starts before the manager exists, so an error is caught whether it is logged at
    // creation or at the first read of a level.
    engine::LogCapture log;
    IncrementalManager& upgrades = MakeManager("SECOND_Incremental");
    EXPECT_EQ(upgrades.GetLevel(Type::UNLOCK_OBSTACLES), 20);
    EXPECT_EQ(upgrades.GetLevel(Type::SPIRAL_SIZE), 1);
    EXPECT_EQ(upgrades.GetLevel(Type::SPEED), 1000);
    EXPECT_EQ(Store().GetInt("UnlockObstaclesLevel"), 20);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnlockObstaclesLevel"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpiralSizeLevel"));
}

// One row of the multiplier table: the cohort to create the manager under, the track, the level to
// set and the multiplier expected from them.
struct MultiplierCase {
    const char* Cohort;
    Type Track;
    int Level;
    float Value;
};

// Takes MakeManager from the levels fixture and adds the table row as the test parameter, so each
// row runs against a world of its own.
class UpgradeMultiplierTest : public UpgradeLevelsTest, public testing::WithParamInterface<MultiplierCase> {};

TEST_P(UpgradeMultiplierTest, EachCohortTrackAndLevelGivesItsMultiplier) {
    const MultiplierCase& c = GetParam();
    IncrementalManager& upgrades = MakeManager(c.Cohort);
    upgrades.SetLevel(c.Track, c.Level);
    EXPECT_NEAR(upgrades.GetMultiplicator(c.Track), c.Value, 1e-3f);
}

// Upgraded tracks move in a straight line from level 1 to level 20 and stay flat beyond it: the
// fraction is (level - 1) / 19, so SPIRAL_SIZE at level 10 gives 0.25 + 1.75 * 9 / 19, about
// 1.079, and level 25 gives the same 2.0 as level 20. UNLOCK_OBSTACLES in SECOND_Incremental
// yields the level itself. A track outside the player's cohort gives its neutral value whatever
// its level: 1 for the two spiral tracks, 0 for the others.
INSTANTIATE_TEST_SUITE_P(
    Table, UpgradeMultiplierTest,
    testing::Values(MultiplierCase{"FIRST_Incremental", Type::SPIRAL_SIZE, 1, 0.25f},
                    MultiplierCase{"FIRST_Incremental", Type::SPIRAL_SIZE, 10, 0.25f + 1.75f * 9.0f / 19.0f},
                    MultiplierCase{"FIRST_Incremental", Type::SPIRAL_SIZE, 20, 2.0f},
                    MultiplierCase{"FIRST_Incremental", Type::SPIRAL_SIZE, 25, 2.0f},
                    MultiplierCase{"FIRST_Incremental", Type::SPIRAL_THROW_SPEED, 1, 0.5f},
                    MultiplierCase{"FIRST_Incremental", Type::SPIRAL_THROW_SPEED, 20, 2.0f},
                    MultiplierCase{"FIRST_Incremental", Type::OFFLINE_EARNINGS, 1, 1.0f},
                    MultiplierCase{"FIRST_Incremental", Type::OFFLINE_EARNINGS, 20, 10.0f},
                    MultiplierCase{"FIRST_Incremental", Type::SPEED, 20, 0.0f},
                    MultiplierCase{"FIRST_Incremental", Type::UNLOCK_OBSTACLES, 3, 0.0f},
                    MultiplierCase{"SECOND_Incremental", Type::SPEED, 1, 0.0f},
                    MultiplierCase{"SECOND_Incremental", Type::SPEED, 10, 9.0f / 19.0f},
                    MultiplierCase{"SECOND_Incremental", Type::SPEED, 25, 1.0f},
                    MultiplierCase{"SECOND_Incremental", Type::OFFLINE_EARNINGS, 10, 1.0f + 9.0f * 9.0f / 19.0f},
                    MultiplierCase{"SECOND_Incremental", Type::UNLOCK_OBSTACLES, 3, 3.0f},
                    MultiplierCase{"SECOND_Incremental", Type::SPIRAL_SIZE, 20, 1.0f},
                    MultiplierCase{"SECOND_Incremental", Type::SPIRAL_THROW_SPEED, 20, 1.0f},
                    MultiplierCase{"Control", Type::SPIRAL_SIZE, 20, 1.0f},
                    MultiplierCase{"Control", Type::SPIRAL_THROW_SPEED, 20, 1.0f},
                    MultiplierCase{"Control", Type::SPEED, 20, 0.0f},
                    MultiplierCase{"Control", Type::OFFLINE_EARNINGS, 20, 0.0f},
                    MultiplierCase{"Control", Type::UNLOCK_OBSTACLES, 20, 0.0f}));

TEST_F(UpgradeLevelsTest, TheCohortIsFixedAtCreationAndTheFinishThrowsAsFarForEveryone) {
    IncrementalManager& upgrades = MakeManager("FIRST_Incremental");
    upgrades.SetLevel(Type::SPIRAL_THROW_SPEED, 20);
    OstrelVeyra::SetCohortOverride("Control");
    EXPECT_FLOAT_EQ(upgrades.GetMultiplicator(Type::SPIRAL_THROW_SPEED), 2.0f);
    // The state alone changes the result: the level is still 20 and the cohort still
    // FIRST_Incremental, yet the throw multiplier drops from 2.0 to 1.0 in FINISH.
    GameStateManager::Change(GameState::FINISH);
    EXPECT_FLOAT_EQ(upgrades.GetMultiplicator(Type::SPIRAL_THROW_SPEED), 1.0f);
    // Without a manager, carving reads the neutral multipliers.
    World.Destroy(&upgrades.GetObject());
    Step(1, c_FrameDt);
    // The static form needs no instance, so callers can use it in a scene that has no manager. Its
    // fallbacks are the same neutral values as in the table, 1 for size and 0 for speed.
    EXPECT_FLOAT_EQ(IncrementalManager::Multiplicator(Type::SPIRAL_SIZE), 1.0f);
    EXPECT_FLOAT_EQ(IncrementalManager::Multiplicator(Type::SPEED), 0.0f);
}

// ---- "Main" as shipped: the victory screen's buttons and the obstacle panel ---------------------------------

class MainSceneTest : public game_testing::GameTest {
protected:
    // Screen size and safe area are global, so they are set here to keep the layout independent of
    // whichever test ran before.
    MainSceneTest() {
        engine::Display::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        game_testing::PrepareMainScene(World);
    }
    // The clock and the resources outlive the world of a single test. Clearing the clock here also
    // covers derived fixtures that install a fake one, so they need no destructor for it.
    ~MainSceneTest() override {
        engine::Clock::Set(nullptr);
        engine::Resources::Close();
    }
    // Cohort and stored level are set before the scene loads, since its managers read their state
    // as they start; the three frames then let the scene settle. A test that needs other stored
    // values must write them before calling this. The function returns void because the ASSERT
    // macros require it.
    void Load(const std::string& cohort) {
        OstrelVeyra::SetCohortOverride(cohort);
        Store().SetInt("Level", 2);
        ASSERT_TRUE(World.Scenes().Load("Main"));
        Step(3, c_FrameDt);
    }
    // Adding 0.5 rounds to the nearest whole frame. One second is 30 frames, and without the
    // rounding a quotient a hair under 30 would be cut to 29.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_FrameDt + 0.5f), c_FrameDt); }
    static int Coins() { return GameScript::Instance()->Credits(); }
};

class UpgradeButtonsTest : public MainSceneTest {
protected:
    // A win with `coins` in hand: the victory screen shows and fills its upgrade panel.
    void Win(const std::string& cohort, int coins) {
        Load(cohort);
        GameScript* game = GameScript::Instance();
        ASSERT_NE(game, nullptr);
        // Credits are set after the load, replacing whatever the scene started with, and before
        // the win, because the buttons choose between coins and video from the balance when the
        // panel is filled.
        game->SetCredits(coins);
        game->StartGame();
        GameStateManager::Change(GameState::WIN);
        Step(2, c_FrameDt);
        Screen = UIManager::Instance()->GetView<VictoryView>();
        ASSERT_NE(Screen, nullptr);
        // The panel is looked up beneath the victory view, and only after the two frames that
        // follow the WIN state. Results go into members because a function using ASSERT cannot
        // return them.
        Panel = Screen->GetObject().GetComponentInChildren<ViewIncremental>();
        ASSERT_NE(Panel, nullptr);
    }
    // The index is the button's position in the panel, which depends on the cohort. at() throws
    // for a position that does not exist, as for every index under Control, where the list is
    // empty.
    IncrementalButton& Button(size_t index) { return *Panel->IncrementalButtons.at(index).Get(); }
    // Reads the label as drawn, rich-text tags included, so expectations must spell out the markup
    // as well as the number.
    static std::string Price(IncrementalButton& button) { return button.PriceText->Text(); }

    // Both pointers are null until Win has run and own nothing; the objects belong to the loaded
    // scene.
    VictoryView* Screen = nullptr;
    ViewIncremental* Panel = nullptr;
};

// Only the empty side is checked here. The three-track side is asserted at the start of the
// FIRST_Incremental and SECOND_Incremental tests below.
TEST_F(UpgradeButtonsTest, ACohortGetsItsThreeTracksAndOthersNone) {
    Win("Control", 100);
    EXPECT_TRUE(Panel->IncrementalButtons.empty());
}

// The starting 75 coins are chosen to pay for exactly two levels: 75 - 10 = 65, then 65 - 60 = 5.
// The third level costs 70, so the remaining 5 push the button into video mode for the last part
// of the test.
TEST_F(UpgradeButtonsTest, CoinsBuyALevelAtItsOwnPriceOnceATapAndTheLookFollows) {
    Win("FIRST_Incremental", 75);
    ASSERT_EQ(Panel->IncrementalButtons.size(), 3u);
    EXPECT_EQ(Button(0).ButtonType, Type::SPIRAL_SIZE);
    EXPECT_EQ(Button(1).ButtonType, Type::SPIRAL_THROW_SPEED);
    EXPECT_EQ(Button(2).ButtonType, Type::OFFLINE_EARNINGS);
    IncrementalButton& size = Button(0);
    EXPECT_EQ(size.CurrentMode, IncrementalButton::ButtonMode::COINS);
    EXPECT_TRUE(size.Available());
    EXPECT_EQ(Price(size), "10");
    EXPECT_EQ(size.LevelText->Text(), "LVL.1");
    EXPECT_EQ(size.ButtonImage->GetSprite(), size.BlueWood);
    EXPECT_TRUE(size.CoinIcon->GetObject().ActiveSelf());
    EXPECT_FALSE(size.RV_Icon->GetObject().ActiveSelf());

    size.ButtonComponent->OnClick.Raise();
    EXPECT_EQ(Coins(), 65);  // the price before the level-up
    EXPECT_EQ(Store().GetInt("SpiralSizeLevel"), 2);
    EXPECT_EQ(size.LevelText->Text(), "LVL.2");
    EXPECT_EQ(Price(size), "60");
    size.ButtonComponent->OnClick.Raise();
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(Store().GetInt("SpiralSizeLevel"), 3);

    // 5 coins and no video: the free offer greyed out, not clickable, and a tap changes nothing.
    Sdk->RewardedVideoAvailable = false;
    // Changing the field on the fake SDK notifies nobody, so the panel has to be refreshed by hand
    // before the button reflects it.
    Panel->InitAllButtons();
    EXPECT_EQ(size.CurrentMode, IncrementalButton::ButtonMode::RV);
    EXPECT_FALSE(size.Available());
    EXPECT_FALSE(size.ButtonComponent->Interactable());
    // The offer keeps the coin price in view, struck through: 70 is the price at level 3, the
    // level reached by the two purchases.
    EXPECT_EQ(Price(size), "FREE\n<size=80%><s>70</s><sprite=0><size=100%>");
    EXPECT_EQ(size.ButtonImage->GetSprite(), size.GreyWood);
    EXPECT_FLOAT_EQ(size.PriceText->GetColor().a, 0.6f);
    EXPECT_FLOAT_EQ(size.RV_Icon->GetColor().a, 0.6f);
    EXPECT_TRUE(size.RV_Icon->GetObject().ActiveSelf());
    // Calling the handler directly skips the button's interactable flag, so this checks that the
    // handler itself refuses when the offer is not available.
    size.CALLBACK_buttonClicked();
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(Store().GetInt("SpiralSizeLevel"), 3);
}

// With 5 coins the first level, at 10, is out of reach, so the button starts in video mode, and it
// is unavailable because no video is ready yet.
TEST_F(UpgradeButtonsTest, AWatchedVideoLevelsUpForFreeAndASkippedOneOnlyRefreshes) {
    Win("FIRST_Incremental", 5);
    IncrementalButton& throwing = Button(1);
    EXPECT_EQ(throwing.CurrentMode, IncrementalButton::ButtonMode::RV);
    EXPECT_FALSE(throwing.Available());
    // A video loading while the victory screen is up turns the offer on.
    Sdk->RewardedVideoAvailable = true;
    // Unlike the previous test, nothing calls InitAllButtons: the availability report alone must
    // reach the button and refresh it.
    OstrelVeyra::ReportRewardedVideoAvailability(true);
    EXPECT_TRUE(throwing.Available());
    EXPECT_EQ(throwing.ButtonImage->GetSprite(), throwing.GreenWood);

    throwing.ButtonComponent->OnClick.Raise();
    throwing.ButtonComponent->OnClick.Raise();  // a second tap while the video plays asks for nothing more
    // False stands for a video that was not watched to the end. The level stays at 1, and the
    // button must be usable again afterwards, which the next tap relies on.
    ASSERT_TRUE(Sdk->CompleteRewardedVideo(false));
    EXPECT_EQ(Store().GetInt("SpiralThrowSpeedLevel"), 1);
    throwing.ButtonComponent->OnClick.Raise();
    ASSERT_TRUE(Sdk->CompleteRewardedVideo(true));
    // No request is left to complete, so one finished video can grant only one level.
    EXPECT_FALSE(Sdk->CompleteRewardedVideo(true));
    EXPECT_EQ(Store().GetInt("SpiralThrowSpeedLevel"), 2);
    EXPECT_EQ(Coins(), 5);
}

// The label names the obstacle that the next level would open, so it runs one step ahead of the
// current level: SAW at level 1, TARGET at level 2, and nothing once the next level opens nothing.
// The 1000 coins cover all three purchases, so the button does not fall back to video on the way.
TEST_F(UpgradeButtonsTest, TheObstacleTrackShowsWhatComesNextPresentsItOnceAndEndsAtMax) {
    Win("SECOND_Incremental", 1000);
    ASSERT_EQ(Panel->IncrementalButtons.size(), 3u);
    // The obstacle track needs the derived button type for its next-unlock display; a plain
    // IncrementalButton in this slot would give null here.
    auto* obstacles = dynamic_cast<IncrementalButtonUnlockObstacles*>(&Button(2));
    ASSERT_NE(obstacles, nullptr);
    UnlockObstacleManager* unlocks = UnlockObstacleManager::Instance();
    ASSERT_NE(unlocks, nullptr);
    // The shipped ladder opens the saw at level 2 and the target at 3.
    ASSERT_TRUE(obstacles->CurrentDisplayUnlockElement.has_value());
    EXPECT_EQ(obstacles->CurrentDisplayUnlockElement->ElementType, PathElementType::SAW);
    EXPECT_EQ(obstacles->LevelText->Text(), "SAW");
    EXPECT_EQ(Price(*obstacles), "100");

    obstacles->ButtonComponent->OnClick.Raise();
    EXPECT_EQ(Coins(), 900);
    UnlockObstaclePanel* panel = unlocks->Panel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ObstacleText->Text(), "SAW");
    EXPECT_EQ(obstacles->LevelText->Text(), "TARGET");
    // A second unlock while the panel is up shows nothing new.
    obstacles->ButtonComponent->OnClick.Raise();
    EXPECT_EQ(unlocks->Panel.Get(), panel);
    EXPECT_EQ(panel->ObstacleText->Text(), "SAW");
    panel->CALLBACK_GetItButton();
    // The manager lets go of the panel at the tap itself, before any frame runs, so the local
    // pointer must not be used from here on. The second of frames after it gives the closing time
    // to finish before the next purchase.
    EXPECT_EQ(unlocks->Panel.Get(), nullptr);
    RunFor(1.0f);
    // A level that unlocks nothing shows no panel, and nothing is announced for it.
    obstacles->ButtonComponent->OnClick.Raise();
    EXPECT_EQ(unlocks->Panel.Get(), nullptr);
    EXPECT_FALSE(obstacles->CurrentDisplayUnlockElement.has_value());
    EXPECT_EQ(obstacles->LevelText->Text(), "");
    EXPECT_FLOAT_EQ(obstacles->IncrementalIcon->GetColor().a, 0.0f);

    // SetLevel changes the stored level but not the button's look, hence the refresh that follows.
    // 20 is the top of this track.
    IncrementalManager::Instance()->SetLevel(Type::UNLOCK_OBSTACLES, 20);
    Panel->InitAllButtons();
    EXPECT_EQ(Price(*obstacles), "<size=120%>MAX");
    EXPECT_FALSE(obstacles->ButtonComponent->Interactable());
    const int before = Coins();
    // Again past the interactable flag: at the top level the handler must not charge, even with
    // coins left.
    obstacles->CALLBACK_buttonClicked();
    EXPECT_EQ(Coins(), before);
}

// ---- Offline earnings -----------------------------------------------------------------------------------

// 2026-03-10 20:00:00, local = UTC.
constexpr int64_t c_Now = 1'773'172'800'000LL;

// Runs the shipped scene on a clock that moves only when a test advances it. Each test writes the
// stored date first and loads the scene afterwards, because the earnings are worked out as the
// scene starts.
class OfflineEarningsTest : public MainSceneTest {
protected:
    // The member initialiser has already built the fake clock when this body runs, and it is
    // installed before any scene is loaded. The base destructor removes it.
    OfflineEarningsTest() { engine::Clock::Set(Clock); }
    // The date is kept as six separate integers, one key for each field, such as
    // OfflineEarningDateyear. Milliseconds have no key and are lost.
    void StoreDate(const engine::DateTime& date) {
        const std::array<int, 6> values = {date.Year, date.Month, date.Day, date.Hour, date.Minute, date.Second};
        const std::array<const char*, 6> fields = {"year", "month", "day", "hour", "minute", "second"};
        for (size_t i = 0; i < 6; ++i) Store().SetInt(std::string("OfflineEarningDate") + fields[i], values[i]);
    }
    // Fractions of a minute are kept: 4.9 minutes before 20:00:00 is 294,000 ms, stored as
    // 19:55:06. The UTC fields can be stored as local ones only because this clock has no offset.
    void StoreMinutesAgo(double minutes) {
        StoreDate(engine::DateTime::FromUnixMilliseconds(c_Now - static_cast<int64_t>(minutes * 60'000.0)));
    }
    // Milliseconds are not restored, so the result compares equal only to dates that fall on a
    // whole second.
    engine::DateTime StoredDate() {
        engine::DateTime d;
        d.Year = Store().GetInt("OfflineEarningDateyear");
        d.Month = Store().GetInt("OfflineEarningDatemonth");
        d.Day = Store().GetInt("OfflineEarningDateday");
        d.Hour = Store().GetInt("OfflineEarningDatehour");
        d.Minute = Store().GetInt("OfflineEarningDateminute");
        d.Second = Store().GetInt("OfflineEarningDatesecond");
        return d;
    }
    // Null means either that no manager exists or that it shows no panel; the tests that expect no
    // payment do not tell the two apart.
    OfflineEarningsPanel* Shown() {
        OfflineEarningsManager* manager = OfflineEarningsManager::Instance();
        return manager ? manager->Panel.Get() : nullptr;
    }

    // Shared with engine::Clock, so advancing this member moves the time the game sees.
    std::shared_ptr<engine::FakeClock> Clock = std::make_shared<engine::FakeClock>(c_Now);
};

TEST_F(OfflineEarningsTest, TheFirstStartRecordsNowAndPaysNothing) {
    Load("FIRST_Incremental");
    EXPECT_EQ(Shown(), nullptr);
    // Cutting the time to a whole second matches what the store can hold. c_Now already ends on
    // one, so this matters only if the constant is changed.
    EXPECT_EQ(StoredDate(), engine::DateTime::FromUnixMilliseconds(c_Now - c_Now % 1000));
}

TEST_F(OfflineEarningsTest, FiveHundredMinutesPayTheCapAndATapCollectsOnce) {
    StoreMinutesAgo(500);
    Load("FIRST_Incremental");
    OfflineEarningsPanel* panel = Shown();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CoinsText->Text(), "<sprite=0>240");  // 2 a minute for the 120 minutes of the cap
    const int before = Coins();
    panel->CALLBACK_GetItButton();
    // The panel still exists after the first tap, so a quick second one reaches the handler and
    // must add nothing.
    panel->CALLBACK_GetItButton();
    EXPECT_EQ(Coins(), before + 240);
    RunFor(1.0f);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Coins(), before + 240);
    // Collected: the next pause records the date, and the next start counts from there.
    Clock->Advance(60'000);
    World.SendPause(true);
    EXPECT_EQ(StoredDate(), engine::DateTime::FromUnixMilliseconds(c_Now + 60'000));
}

// Writing the date on pause or quit here would throw away the 4.9 minutes already gathered.
// Keeping it lets short absences add up until they are long enough to pay.
TEST_F(OfflineEarningsTest, UncollectedOrTooShortTimeKeepsTheDate) {
    StoreMinutesAgo(4.9);
    const engine::DateTime stored = StoredDate();
    Load("FIRST_Incremental");
    EXPECT_EQ(Shown(), nullptr);
    World.SendPause(true);
    World.SendPause(false);
    World.SendQuit();
    EXPECT_EQ(StoredDate(), stored);
}

// A full year away would reach any cap, so the missing panel comes from the cohort, whose offline
// multiplier is 0. The pause leaves the old date alone too.
TEST_F(OfflineEarningsTest, APlayerOfNoUpgradeCohortIsNeverPaid) {
    StoreMinutesAgo(60 * 24 * 365);
    const engine::DateTime stored = StoredDate();
    Load("Control");
    EXPECT_EQ(Shown(), nullptr);
    World.SendPause(true);
    EXPECT_EQ(StoredDate(), stored);
}

// The three cases fail for different reasons: February 30 and month 13 are not calendar dates,
// while January 1, 2027 is valid but later than the fake now in March 2026. Each is logged,
// replaced by the present and written back to the store.
TEST_F(OfflineEarningsTest, AStoredDateThatIsNoDateOrLiesAheadCountsFromNow) {
    for (const engine::DateTime bad : {engine::DateTime{2025, 2, 30, 10, 0, 0, 0}, engine::DateTime{2025, 13, 1, 0, 0, 0, 0},
                                       engine::DateTime{2027, 1, 1, 0, 0, 0, 0}}) {
        StoreDate(bad);
        // A new capture for each date keeps an error logged for an earlier one from satisfying the
        // check.
        engine::LogCapture log;
        OfflineEarningsManager manager;
        const engine::DateTime last = manager.GetLastDate();
        EXPECT_EQ(last, engine::Clock::LocalNow()) << bad.Year << "-" << bad.Month << "-" << bad.Day;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "offline date"));
        EXPECT_EQ(StoredDate(), engine::DateTime::FromUnixMilliseconds(c_Now));
    }
}

// Each reading of this clock is one millisecond later than the one before.
class TickingClock final : public engine::IClock {
public:
    explicit TickingClock(int64_t start) : m_Now(start) {}
    // Returns the current value and then moves on, so the first reading is exactly the start time.
    // The counter is mutable because the interface makes readings const.
    int64_t UtcNowMilliseconds() const override { return m_Now++; }
    int LocalOffsetMinutes() const override { return 60; }

private:
    mutable int64_t m_Now;
};

// Reading the clock once per field would mix two years, for instance 2026 from the first reading
// with month 1 from the second. Nothing may read the clock between installing it and SetLastDate,
// or the only reading still in 2026 is used up.
TEST(OfflineEarningsDate, TheSixFieldsComeFromOneReadingAcrossMidnightOfTheYear) {
    // 2026-12-31 23:59:59.999 local (UTC+1): a second reading is already next year.
    engine::DateTime lastMoment{2026, 12, 31, 22, 59, 59, 999};
    engine::Clock::Set(std::make_shared<TickingClock>(lastMoment.ToUnixMilliseconds()));
    // There is no fixture here, so the shared settings are emptied by hand; otherwise dates left
    // by another test could be mistaken for this one's.
    engine::Settings::Instance().DeleteAll();
    OfflineEarningsManager manager;
    manager.SetLastDate();
    const engine::SettingsStore& store = engine::Settings::Instance();
    EXPECT_EQ(store.GetInt("OfflineEarningDateyear"), 2026);
    EXPECT_EQ(store.GetInt("OfflineEarningDatemonth"), 12);
    EXPECT_EQ(store.GetInt("OfflineEarningDateday"), 31);
    EXPECT_EQ(store.GetInt("OfflineEarningDatehour"), 23);
    EXPECT_EQ(store.GetInt("OfflineEarningDateminute"), 59);
    EXPECT_EQ(store.GetInt("OfflineEarningDatesecond"), 59);
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line and the
    // ticking clock does not leak into later tests.
    engine::Clock::Set(nullptr);
}

// The halves work as a pair: 2.5 giving 2 rules out rounding halves up, and 3.5 giving 4 rules out
// cutting the fraction off. The 500 minutes are capped first, 120 * 0.5 * 2 = 120, and a
// multiplier of 0 pays nothing however long the absence.
TEST(OfflineEarningsMoney, SinglePrecisionRoundedHalvesToEven) {
    OfflineEarningsManager manager;
    manager.MoneyPerMinutes = 0.5f;
    manager.NbrMinutesMax = 120;
    EXPECT_EQ(manager.MoneyFor(5.0, 1.0f), 2);   // 2.5 -> 2
    EXPECT_EQ(manager.MoneyFor(7.0, 1.0f), 4);   // 3.5 -> 4
    EXPECT_EQ(manager.MoneyFor(500.0, 2.0f), 120);
    EXPECT_EQ(manager.MoneyFor(500.0, 0.0f), 0);
}

}  // namespace
