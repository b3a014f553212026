// The defeat screen in the scene "Main" as shipped: the offer it makes by video and cohort, the timing of its
// slides, and where each of its buttons leads (the SDK calls with their tags, the state, the score), once per
// showing.

#include "engine/content/Resources.h"
#include "engine/platform/Display.h"
#include "engine/ui/Screen.h"
#include "game/carving/ChiselLivesManager.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Score/ScoreManager.h"
#include "game/screens/DefeatButtons.h"
#include "game/screens/DefeatMarkers.h"
#include "game/screens/DefeatView.h"
#include "game/screens/GraphScript.h"
#include "game/screens/MenuMarkers.h"
#include "game/screens/SettingsWidgets.h"
#include "game/screens/UIManager.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/ViewProgressGraph.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"

#include <string>
#include <vector>

namespace {

constexpr float c_FrameDt = 1.0f / 30.0f;

using Calls = std::vector<std::string>;

// Fixture for a defeat in the real scene. LoseARun loads the scene, ends the run and sets Screen;
// Widget, ButtonOf and whatever uses them read Screen, so they work only after it. SDK answers and
// stored values that a case depends on are set before that call.
class DefeatViewTest : public game_testing::GameTest {
protected:
    // The display size and the safe area are fixed here, before LoseARun loads the scene, because
    // widgets take their anchors once, at wake-up, and do not follow a later change.
    DefeatViewTest() {
        engine::Display::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        game_testing::PrepareMainScene(World);
        Sdk->InterstitialAvailable = true;
    }
    ~DefeatViewTest() override {
        // The energy flag is reached through a static accessor and not through the fixture, so a
        // case that turned it on must not leave it on for the next test.
        ABTestLoader::Energy().UseEnergy = false;
        engine::Resources::Close();
    }

    // A returning player's run, lost with `score` points.
    void LoseARun(int score = 1234) {
        // The scene is loaded only on the first call. A second call in the same test goes on with
        // the running game, which must be back in PLAY by then, for instance after a watched
        // revive video.
        if (!GameScript::Instance()) {
            Store().SetInt("Level", 2);
            ASSERT_TRUE(World.Scenes().Load("Main"));
            Step(3, c_FrameDt);
            GameScript::Instance()->StartGame();
        }
        ASSERT_EQ(GameStateManager::Current(), GameState::PLAY);
        // The score has to be in place before the loss is raised, because the defeat screen shows
        // it and adds it to the history as it opens.
        ScoreManager::Instance()->SetCurrentScore(score);
        // No frame is stepped between this and the check below, so the change to LOSE has to
        // happen within the Raise itself.
        Objective::NotifyLose.Raise(0.0f);
        ASSERT_EQ(GameStateManager::Current(), GameState::LOSE);
        Screen = UIManager::Instance()->GetView<DefeatView>();
        ASSERT_NE(Screen, nullptr);
        ASSERT_EQ(UIManager::Instance()->CurrentView(), Screen);
    }
    // Adding 0.5 rounds to the nearest whole frame; a plain cast could lose one to float error.
    // 1.4 s gives 42 frames and 0.2 s gives 6.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_FrameDt + 0.5f), c_FrameDt); }

    template <class T>
    T* Widget() const {
        // The pointer's type tells TryGetViewComponent which widget to look for, so T must be the
        // exact widget class wanted.
        T* widget = nullptr;
        Screen->TryGetViewComponent(widget);
        return widget;
    }
    template <class T>
    engine::UiButton& ButtonOf() const {
        // Both the widget and a button at or below it must exist, as the results are dereferenced
        // unchecked. The extra "template" is needed because the type of GetObject() depends on T.
        return *Widget<T>()->GetObject().template GetComponentInChildren<engine::UiButton>();
    }
    static float Alpha(const ViewGroup* group) { return group->OpacityGroup()->Alpha(); }
    // Compares both corners in anchor units, with a tolerance that absorbs the rounding a finished
    // slide leaves behind.
    static bool At(const ViewComponent* widget, const Ostrel::Helper::Anchors& anchors) {
        const engine::UiRect& rect = *widget->Rect();
        return glm::all(glm::epsilonEqual(rect.AnchorMin(), anchors.Min(), 1e-3f)) &&
               glm::all(glm::epsilonEqual(rect.AnchorMax(), anchors.Max(), 1e-3f));
    }
    static bool InPlace(const ViewComponent* widget) { return At(widget, widget->InitAnchors()); }

