// The victory, scrape-again and energy-used screens in the scene "Main" as shipped: the offer each victory makes
// by remote configuration, where its ways on lead (state, SDK calls with their tags), one exit per showing, the
// multiplier's reward, the zone cells, and the two short end-of-run screens stepped at 30 frames a second.

#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Display.h"
#include "engine/ui/Screen.h"
#include "game/core/Effects/TimeManager.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Score/ScoreManager.h"
#include "game/core/Score/TrackerManager.h"
#include "game/foundation/Toast/Toast.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/progression/CurrencyHelper.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"
#include "game/screens/CoinBurstFx.h"
#include "game/screens/EnergyUsedView.h"
#include "game/screens/PostProcessManager.h"
#include "game/screens/ScrapeAgainView.h"
#include "game/screens/UIManager.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/VictoryView.h"
#include "game/screens/VictoryWidgets.h"
#include "game/screens/WOF2DView.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// RunFor turns seconds into whole steps of this length, so 2.5 seconds are 75 frames. The time
// windows checked below leave a few frames of slack around each expected moment.
constexpr float c_FrameDt = 1.0f / 30.0f;
using Calls = std::vector<std::string>;

// Drives the shipped scene through one or more victories. A test first sets the remote records,
// then WinARun loads the scene if needed, wins the run and marks the point from which TakeStates
// and TakeAdCalls report. The scene is not loaded in the constructor, so that the records can
// still be changed before it starts.
class EndScreensTest : public game_testing::GameTest {
protected:
    // The connection is made before a scene is loaded, so the list also catches the states entered
    // while loading and starting; WinARun empties it later.
    EndScreensTest() {
        engine::Display::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        game_testing::PrepareMainScene(World);
        m_States = GameStateManager::OnGameStateChanged.Connect([this](GameState state) { m_Seen.push_back(state); });
    }
    // The records are reached through static accessors and outlive the test, so each one a test
    // here may change goes back to its defaults. Without this the next test would inherit, say, an
    // offered multiplier.
    ~EndScreensTest() override {
        ABTestLoader::General() = GeneralConfig{};
        ABTestLoader::Energy() = EnergyConfig{};
        ABTestLoader::Wheel() = WheelOfFortuneConfig{};
        ABTestLoader::Currency() = CurrencyConfig{};
        engine::Resources::Close();
    }

