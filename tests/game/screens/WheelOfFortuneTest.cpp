// The wheel of fortune: the power-ups of a run and their queries, when the wheel is offered, the wheel screen of
// "Main" as shipped (where it stops, what it grants, where it leads) and the gate that opens it inside a level.

#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Display.h"
#include "engine/ui/Screen.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/PathScript.h"
#include "game/course/WOFInGameTrigger.h"
#include "game/progression/PowerUpReminder.h"
#include "game/progression/WOFManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/WOF2DView.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AnalyticsStorageHelper.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"
#include "tests/game/screens/WheelScreenFixture.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float c_FrameDt = 1.0f / 30.0f;
using PowerUps = std::vector<WOFManager::PowerUp>;

// The operation is matched by its beginning and the argument anywhere in the text. The whole call
// list is searched, so a match says that the call was made at some time, not when.
bool HasCall(const FakeOstrelVeyraBackend& sdk, std::string_view operation, std::string_view argument) {
    for (const auto& call : sdk.Calls())
        if (call.Operation.starts_with(operation) && call.Argument.find(argument) != std::string::npos) return true;
    return false;
}

// ---- Power-ups and offers ----------------------------------------------------------------------------------

class WOFManagerTest : public game_testing::GameTest {
protected:
    // These tests need no scene: a state manager and the wheel's manager are enough. One frame is
    // stepped so that both are running before the first grant.
    WOFManagerTest() {
        Make<GameStateManager>("GameStateManager");
        Wheel = &Make<WOFManager>("WOFManager");
        Step(1, c_FrameDt);
    }
    WOFManager* Wheel = nullptr;
};

// Repeated grants do not add up or multiply: coins of 2 and then 4 read as 2, because the query
// takes the first pair of its kind. With nothing granted the multipliers are 1, which leaves a
// product unchanged.
TEST_F(WOFManagerTest, TheFirstPairOfAKindAnswersAndAShieldGoesWhole) {
    EXPECT_EQ(Wheel->CoinMultiplier(), 1);
    EXPECT_EQ(Wheel->ScoreMultiplier(), 1);
    Wheel->GetReward(WOFRewardTypes::Coins, 2);
    Wheel->GetReward(WOFRewardTypes::Coins, 4);
    Wheel->GetReward(WOFRewardTypes::Shield, 2);
    Wheel->GetReward(WOFRewardTypes::ScoreMultiplier, 4);
    EXPECT_EQ(Wheel->CoinMultiplier(), 2);
    EXPECT_TRUE(Wheel->DoubleCoinsActivated());
    EXPECT_EQ(Wheel->ScoreMultiplier(), 4);
    EXPECT_TRUE(Wheel->QuadrupleScoreActivated());
    EXPECT_FALSE(Wheel->DoubleScoreActivated());
    EXPECT_FALSE(Wheel->HoopMagneticActive());
    // One shield saves one hit, whatever its value.
    EXPECT_TRUE(Wheel->ShieldActivated());
    Wheel->UseShield();
    EXPECT_FALSE(Wheel->ShieldActivated());
    // Four pairs were granted and the shield has gone, so both coin pairs are still stored,
    // including the one that does not answer.
    EXPECT_EQ(Wheel->activePowerUps().size(), 3u);
    // A type without a display entry gets an empty one.
    EXPECT_TRUE(Wheel->GetDisplayGroup(WOFRewardTypes::Magnet).Description.empty());
    // Each placeholder in the text is replaced, not just the first.
    EXPECT_EQ(FormatWOFText("X{0} or {0}!", 4), "X4 or 4!");
}

// The same life cycle is run once for each state that ends a run. The power-up has to survive the
// four states in between and be gone as soon as the end state is entered.
TEST_F(WOFManagerTest, PowerUpsLastUntilTheRunEndsAtTheFinishOrALoss) {
    for (GameState end : {GameState::FINISH, GameState::LOSE}) {
        GameStateManager::Change(GameState::IDLE);
        Wheel->GetReward(WOFRewardTypes::Magnet, 1);
        // Granted after a level, it lasts through the menu and the next run.
        for (GameState keeps : {GameState::WIN, GameState::WOF2D, GameState::MAINMENU, GameState::PLAY})
            GameStateManager::Change(keeps);
        EXPECT_TRUE(Wheel->HoopMagneticActive());
        GameStateManager::Change(end);
        EXPECT_TRUE(Wheel->activePowerUps().empty()) << static_cast<int>(end);
    }
}