    // The SDK's ad calls since the last look, as "operation tag".
    Calls TakeAdCalls() { return Sdk->TakeAdCalls(m_SeenCalls); }

    // Null until LoseARun has succeeded; looked up again at each loss.
    DefeatView* Screen = nullptr;

private:
    // Handed to the SDK double at each look, so that a second look in one test returns just the
    // calls made since the first.
    size_t m_SeenCalls = 0;
};

struct OfferCase {
    bool Video;
    const char* Cohort;
    DefeatView::Offer Offer;
};

class DefeatOfferTest : public DefeatViewTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(DefeatOfferTest, TheOfferFollowsTheVideoAndTheCohortAndTheWidgetsComeInOnTime) {
    const OfferCase& c = GetParam();
    Sdk->RewardedVideoAvailable = c.Video;
    Sdk->Cohort = c.Cohort;
    // The stored best lies above this run's 1234, so the two labels must show different numbers
    // and a mix-up between them would be noticed.
    Store().SetInt(ScoreManager::c_BestScoreKey, 5000);
    LoseARun(1234);
    EXPECT_EQ(Screen->CurrentOffer(), c.Offer);

    const bool revive = c.Offer == DefeatView::Offer::Revive, mega = c.Offer == DefeatView::Offer::MegaRevive;
    const bool restart = c.Offer == DefeatView::Offer::Restart;
    EXPECT_EQ(Widget<ViewRestartButton>()->IsInteractable(), restart);
    EXPECT_EQ(Widget<ViewReviveButton>()->IsInteractable(), revive);
    EXPECT_EQ(Widget<ViewMegaRevive>()->IsInteractable(), mega);
    // The decline accompanies both video offers; with a plain restart there is nothing to decline.
    EXPECT_EQ(Widget<ViewNoThanksButton>()->IsInteractable(), !restart);
    EXPECT_EQ(Alpha(Widget<ViewRestartButton>()) > 0.0f, restart);

    // The labels: this run's score and the best.
    EXPECT_EQ(Widget<ViewScore>()->Text()->Text(), "1 234");
    EXPECT_EQ(Widget<ViewBestScore>()->Text()->Text(), "BEST: 5 000");