    // The level index has to be stored before the load for the scene to start as a returning
    // player's. The three steps let the scene's objects get going before a test touches them. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void LoadMain() {
        Store().SetInt("Level", 2);
        ASSERT_TRUE(World.Scenes().Load("Main"));
        Step(3, c_FrameDt);
    }
    // A returning player's run, won with `coins` coins collected.
    void WinARun(int coins = 40) {
        // Loads only once: a test may load earlier to add objects of its own, and a second or
        // third victory in the same test goes on in the same scene.
        if (!GameScript::Instance()) LoadMain();
        // After an earlier victory the menu has already started the next run, so the state is PLAY
        // here and the start is skipped.
        if (GameStateManager::Current() == GameState::IDLE) GameScript::Instance()->StartGame();
        ASSERT_EQ(GameStateManager::Current(), GameState::PLAY);
        // The tracker and the script each hold a coin count. Both are set before the win is
        // raised, because the victory screen is already the current view when Raise returns.
        TrackerManager::Run()->NbCoinsCollected = coins;
        GameScript::Instance()->CoinsCollectedInLevel = coins;
        Objective::NotifyWin.Raise();
        ASSERT_EQ(GameStateManager::Current(), GameState::WIN);
        Screen = UIManager::Instance()->GetView<VictoryView>();
        ASSERT_NE(Screen, nullptr);
        ASSERT_EQ(UIManager::Instance()->CurrentView(), Screen);
        // Everything up to and including the showing of the screen is left out of later looks: the
        // calls made so far are skipped by count, and the WIN state itself is dropped with the
        // rest of the list.
        m_SeenCalls = Sdk->Calls().size();
        m_Seen.clear();
    }
    // Adding one half before the cast rounds to the nearest frame. A quotient that lands a hair
    // below a whole number, such as 32.9999 for 1.1 seconds, would otherwise lose a frame.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_FrameDt + 0.5f), c_FrameDt); }

    // Searches the victory screen only and gives null when the widget is not there. Screen has to
    // be set, so this works only after WinARun.
    template <class T>
    T* Widget() const {
        return Screen->FindViewComponent<T>().Get();
    }
    template <class T>
    void Press() const {
        T* widget = World.FindObjectOfType<T>();
        ASSERT_NE(widget, nullptr);
        widget->Button()->OnClick.Raise();
    }
    static float Alpha(const ViewGroup* group) { return group->OpacityGroup()->Alpha(); }
    // Shown, taking presses, and in its designed place (not parked beyond an edge).
    static bool Offered(const ViewComponent* widget) {
        // All three conditions are needed: a widget can be opaque but moved away, or in place but
        // deaf to presses. Only the minimum corner of the anchors is compared, within 0.001 on
        // each axis.
        const engine::UiRect& rect = *widget->Rect();
        const bool inPlace = glm::all(glm::epsilonEqual(rect.AnchorMin(), widget->InitAnchors().Min(), 1e-3f));
        return Alpha(widget) > 0.99f && widget->IsInteractable() && inPlace;
    }
    // Looks at direct children only, and the named child must carry a UiText. A missing child
    // gives an empty string, so a comparison with the expected text fails instead of crashing.
    static std::string Text(const engine::Object& root, const char* child) {
        for (const engine::Transform* t : root.GetTransform().Children())
            if (t->GetObject().Name() == child) return t->GetObject().GetComponent<engine::UiText>()->Text();
        return "";
    }
    // The states entered since the last look.
    std::vector<GameState> TakeStates() { return std::exchange(m_Seen, {}); }

    // The SDK's ad calls since the victory, as "operation tag".
    Calls TakeAdCalls() { return Sdk->TakeAdCalls(m_SeenCalls); }

    // Null until WinARun has won a run; the scene owns the view.
    VictoryView* Screen = nullptr;

private:
    // Length of the SDK's call list at the victory; TakeAdCalls starts reading from there.
    size_t m_SeenCalls = 0;
    std::vector<GameState> m_Seen;
    // Its callback writes to m_Seen through this. Being declared after m_Seen, it is destroyed
    // first.
    engine::Connection m_States;
};

// ---- Victory: offer x flavour x interstitial -----------------------------------------------------------------

struct WayOnCase {
    // The five flags are the input written to the remote records; the three fields after them are
    // what the test expects in return.
    bool MultiplyCoins;
    bool Wheel;
    bool Energy;
    // Matters only together with Energy: with energy alone the way on leads to the energy screen,
    // with lives as well it goes straight to the menu.
    bool Lives;
    bool AfterResults;
    VictoryView::Offer Offer;
    // IDLE stands for the menu, which enters PLAY within the same press, so the test expects both
    // states for it.
    GameState After;
    Calls Ads;
};

class VictoryWayOnTest : public EndScreensTest, public testing::WithParamInterface<WayOnCase> {};