#ifdef SHAVINGS_DEBUG_BUILD
// The coins granted first must disappear: each shortcut clears the list and leaves one pair of its
// own, unlike GetReward, which appends.
TEST_F(WOFManagerTest, DeveloperShortcutsReplaceThePowerUpsWithOnePair) {
    engine::LogCapture log;
    Wheel->GetReward(WOFRewardTypes::Coins, 2);
    Wheel->CALLBACK_AddShield();
    EXPECT_EQ(Wheel->activePowerUps(), (PowerUps{{WOFRewardTypes::Shield, 2}}));
    Wheel->CALLBACKQuadrupleScore();
    EXPECT_EQ(Wheel->activePowerUps(), (PowerUps{{WOFRewardTypes::ScoreMultiplier, 4}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Activated: Shield"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Activated: Score X4"));
}
#endif

struct OfferCase {
    // Number of games between two offers; zero and negative rates are valid input and mean no
    // offer.
    int GameRate;
    int MinimumGameCount;
    // Games already counted for the player, written to the analytics counters before the question
    // is asked.
    int Games;
    bool Offered;
};

class WheelOfferTest : public game_testing::GameTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(WheelOfferTest, TheWheelIsOfferedEveryGameRateGamesAndNeverForARateBelowOne) {
    const OfferCase& c = GetParam();
    AnalyticsStorageHelper::SeedCounters(c.Games, 1);
    WheelOfFortuneConfig wheel;
    wheel.GameRate = c.GameRate;
    wheel.MinimumGameCount = c.MinimumGameCount;
    EXPECT_EQ(wheel.CanShow(), c.Offered);
}

// At a rate of 3 the wheel comes at games 3 and 9 but not at 2 or 7. Four games miss a minimum of
// 5, and zero games miss a minimum of 1. The rate -2 is paired with 4 games because 4 divides
// evenly by it, so only an explicit check for rates below one refuses it.
INSTANTIATE_TEST_SUITE_P(Cases, WheelOfferTest,
                         testing::Values(OfferCase{1, 1, 1, true}, OfferCase{1, 1, 2, true}, OfferCase{1, 1, 0, false},
                                         OfferCase{3, 1, 2, false}, OfferCase{3, 1, 3, true},
                                         OfferCase{3, 1, 7, false}, OfferCase{3, 1, 9, true},
                                         OfferCase{1, 5, 4, false}, OfferCase{0, 1, 3, false},
                                         OfferCase{-2, 1, 4, false}));

// ---- The screen --------------------------------------------------------------------------------------------

class WheelScreenTest : public game_testing::WheelScreenFixture {
protected:
    // Asks for activity in the hierarchy, so a result view under an inactive parent counts as
    // hidden.
    bool ResultShown() const { return Screen->_powerUpCollectedView->GetObject().ActiveInHierarchy(); }
    static bool Shown(const engine::Handle<engine::UiButton>& button) { return button->GetObject().ActiveInHierarchy(); }

    // The segment the wheel awards, checked to stand under the pointer: its place plus the wheel's angle is 90.
    WOF2DSegment& StoppedSegment() {
        // Finds the segment marked as selected and checks it against the geometry. With six
        // segments of 60 degrees, index 2 and the wheel at 330 give 120 + 330 = 450, which is 90
        // after removing a full turn.
        WOF2DSegment* selected = nullptr;
        int index = -1;
        for (size_t k = 0; k < Screen->_segments.size(); ++k)
            if (Screen->_segments[k]->Selected()) selected = Screen->_segments[k].Get(), index = static_cast<int>(k);
        EXPECT_NE(selected, nullptr);
        // The function returns a reference and must return something; the expectation above has
        // already failed the test.
        if (!selected) return *Screen->_segments.front();
        const float under = std::fmod(WOF2DView::c_SegmentAngle * static_cast<float>(index) + Screen->WheelAngle(), 360.0f);
        EXPECT_NEAR(under, 90.0f, 0.01f) << "segment " << index << " wheel at " << Screen->WheelAngle();
        Choice = index;
        return *selected;
    }

    // Index of the segment found by the last StoppedSegment call, -1 before the first one.
    int Choice = -1;
};

// Opened this way the wheel needs no press, so neither button is shown at the start. It is still
// turning at 6.4 seconds and has its result by 6.6.
TEST_F(WheelScreenTest, AfterALevelTheWheelSpinsAtOnceAndOffersTheRespinWhenItStops) {
    OpenWheel(true);
    EXPECT_FALSE(Shown(Screen->_rvButton));
    EXPECT_FALSE(Shown(Screen->_noThanksButton));
    RunFor(6.4f);
    EXPECT_FALSE(ResultShown());
    RunFor(0.2f);
    ASSERT_TRUE(ResultShown());
    // After the first spin the result offers a video for another one; the continue group takes its
    // place only after the respin.
    EXPECT_TRUE(Screen->_powerUpCollectedView->_rvGroup->ActiveSelf());
    EXPECT_FALSE(Screen->_powerUpCollectedView->_continueGroup->ActiveSelf());
    const WOF2DSegment& won = StoppedSegment();
    EXPECT_EQ(Screen->_lastCollectedPower, (WOFManager::PowerUp{won._rewardType, won._rewardValue}));
    EXPECT_EQ(Screen->FirstReward, WOFRewardName(won._rewardType));
    EXPECT_TRUE(HasCall(*Sdk, "OnRewardedVideoButtonShown", "respin_wheel"));
}

TEST_F(WheelScreenTest, EverySegmentTheWheelStopsOnIsTheOneUnderThePointerAndTheOneAwarded) {
    OpenWheel(false);
    std::set<int> seen;
    // Goes on until all six segments have come up, with a limit of 79 spins so that a wheel that
    // never reaches one of them fails the count below instead of looping forever.
    for (uint64_t seed = 1; seen.size() < 6 && seed < 80; ++seed) {
        // Seeding before each spin makes the series of results the same in each test run.
        engine::Random::Seed(seed);
        if (seed == 1)
            Screen->CALLBACK_SpinWheelClicked();
        else
            Screen->CALLBACK_SpinAgainClicked();
        RunFor(6.6f);
        ASSERT_TRUE(ResultShown());
        const WOF2DSegment& won = StoppedSegment();
        EXPECT_EQ(Screen->_lastCollectedPower, (WOFManager::PowerUp{won._rewardType, won._rewardValue}));
        seen.insert(Choice);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(WheelScreenTest, ThreeTurnsOntoSegmentTwoWindUpTurnTo1050AndStandAt330) {
    OpenWheel(false);
    // Limits the spin to three full turns, which the angles expected below are based on.
    Screen->_spinLengthMax = 3;
    for (uint64_t seed = 1; seed < 200; ++seed) {
        engine::Random::Seed(seed);
        // A copy of the shared generator, so looking ahead does not use up its numbers. The copy
        // repeats the draws the spin will make: six for each of two wheels, then the choice. If
        // the screen changes the number or order of its draws, this prediction must change with
        // it.
        engine::Rng probe = engine::Random::Shared();
        // Setting the wheel up shuffles both wheels before the choice is drawn.
        for (int wheel = 0; wheel < 2; ++wheel)
            for (int left = 6; left > 0; --left) probe.Range(0, left);
        if (probe.Range(0, 6) != 2) continue;
        // Restarts the sequence right before the spin, so that its thirteenth draw is the 2 found
        // by the probe.
        engine::Random::Seed(seed);
        Screen->CALLBACK_SpinAgainClicked();
        break;
    }
    // Also catches the case that no seed in the range gave segment 2, since then no spin was
    // started.
    ASSERT_TRUE(Screen->Spinning());
    RunFor(0.5f);
    // The wheel first winds back by 15 degrees, then turns forward to 1050, which is three turns
    // less 30 degrees.
    EXPECT_NEAR(Screen->WheelAngle(), -15.0f, 0.5f);
    RunFor(5.0f);
    EXPECT_NEAR(Screen->WheelAngle(), 1050.0f, 0.5f);
    RunFor(1.1f);
    // The final angle is brought back into one turn: 1050 - 720 = 330. That puts index 2 under the
    // pointer at 90.
    EXPECT_FLOAT_EQ(Screen->WheelAngle(), 330.0f);
    StoppedSegment();
    EXPECT_EQ(Choice, 2);
}

// A prize is held by the screen until the player leaves. The respin can therefore replace the
// first one, and the manager receives a single pair even after two taps on no-thanks.
TEST_F(WheelScreenTest, TheRespinReplacesThePrizeAndLeavingGrantsOnlyTheSecondThenPlays) {
    OpenWheel(false);
    Screen->CALLBACK_SpinWheelClicked();
    RunFor(6.6f);
    Screen->CALLBACK_SpinAgainClicked();
    // The old result is hidden as soon as the respin starts, before any frame is stepped.
    EXPECT_FALSE(ResultShown());
    RunFor(6.6f);
    ASSERT_TRUE(ResultShown());
    EXPECT_TRUE(Screen->_powerUpCollectedView->_continueGroup->ActiveSelf());
    const WOF2DSegment& second = StoppedSegment();
    EXPECT_FALSE(Screen->SecondReward.empty());
    Screen->CALLBACK_NoThanksClicked();
    Screen->CALLBACK_NoThanksClicked();  // a second tap grants nothing more
    EXPECT_EQ(Wheel->activePowerUps(), (PowerUps{{second._rewardType, second._rewardValue}}));
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    EXPECT_TRUE(HasCall(*Sdk, "ShowRewardedVideo", "respin_wheel"));
}

// Leaving without a prize is a normal way out: the power-up list stays empty, the summary event is
// still sent and the run starts.
TEST_F(WheelScreenTest, RefusingBeforeAnySpinGrantsNothingAndSendsAnEmptySummary) {
    OpenWheel(false);
    EXPECT_TRUE(HasCall(*Sdk, "OnRewardedVideoButtonShown", "spin_wheel"));
    Screen->CALLBACK_NoThanksClicked();
    EXPECT_TRUE(Wheel->activePowerUps().empty());
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    EXPECT_TRUE(HasCall(*Sdk, "TrackCustomEvent", "wof_summary"));
}

TEST_F(WheelScreenTest, AWheelWithoutSixSegmentsDoesNotSpinButStillLeadsOut) {
    OpenWheel(false);
    // Removing one segment leaves five, which the spin has to refuse before it picks a choice. The
    // no-thanks button must remain, or the player would be stuck on this screen.
    Screen->_segments.pop_back();
    engine::LogCapture log;
    Screen->CALLBACK_SpinWheelClicked();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "5 segments instead of 6"));
    EXPECT_FALSE(Screen->Spinning());
    EXPECT_TRUE(Shown(Screen->_noThanksButton));
    Screen->CALLBACK_NoThanksClicked();
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
}

TEST_F(WheelScreenTest, TheReminderShowsThePowerUpAndHidesOnceItsShieldIsUsed) {
    OpenWheel(false);
    // Granted directly to the manager, so the reminder is tested without depending on where a spin
    // would stop.
    Wheel->GetReward(WOFRewardTypes::Shield, 1);
    Screen->CALLBACK_NoThanksClicked();
    RunFor(0.5f);
    auto* reminder = World.FindObjectOfType<PowerUpReminder>();
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->displayGroup._type, WOFRewardTypes::Shield);
    EXPECT_GT(reminder->OpacityGroup()->Alpha(), 0.9f);
    Wheel->UseShield();
    // One frame is enough: the reminder vanishes at once instead of fading out, hence the exact
    // comparison with zero.
    Step(1, c_FrameDt);
    EXPECT_EQ(reminder->OpacityGroup()->Alpha(), 0.0f);
    EXPECT_FALSE(reminder->IsInteractable());
}