    // The chart keeps what opacity it has unless the screen fades it in.
    auto* graph = Widget<ViewProgressGraph>();
    // 0.25 is neither hidden nor opaque, so a later reading shows whether the screen touched the
    // chart at all.
    graph->OpacityGroup()->SetAlpha(0.25f);
    // Before 1.5 s the backdrop is clear, the offer and title wait (the decline as a point at its centre).
    RunFor(1.4f);
    EXPECT_FLOAT_EQ(Alpha(Widget<ViewBackground>()), 0.0f);
    EXPECT_TRUE(At(Widget<ViewTitle>(), Widget<ViewTitle>()->InitAnchors().GetOffScreenAnchors(Ostrel::Helper::Edge::LEFT)));
    EXPECT_TRUE(At(Widget<ViewNoThanksButton>(), Widget<ViewNoThanksButton>()->InitAnchors().GetCenterAnchors()));
    // By 3.1 s the backdrop is opaque and the offer, title, scores, shop and settings are in; the decline still
    // waits for its turn at 4 s.
    RunFor(1.7f);
    EXPECT_FLOAT_EQ(Alpha(Widget<ViewBackground>()), 1.0f);
    for (const ViewComponent* widget :
         std::vector<const ViewComponent*>{Widget<ViewTitle>(), Widget<ViewScore>(), Widget<ViewBestScore>(),
                                           Widget<ViewShopButton>(), Widget<ViewSettings>()})
        EXPECT_TRUE(InPlace(widget)) << widget->GetObject().Name();
    // The three widgets are of different classes and a conditional expression needs one common
    // type, hence the casts to the base.
    const ViewComponent* offer = restart ? static_cast<const ViewComponent*>(Widget<ViewRestartButton>())
                                 : mega  ? static_cast<const ViewComponent*>(Widget<ViewMegaRevive>())
                                         : Widget<ViewReviveButton>();
    EXPECT_TRUE(InPlace(offer));
    EXPECT_TRUE(At(Widget<ViewNoThanksButton>(), Widget<ViewNoThanksButton>()->InitAnchors().GetCenterAnchors()));
    // The mega revive is the one offer that leaves the chart alone, so the 0.25 set above
    // survives; with the other two it has been faded to 1.
    EXPECT_FLOAT_EQ(Alpha(graph), mega ? 0.25f : 1.0f);
    RunFor(2.0f);
    EXPECT_TRUE(InPlace(Widget<ViewNoThanksButton>()));
    // The countdown stays below the screen.
    const ViewComponent* timer = Widget<ViewReviveButtonTimer>();
    EXPECT_TRUE(At(timer, timer->InitAnchors().GetOffScreenAnchors(Ostrel::Helper::Edge::DOWN)));
    EXPECT_TRUE(TakeAdCalls().empty()) << "showing the offer asks nothing of the SDK";
}

// Without a video the cohort makes no difference: both such rows end in Restart.
INSTANTIATE_TEST_SUITE_P(VideoAndCohort, DefeatOfferTest,
                         testing::Values(OfferCase{true, "Control", DefeatView::Offer::Revive},
                                         OfferCase{true, "3lives", DefeatView::Offer::MegaRevive},
                                         OfferCase{false, "Control", DefeatView::Offer::Restart},
                                         OfferCase{false, "3lives", DefeatView::Offer::Restart}));

// ---- Where each button leads ----

struct PathCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* Name;
    bool Video;
    bool Energy;
    // The button clicked, and the video's answer when one is asked for.
    enum class Button { Revive, MegaRevive, Decline, Restart, NoThanks } Clicked;
    // Read only when the click leaves a rewarded video pending; in the other rows its value has no
    // effect.
    bool Watched;
    Calls Ads;
    GameState Final;
    // A revive keeps 1234 and so does the energy screen, where no new run begins; the rows that go
    // on to a fresh run end with 0.
    int Score;
    int ExtraLives;
};

class DefeatPathTest : public DefeatViewTest, public testing::WithParamInterface<PathCase> {};