// Each row is played once: set the records, win, let the screen settle, check which widgets are
// offered, then press the way on that belongs to the offer and compare the ad calls and the states
// entered.
TEST_P(VictoryWayOnTest, TheOfferFollowsTheRemoteRecordsAndItsWayOnLeadsToTheMenuOrTheEnergyScreen) {
    const WayOnCase& c = GetParam();
    ABTestLoader::General().MultiplyCoins = c.MultiplyCoins;
    ABTestLoader::General().ShowAfterCompleteScreen = c.AfterResults;
    // The interstitial before the screen is switched off, which leaves the one after the results
    // as the only one a row can ask for.
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    ABTestLoader::Wheel().UseWOF = c.Wheel;
    ABTestLoader::Wheel().ShowOnGameComplete = c.Wheel;
    // Both minimums are zero so that a fresh player's counters cannot hold the wheel back and the
    // row's flag decides.
    ABTestLoader::Wheel().MinimumGameCount = 0;
    ABTestLoader::Wheel().MinimumSessionCount = 0;
    ABTestLoader::Energy().UseEnergy = c.Energy;
    ABTestLoader::Energy().Lives = c.Lives;
    Sdk->InterstitialAvailable = true;
    // The interstitial is answered inside the request, so the state change happens during the
    // press and can be checked without stepping any frames.
    Sdk->AnswerInterstitialAtOnce = true;
    WinARun();
    EXPECT_EQ(Screen->CurrentOffer(), c.Offer);

    // No-thanks comes in only after two seconds, so three seconds are enough for it and the other
    // widgets to arrive.
    RunFor(3.0f);
    auto* next = Widget<ViewNextButton>();
    auto* noThanks = Widget<ViewNextNoThanks>();
    auto* wheel = Widget<WOFOpenButton>();
    auto* multiplier = Widget<ViewCoinMultiplier>();
    ASSERT_TRUE(next && noThanks && wheel && multiplier);
    // The two types are related by inheritance, so a lookup that accepted relatives could return
    // the same widget for both and make the checks below meaningless.
    ASSERT_NE(static_cast<ViewNextButton*>(noThanks), next) << "Next is found by its exact type";
    // No-thanks accompanies the wheel and the multiplier, while Next stands alone. Checking all
    // four widgets also proves that the offers not made stay hidden.
    EXPECT_EQ(Offered(next), c.Offer == VictoryView::Offer::Next);
    EXPECT_EQ(Offered(noThanks), c.Offer != VictoryView::Offer::Next);
    EXPECT_EQ(Offered(wheel), c.Offer == VictoryView::Offer::Wheel);
    EXPECT_EQ(Offered(multiplier), c.Offer == VictoryView::Offer::Multiplier);

    ViewButtonWidget* way = c.Offer == VictoryView::Offer::Next ? static_cast<ViewButtonWidget*>(next) : noThanks;
    way->Button()->OnClick.Raise();
    EXPECT_EQ(TakeAdCalls(), c.Ads);
    // No frame has been stepped since the press, so the energy screen has not yet moved on to the
    // menu and stands alone in the list.
    if (c.After == GameState::ENERGYUSED)
        EXPECT_EQ(TakeStates(), (std::vector<GameState>{GameState::ENERGYUSED}));
    else
        EXPECT_EQ(TakeStates(), (std::vector<GameState>{GameState::IDLE, GameState::PLAY}))
            << "the menu starts the next run at once";
}

const Calls c_NoAds;
const Calls c_AfterResults{"ShowInterstitial(ignoreConditions) after_results"};
// The fourth row turns on both the multiplier and the wheel and expects the multiplier, which
// fixes their order of precedence. The last two rows differ only in Lives and show that it removes
// the energy screen.
INSTANTIATE_TEST_SUITE_P(
    Offers, VictoryWayOnTest,
    testing::Values(WayOnCase{false, false, false, false, false, VictoryView::Offer::Next, GameState::IDLE, c_NoAds},
                    WayOnCase{false, false, false, false, true, VictoryView::Offer::Next, GameState::IDLE, c_AfterResults},
                    WayOnCase{true, false, false, false, false, VictoryView::Offer::Multiplier, GameState::IDLE, c_NoAds},
                    WayOnCase{true, true, true, false, true, VictoryView::Offer::Multiplier, GameState::ENERGYUSED,
                              c_AfterResults},
                    WayOnCase{false, true, false, false, false, VictoryView::Offer::Wheel, GameState::IDLE, c_NoAds},
                    WayOnCase{false, false, true, false, false, VictoryView::Offer::Next, GameState::ENERGYUSED, c_NoAds},
                    WayOnCase{false, false, true, true, false, VictoryView::Offer::Next, GameState::IDLE, c_NoAds}));