// ---- The gate inside a level -------------------------------------------------------------------------------

class Gate : public WOFInGameTrigger {
public:
    // Makes the collision handler callable from a test. The collision passed is empty, so these
    // tests need no physics contact.
    void Hit() { OnCollisionEnter(engine::Collision{}); }
};

// The error-level log line written when the gate fires serves as a counter for hits that took
// effect; the wheel itself opens only after a delay.
TEST_F(WOFManagerTest, TheGateOpensTheWheelOncePerLevelAndOnlyIfTheRunIsStillInPlay) {
    Gate& gate = Make<Gate>("Gate");
    engine::LogCapture log;
    // Not in a run: nothing.
    gate.Hit();
    EXPECT_FALSE(log.Contains("Trigger open the WOF"));

    GameStateManager::Change(GameState::PLAY);
    gate.Hit();
    gate.Hit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The wheel must not open yet at about 1.4 seconds and must be open about 0.2 seconds later.
    // The extra frame makes up for the cast, which cuts off fractions.
    Step(static_cast<int>(1.4f / c_FrameDt), c_FrameDt);
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    Step(static_cast<int>(0.2f / c_FrameDt) + 1, c_FrameDt);
    EXPECT_EQ(GameStateManager::Current(), GameState::WOF2D);

    // The next level's gate (the same element back from the pool): a loss within the delay keeps the loss.
    GameStateManager::Change(GameState::PLAY);
    // Back in PLAY but on the same path, the gate is already used up, so the count stays at 1.
    gate.Hit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // A new path id is what tells the gate that it stands in another level and may fire again.
    ++PathScript::PathCreatedID;
    gate.Hit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    GameStateManager::Change(GameState::LOSE);
    // Well past the delay, so the pending opening has come due and found the run lost; the state
    // is checked when the delay ends, not only on the hit.
    Step(static_cast<int>(2.0f / c_FrameDt), c_FrameDt);
    EXPECT_EQ(GameStateManager::Current(), GameState::LOSE);
}

}  // namespace