TEST_P(DefeatPathTest, EachButtonAsksTheSdkWithItsTagAndEndsInItsState) {
    const PathCase& c = GetParam();
    Sdk->RewardedVideoAvailable = c.Video;
    if (c.Clicked == PathCase::Button::MegaRevive) Sdk->Cohort = "3lives";
    LoseARun(1234);
    ABTestLoader::Energy().UseEnergy = c.Energy;
    RunFor(5.5f);  // everything is in
    // While a revive is still on offer the loss stays open, so the count is 0; it is booked later,
    // if the player turns the revive down.
    const int finishedBefore = Sdk->CountOf("OnGameFinished");
    EXPECT_EQ(finishedBefore, c.Video ? 0 : 1) << "without a video the loss is booked as the run is lost";

    engine::UiButton* button = nullptr;
    switch (c.Clicked) {
        case PathCase::Button::Revive: button = &ButtonOf<ViewReviveButton>(); break;
        case PathCase::Button::MegaRevive: button = &ButtonOf<ViewMegaRevive>(); break;
        case PathCase::Button::Decline: button = &ButtonOf<ViewNoThanksButton>(); break;
        case PathCase::Button::Restart: button = &ButtonOf<ViewRestartButton>(); break;
        case PathCase::Button::NoThanks: {
            // Not on the shipped screen: a designer binds it to the decline in place of its own widget.
            button = &ButtonOf<ViewNoThanksButton>();
            // The order matters: clearing after NoThanks is added would also remove a handler it
            // had bound. Clearing first leaves it as the only one to answer the click.
            button->OnClick.Clear();
            button->GetObject().AddComponent<NoThanks>();
            break;
        }
    }
    // The click is raised on the event directly and not through input, so whether a tap could
    // reach the button is checked separately.
    ASSERT_TRUE(button->IsInteractable());
    button->OnClick.Raise();
    if (Sdk->RewardedVideoPending()) {
        EXPECT_EQ(GameStateManager::Current(), GameState::LOSE) << "nothing happens while the video plays";
        Sdk->CompleteRewardedVideo(c.Watched);
    }
    // Not an "else" of the video branch, since one click can pass through both: a skipped revive
    // completes the video with false, which brings up the "revive_canceled" interstitial, and
    // closing that starts the next run.
    if (Sdk->InterstitialPending()) {
        EXPECT_EQ(GameStateManager::Current(), GameState::LOSE) << "nothing happens while the interstitial plays";
        if (c.Clicked == PathCase::Button::NoThanks) {
            EXPECT_EQ(ScoreManager::Current(), 0) << "cleared before it";
        }
        Sdk->CloseInterstitial();
    }
    RunFor(1.2f);  // the spare chisels come after a second

    EXPECT_EQ(TakeAdCalls(), c.Ads);
    // From the menu a returning player's next run starts at once (PLAY); the energy-used screen has no way on yet.
    EXPECT_EQ(GameStateManager::Current(), c.Final);
    EXPECT_EQ(ScoreManager::Current(), c.Score);
    EXPECT_EQ(ChiselLivesManager::Instance()->LivesCount(), c.ExtraLives);
    // A run counts as lost if play did not resume, or if the last ad was an interstitial.
    // ReviveWatched ends in PLAY with the video as its last call, giving 0; ReviveSkipped also
    // ends in PLAY, but after an interstitial, giving 1. The empty check guards back(), which is
    // undefined on an empty vector.
    const bool lost = c.Final != GameState::PLAY || (!c.Ads.empty() && c.Ads.back().starts_with("ShowInterstitial"));
    EXPECT_EQ(Sdk->CountOf("OnGameFinished"), lost ? 1 : 0) << "a lost run is booked once";
}

const std::string c_Video = "ShowRewardedVideo revive";
// A prefix whose trailing space separates the operation from the tag that each row appends.
const std::string c_Gate = "ShowInterstitial(ignoreConditions) ";

INSTANTIATE_TEST_SUITE_P(
    Buttons, DefeatPathTest,
    testing::Values(
        PathCase{"ReviveWatched", true, false, PathCase::Button::Revive, true, {c_Video}, GameState::PLAY, 1234, 0},
        PathCase{"ReviveSkipped", true, false, PathCase::Button::Revive, false, {c_Video, c_Gate + "revive_canceled"},
                 GameState::PLAY, 0, 0},
        PathCase{"MegaReviveWatched", true, false, PathCase::Button::MegaRevive, true, {c_Video}, GameState::PLAY, 1234,
                 2},
        PathCase{"MegaReviveSkipped", true, false, PathCase::Button::MegaRevive, false,
                 {c_Video, c_Gate + "revive_canceled"}, GameState::PLAY, 0, 0},
        PathCase{"Decline", true, false, PathCase::Button::Decline, false, {c_Gate + "after_results"}, GameState::PLAY,
                 0, 0},
        PathCase{"DeclineWithEnergy", true, true, PathCase::Button::Decline, false, {c_Gate + "after_results"},
                 GameState::ENERGYUSED, 1234, 0},
        PathCase{"Restart", false, false, PathCase::Button::Restart, false, {c_Gate + "after_death"}, GameState::PLAY,
                 0, 0},
        PathCase{"NoThanks", true, false, PathCase::Button::NoThanks, false, {c_Gate + "after_results"},
                 GameState::PLAY, 0, 0}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.Name); });