// ---- Victory: the multiplier ---------------------------------------------------------------------------------

TEST_F(EndScreensTest, AMultiplierOfThreeOnFortyCoinsPaysOneHundredAndTwentyAndIsTheOneExit) {
    // Loaded here rather than in WinARun so that the loader object can be added to the running
    // scene; WinARun then finds the GameScript and does not load again.
    LoadMain();
    engine::Object& loaderObject = World.CreateObject("Loader");
    // With an instance present the multiplier comes from the record, here 3. The test without a
    // loader shows the default being used instead.
    loaderObject.AddComponent<ABTestLoader>().SetEnabled(false);  // the records in force, no start-up run
    ASSERT_NE(ABTestLoader::Instance(), nullptr);
    ABTestLoader::General().MultiplyCoins = true;
    // Three times the forty coins collected gives the 120 expected on the label and in the payout.
    ABTestLoader::General().CoinMultiplier = 3;
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    Sdk->RewardedVideoAvailable = true;
    WinARun(40);
    auto* multiplier = Widget<ViewCoinMultiplier>();
    EXPECT_EQ(Text(multiplier->GetObject(), "Multiplier"), "X3");
    EXPECT_EQ(Text(multiplier->GetObject(), "Reward"), "120");
    EXPECT_EQ(Text(Widget<ViewCoinsCollected>()->GetObject(), "Label"), "+40");
    // Past the two seconds after which no-thanks appears, so that it can be pressed further down.
    RunFor(2.5f);

    // The balance is compared as a difference because the player may already own money when the
    // run is won.
    const int before = GameScript::Instance()->GetCurrencyHelper()->CurrentMoney();
    multiplier->Button()->OnClick.Raise();
    multiplier->Button()->OnClick.Raise();  // a second tap while the video plays asks for nothing more
    EXPECT_EQ(TakeAdCalls(), (Calls{"ShowRewardedVideo double_coins"}));
    ASSERT_TRUE(Sdk->CompleteRewardedVideo(false));
    EXPECT_EQ(GameScript::Instance()->GetCurrencyHelper()->CurrentMoney(), before) << "an unwatched video pays nothing";
    EXPECT_TRUE(Offered(multiplier)) << "and leaves the offer in place";

    // The refused video must also release the guard against a second tap, or this press would
    // start no video and the completion below would fail.
    multiplier->Button()->OnClick.Raise();
    ASSERT_TRUE(Sdk->CompleteRewardedVideo(true));
    // The payout is booked when the video completes, before any frame is stepped.
    EXPECT_EQ(GameScript::Instance()->GetCurrencyHelper()->CurrentMoney(), before + 120);
    // During the second before the menu, no-thanks is still on screen but the exit is taken.
    Widget<ViewNextNoThanks>()->Button()->OnClick.Raise();
    EXPECT_EQ(GameStateManager::Current(), GameState::WIN);
    // The first stretch covers the one second until the menu. The next two seconds would reveal a
    // second exit, left over from the no-thanks press, as extra states in the list.
    RunFor(1.1f);
    RunFor(2.0f);
    EXPECT_EQ(TakeStates(), (std::vector<GameState>{GameState::IDLE, GameState::PLAY}))
        << "one way to the menu, and nothing else afterwards";
}

TEST_F(EndScreensTest, AMultiplierEarnedBeforeNoThanksComesInKeepsNoThanksAwayAfterward) {
    LoadMain();
    World.CreateObject("Loader").AddComponent<ABTestLoader>().SetEnabled(false);
    ABTestLoader::General().MultiplyCoins = true;
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    Sdk->RewardedVideoAvailable = true;
    WinARun(40);
    // Makes sure the coin burst and the currency display are in the scene before the reward is
    // claimed, so the sequence runs with both present.
    ASSERT_NE(World.FindObjectOfType<CoinBurstFx>(), nullptr);
    ASSERT_NE(Widget<ViewCurrency>(), nullptr);
    RunFor(1.0f);  // no-thanks is due at 2 s
    Widget<ViewCoinMultiplier>()->Button()->OnClick.Raise();
    ASSERT_TRUE(Sdk->CompleteRewardedVideo(true));
    // Five seconds after the victory in all, well past both the exit and the moment no-thanks
    // would have faded in.
    RunFor(4.0f);
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    EXPECT_EQ(Alpha(Widget<ViewNextNoThanks>()), 0.0f) << "its delayed fade-in does not outlive the screen";
    EXPECT_FALSE(Widget<ViewNextNoThanks>()->IsInteractable());
}

// No loader object exists here and the SDK is not told that a video is available, so both
// fallbacks are exercised in one run.
TEST_F(EndScreensTest, WithoutALoaderTheMultiplierReadsTwoAndWithoutAVideoItToasts) {
    ABTestLoader::General().MultiplyCoins = true;
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    WinARun(7);
    auto* multiplier = Widget<ViewCoinMultiplier>();
    EXPECT_EQ(multiplier->Multiplier(), ViewCoinMultiplier::c_DefaultMultiplier);
    // Seven coins times the default of two.
    EXPECT_EQ(multiplier->RewardValue(), 14);
    // Without a video the click ends in one toast: no ad call is made, and the state stays WIN
    // because the exit has not been taken.
    multiplier->OnMultiplierClicked();
    EXPECT_TRUE(TakeAdCalls().empty());
    const auto toasts = OstrelPackages::Tool::ToastManager::Toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(GameStateManager::Current(), GameState::WIN);
}

// ---- Victory: zone cells, the wheel, the score hand-over -------------------------------------------------

TEST_F(EndScreensTest, TheCellOfTheLevelJustWonFillsAfterTheFullOnes) {
    Store().SetInt("Level", 3);  // after this win the index is 4: level 3 is the zone's third
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    // Loaded by hand because LoadMain would set the level back to 2.
    ASSERT_TRUE(World.Scenes().Load("Main"));
    Step(3, c_FrameDt);
    WinARun();
    const auto& cells = Widget<ViewZoningProgress>()->Units();
    ASSERT_EQ(cells.size(), 5u);
    ASSERT_EQ(ZoningProgressSource::Progress(), 3);
    // Zone progress 2 of 5 shown on its own: 0 and 1 full, 2 filling, 3 and 4 empty.
    Widget<ViewZoningProgress>()->SetProgress(2);
    EXPECT_FLOAT_EQ(cells[0]->Progress(), 1.0f);
    EXPECT_FLOAT_EQ(cells[1]->Progress(), 1.0f);
    EXPECT_TRUE(cells[2]->Filling());
    EXPECT_FLOAT_EQ(cells[3]->Progress(), 0.0f);
    // The filling cell is still below half after 0.35 seconds and is full after 0.75, while the
    // cells behind it stay empty.
    RunFor(0.35f);
    EXPECT_LT(cells[2]->Progress(), 0.5f) << "InBack starts slowly";
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(cells[2]->Progress(), 1.0f);
    EXPECT_FLOAT_EQ(cells[4]->Progress(), 0.0f);
}