// ---- Once per showing ----

TEST_F(DefeatViewTest, ATapWhileAVideoOrInterstitialIsPendingDoesNothing) {
    Sdk->RewardedVideoAvailable = true;
    LoseARun();
    RunFor(5.5f);
    // A second revive and a decline while the video plays ask for nothing more.
    ButtonOf<ViewReviveButton>().OnClick.Raise();
    ButtonOf<ViewReviveButton>().OnClick.Raise();
    ButtonOf<ViewNoThanksButton>().OnClick.Raise();
    EXPECT_EQ(TakeAdCalls(), (Calls{c_Video}));
    // The watched video puts the game back in PLAY, which the second LoseARun below requires.
    Sdk->CompleteRewardedVideo(true);
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    EXPECT_EQ(Sdk->CountOf("OnGameFinished"), 0) << "the revived run is not lost";

    // The next showing takes a choice again: the decline, once, and nothing else while its interstitial plays.
    LoseARun();
    RunFor(5.5f);
    ButtonOf<ViewNoThanksButton>().OnClick.Raise();
    ButtonOf<ViewNoThanksButton>().OnClick.Raise();
    ButtonOf<ViewReviveButton>().OnClick.Raise();
    EXPECT_EQ(TakeAdCalls(), (Calls{c_Gate + "after_results"}));
    ASSERT_TRUE(Sdk->CloseInterstitial());
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY) << "the menu started the next run";
    EXPECT_FALSE(Sdk->RewardedVideoPending());
    // One more second, so that a late effect of the ignored taps would still show up in the checks
    // below.
    RunFor(1.0f);
    EXPECT_EQ(GameStateManager::Current(), GameState::PLAY);
    // Two losses, one booking: the revived one is not counted and the declined one is counted once
    // despite the double tap.
    EXPECT_EQ(Sdk->CountOf("OnGameFinished"), 1);
}

// ---- The countdown ----

TEST_F(DefeatViewTest, TheReviveCountdownEmptiesItsFillThenFadesOut) {
    LoseARun();
    auto* timer = Widget<ViewReviveButtonTimer>();
    ASSERT_NE(timer->Filler(), nullptr);
    // Starting from hidden, the opacity of 1 read below can only come from StartCountDown.
    timer->OpacityGroup()->SetAlpha(0.0f);
    Step(1, c_FrameDt);
    timer->StartCountDown(2.0f);
    Step(1, c_FrameDt);
    EXPECT_FLOAT_EQ(Alpha(timer), 1.0f);
    RunFor(1.0f);
    // About 31 of the 60 frames have passed, which leaves a fill near 0.48, within the tolerance
    // around one half.
    EXPECT_NEAR(timer->Filler()->FillAmount(), 0.5f, 0.05f);
    RunFor(1.1f);
    EXPECT_NEAR(timer->Filler()->FillAmount(), 0.0f, 0.05f);
    // This ends about 3.3 s after the start, well past the 2 s countdown, which leaves time for
    // the fade that follows it.
    RunFor(1.2f);
    EXPECT_FLOAT_EQ(Alpha(timer), 0.0f);
}


// ---- The score chart ----

struct ChartCase {
    int Stored;       // scores in the history before this defeat
    int Drawn;        // points drawn as the screen shows
    int FirstStored;  // the oldest score kept after it
};

class DefeatChartTest : public DefeatViewTest, public testing::WithParamInterface<ChartCase> {};