// Three victories in one scene, without, with and again without the wheel, check that each showing
// resets what the one before it hid or moved.
TEST_F(EndScreensTest, AWheelVictoryAfterOneWithoutTheWheelStillOffersItAndNextWorksAfterAWheelVictory) {
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    ABTestLoader::Wheel().UseWOF = true;
    ABTestLoader::Wheel().ShowOnGameComplete = true;
    ABTestLoader::Wheel().MinimumSessionCount = 0;
    // The wheel is due when the number of games is a multiple of this rate, so a very large rate
    // rules it out and a rate of 1 offers it after each game.
    ABTestLoader::Wheel().GameRate = 1000000;  // not this game
    WinARun();
    ASSERT_EQ(Screen->CurrentOffer(), VictoryView::Offer::Next);
    RunFor(2.5f);
    Widget<ViewNextButton>()->Button()->OnClick.Raise();
    // Lets the screen finish leaving before the next win; the following run is already in PLAY by
    // then.
    RunFor(1.5f);
    EXPECT_TRUE(Widget<WOFOpenButton>()->GetObject().ActiveSelf()) << "hidden, never switched off";

    ABTestLoader::Wheel().GameRate = 1;
    WinARun();
    ASSERT_EQ(Screen->CurrentOffer(), VictoryView::Offer::Wheel);
    RunFor(2.5f);
    EXPECT_TRUE(Offered(Widget<WOFOpenButton>()));
    Widget<ViewNextNoThanks>()->Button()->OnClick.Raise();
    RunFor(1.5f);

    ABTestLoader::Wheel().GameRate = 1000000;
    // Winning again empties the recorded states, so the final check sees only the exit of this
    // third victory.
    WinARun();
    RunFor(2.5f);
    EXPECT_TRUE(Offered(Widget<ViewNextButton>()));
    EXPECT_FALSE(Offered(Widget<WOFOpenButton>()));
    Widget<ViewNextButton>()->Button()->OnClick.Raise();
    EXPECT_EQ(TakeStates(), (std::vector<GameState>{GameState::IDLE, GameState::PLAY}));
}

TEST_F(EndScreensTest, TheVictoryScoreCollapsesIntoTheMenusScore) {
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    WinARun();
    RunFor(2.5f);
    auto* score = Widget<ViewScore>();
    Widget<ViewNextButton>()->Button()->OnClick.Raise();
    RunFor(1.5f);
    // The target is worked out from the designed anchors, so the check does not depend on where
    // the score stood during the animation.
    const Ostrel::Helper::Anchors centre = score->InitAnchors().GetCenterAnchors();
    EXPECT_NEAR(score->Rect()->AnchorMin().y, centre.Min().y, 1e-3f) << "into its centre, not up off the screen";
}

// ---- Scrape again --------------------------------------------------------------------------------------------

class ScrapeAgainTest : public EndScreensTest {
protected:
    // The offer is entered from FINISH, as the last step of PLAY, FINISH, SCRAPE_AGAIN. Whether a
    // video is available must be set before the call.
    void OpenOffer() {
        LoadMain();
        GameScript::Instance()->StartGame();
        GameStateManager::Change(GameState::FINISH);
        GameStateManager::Change(GameState::SCRAPE_AGAIN);
        View = UIManager::Instance()->GetView<ScrapeAgainView>();
        ASSERT_NE(View, nullptr);
        ASSERT_EQ(UIManager::Instance()->CurrentView(), View);
    }
    ScrapeAgainView* View = nullptr;
};

// The fill runs from 1 to 0 over five seconds, so it reads 1 - 0.5/5 = 0.9 after half a second and
// 0.5 after two and a half. A countdown in slowed game time would have hardly moved by then.
TEST_F(ScrapeAgainTest, TheOfferLastsFiveRealSecondsInGreySlowMotionThenTheFinishGoesOn) {
    OpenOffer();
    ASSERT_TRUE(PostProcessManager::Instance()->EffectOn());
    RunFor(0.5f);
    EXPECT_NEAR(engine::Time::TimeScale(), ScrapeAgainView::c_SlowMotionFactor, 0.02f);
    ViewScrapeAgainButton* button = View->Button();
    const engine::UiImage* fill = button->Rewind_fill.Get();
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->FillAmount(), 0.9f, 0.02f);
    RunFor(2.0f);
    EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.02f) << "falls linearly in real seconds";
    EXPECT_EQ(GameStateManager::Current(), GameState::SCRAPE_AGAIN);
    // Brings the total to 5.05 seconds, just beyond the end of the offer.
    RunFor(2.55f);
    EXPECT_EQ(GameStateManager::Current(), GameState::FINISH);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    EXPECT_FALSE(PostProcessManager::Instance()->EffectOn());
    // The time scale eases back rather than jumping, so it gets half a second before it is
    // compared with 1.
    RunFor(0.5f);
    EXPECT_NEAR(engine::Time::TimeScale(), 1.0f, 0.02f);
}