TEST_P(DefeatChartTest, EachDefeatRecordsItsScoreAndTheNewestArrivesInGreenThreeSecondsLater) {
    const ChartCase& c = GetParam();
    std::vector<int> stored;
    // Rising scores of 100, 200 and so on make the oldest kept entry tell how many were dropped: a
    // front of 200 means exactly one.
    for (int i = 0; i < c.Stored; ++i) stored.push_back(100 * (i + 1));
    MyLib::SetStoredList("ScoreHistory", stored);
    LoseARun(777);

    std::vector<int> history = MyLib::GetStoredList("ScoreHistory");
    ASSERT_EQ(static_cast<int>(history.size()), std::min(c.Stored + 1, ViewProgressGraph::c_HistoryLength));
    EXPECT_EQ(history.back(), 777);
    EXPECT_EQ(history.front(), c.FirstStored);

    GraphScript* chart = Widget<ViewProgressGraph>()->Graph();
    ASSERT_NE(chart, nullptr);
    // The expected size is 0.76 of the 1080 width and 0.1 of the 1920 height.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(chart->CadreRect()->SizeDelta(), engine::Vector2(820.8f, 192.0f), 0.01f)))
        << "the widget's anchors on 1080 x 1920";
    ASSERT_NE(chart->AxisX(), nullptr);
    EXPECT_EQ(static_cast<int>(chart->ListPoints.size()), c.Drawn);
    // 2.9 s and then 0.2 s more bracket the three-second delay: the count must be unchanged just
    // before it and one higher just after.
    RunFor(2.9f);
    EXPECT_EQ(static_cast<int>(chart->ListPoints.size()), c.Drawn);
    RunFor(0.2f);
    // With nothing drawn at first no point arrives later either, and the back() and front() calls
    // below need a point to exist.
    if (c.Drawn == 0) {
        EXPECT_TRUE(chart->ListPoints.empty()) << "axes only";
        return;
    }
    ASSERT_EQ(static_cast<int>(chart->ListPoints.size()), c.Drawn + 1);
    // The x value is the zero-based position in the chart: with 2 points already drawn the new one
    // lands at 2.
    EXPECT_EQ(chart->Curve.back(), engine::Vector2(static_cast<float>(c.Drawn), 777.0f));
    const engine::Color green(0, 1, 0, 1);
    EXPECT_EQ(chart->ListPoints.back()->PointImage()->GetColor(), green);
    EXPECT_EQ(chart->ListPoints.back()->LineImage()->GetColor(), green);
    EXPECT_NE(chart->ListPoints.front()->PointImage()->GetColor(), green);
    RunFor(3.0f);
    EXPECT_NEAR(chart->ListPoints.back()->Position().x, chart->PlotOrigin().x + chart->PlotSize().x, 0.5f)
        << "the newest eased to the right edge";
}

// With one stored score the history grows to 2 and only the axes are drawn. With two it grows to
// 3: two points at once, the third later. With twenty the 21 scores are cut to 20 by dropping 100,
// so 19 are drawn and the last one follows.
INSTANTIATE_TEST_SUITE_P(Defeats, DefeatChartTest,
                         testing::Values(ChartCase{0, 0, 777}, ChartCase{1, 0, 100}, ChartCase{2, 2, 100},
                                         ChartCase{20, 19, 200}),
                         [](const testing::TestParamInfo<ChartCase>& info) {
                             return "Defeat" + std::to_string(info.param.Stored + 1);
                         });

TEST_F(DefeatViewTest, ALeftChartDropsItsWaitingPointAndTheNextDefeatAddsOnlyItsOwn) {
    MyLib::SetStoredList("ScoreHistory", {100, 200});
    LoseARun(300);
    GraphScript* chart = Widget<ViewProgressGraph>()->Graph();
    ASSERT_NE(chart, nullptr);
    // Shown again before the first point arrived (the same screen, as a revived run's loss shows it).
    RunFor(1.0f);
    // Calling Show directly counts as one more defeat for the chart: the three scores kept so far
    // are drawn at once and a fourth is left waiting.
    Widget<ViewProgressGraph>()->Show();
    // Long enough for both delays to have run out. Had the first waiting point survived the second
    // Show, the curve would hold five points and not four.
    RunFor(3.2f);
    EXPECT_EQ(chart->Curve.size(), 4u) << "three drawn at once, one added";
    EXPECT_EQ(chart->GetComponent<AddGraphPointWithDelay>(), nullptr);
}

}  // namespace