TEST_F(ScrapeAgainTest, AWatchedVideoReplaysTheFinishAndTheCountdownThenChangesNothing) {
    Sdk->RewardedVideoAvailable = true;
    OpenOffer();
    // Three of the five seconds are used up, so a countdown left running would end two seconds
    // into the replay.
    RunFor(3.0f);
    auto* handler = World.FindObjectOfType<ScrapeAgainButton>();
    ASSERT_NE(handler, nullptr);
    handler->CALLBACK_buttonClicked();
    ASSERT_TRUE(Sdk->RewardedVideoPending());
    ASSERT_TRUE(Sdk->CompleteRewardedVideo(true));
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    // Now 5.5 seconds after the offer opened. An expired countdown would have forced FINISH, so
    // staying in PLAY shows that the watched video stopped it.
    RunFor(2.5f);
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    EXPECT_EQ(View->Button()->Timer, 0.0f);

    // A video that ends after the offer closed replays nothing.
    GameStateManager::Change(GameState::FINISH);
    // The video can still be requested and completed here; it is the state, no longer
    // SCRAPE_AGAIN, that keeps the reward from restarting the finish.
    handler->CALLBACK_buttonClicked();
    ASSERT_TRUE(Sdk->CompleteRewardedVideo(true));
    EXPECT_EQ(GameStateManager::Current(), GameState::FINISH);
}

// ---- Energy used ---------------------------------------------------------------------------------------------

TEST_F(EndScreensTest, EnergyUsedShowsThreeOfFiveThenTwoThenReturnsToTheMenu) {
    ABTestLoader::Energy().UseEnergy = true;
    // Set before the win so that the counter opens on 3/5 and the point for this run takes it to
    // 2/5.
    ABTestLoader::Energy().SetCurrentEnergy(3);
    ABTestLoader::General().ShowBeforeCompleteScreen = false;
    WinARun();
    RunFor(2.5f);
    Widget<ViewNextButton>()->Button()->OnClick.Raise();
    ASSERT_EQ(GameStateManager::Current(), GameState::ENERGYUSED);
    auto* view = UIManager::Instance()->GetView<EnergyUsedView>();
    ASSERT_NE(view, nullptr);
    const engine::UiText* counter = view->_counter.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Text(), "3/5");
    RunFor(0.4f);
    EXPECT_EQ(counter->Text(), "3/5");
    RunFor(0.2f);
    EXPECT_EQ(counter->Text(), "2/5");
    EXPECT_EQ(ABTestLoader::Energy().CurrentEnergy(), 2);
    RunFor(0.8f);
    EXPECT_EQ(GameStateManager::Current(), GameState::ENERGYUSED);
    RunFor(0.25f);
    EXPECT_EQ(TakeStates(), (std::vector<GameState>{GameState::ENERGYUSED, GameState::IDLE, GameState::PLAY}));
    EXPECT_EQ(ScoreManager::Current(), 0);
    // Two seconds into the next run the energy is still 2, so starting a run costs nothing by
    // itself.
    RunFor(2.0f);
    EXPECT_EQ(ABTestLoader::Energy().CurrentEnergy(), 2) << "one point per finished run";
}

}  // namespace
