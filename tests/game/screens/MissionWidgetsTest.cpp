// The mission list on the shipped defeat screen: this run's progress filling the rows after 3 s and collecting a
// reached goal once, empty slots, the collect button of a goal reached in an earlier run, the countdown once all
// are collected (its texts, its start, its end and its skip), and the claim, replace and replace-all videos when
// watched, skipped or missing.

#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/ui/Screen.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/meta_packages/Missions/MissionCountDown.h"
#include "game/meta_packages/Missions/MissionItemDisplayer.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/meta_packages/Missions/MissionView.h"
#include "game/meta_packages/Missions/SkipRVButton.h"
#include "game/screens/DefeatView.h"
#include "game/screens/UIManager.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"

#include <string>
#include <vector>

namespace {

using namespace OstrelPackages::Tool;

// Plays one run in the real main scene and checks what the missions do on the defeat screen.
// Play() loads the scene and subscribes Paid() to the manager's reward event; Lose() then ends the
// run and fills in the view, list and countdown pointers, so Row() and the countdown checks need
// both calls in that order. Rewards come back through Paid(), which adds them up in PaidCoins for
// the tests to compare. Frame time moves through Step() and the time of day through the fake
// Clock, which is how a test jumps ahead by hours. The second fixture repeats this with the
// outcome of a rewarded video as its parameter.
constexpr float c_FrameDt = 1.0f / 30.0f;
constexpr int64_t c_TicksPerSecond = 10'000'000;
// One hour is 36,000,000,000 ticks, more than 32 bits hold, so the 64-bit type of the tick
// constant has to carry through the product.
constexpr int64_t c_Hour = 3600 * c_TicksPerSecond;

TEST(MissionTexts, TheCountdownShowsOnlyThePartsAboveZeroAndTheWaitingTimerItsUnit) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // Hours and minutes are left out at zero, seconds are not: 1 h 5 s gives "1:5", but 1 h 5 min
    // gives "1:5:0". Nothing is padded (125 s is "2:5"), whole days are dropped (25 h 1 s becomes
    // 1 h 1 s, "1:1"), and a negative time reads as "0".
    for (const Case& c : {Case{c_Hour + 5 * c_TicksPerSecond, "1:5"}, Case{c_Hour + 5 * 60 * c_TicksPerSecond, "1:5:0"},
                          Case{59 * c_TicksPerSecond, "59"}, Case{125 * c_TicksPerSecond, "2:5"},
                          Case{25 * c_Hour + c_TicksPerSecond, "1:1"}, Case{0, "0"}, Case{-3 * c_TicksPerSecond, "0"}})
        EXPECT_EQ(MissionCountDown::CountDownText(c.ticks), c.text) << c.ticks;
    // The largest unit is shown and the remainder dropped: 73 h is 3 days, while 30 h still counts
    // in hours. A single hour loses the plural, and below one hour the text turns into padded
    // minutes and seconds, so 425 s is "07:05".
    for (const Case& c : {Case{73 * c_Hour, "3 days"}, Case{30 * c_Hour, "30 hours"}, Case{2 * c_Hour, "2 hours"},
                          Case{c_Hour + 61 * c_TicksPerSecond, "1 hour"}, Case{(7 * 60 + 5) * c_TicksPerSecond, "07:05"}})
        EXPECT_EQ(MissionItem::WaitingText(c.ticks), c.text) << c.ticks;
    // Progress is cut down to a whole number, so 3.7 never looks like 4, while a goal keeps its
    // fraction when it has one.
    EXPECT_EQ(MissionItem::ProgressText(3.7f, 10.0f), "3 / 10");
    EXPECT_EQ(MissionItem::ProgressText(2.0f, 2.5f), "2 / 2.5");
}

class MissionWidgetsTest : public game_testing::GameTest {
protected:
    // The display size, safe area, clock and toasts are global state, so they are set afresh for
    // each test. Clock is already built here, because member initialisers run before the
    // constructor's body.
    MissionWidgetsTest() {
        engine::Display::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        game_testing::PrepareMainScene(World);
        engine::Clock::Set(Clock);
        ToastManager::Reset();
    }
    // The world shuts down first, while the fake clock and the content are still in place for its
    // components. The globals are cleared after it so that nothing carries over into the next
    // test.
    ~MissionWidgetsTest() override {
        World.Shutdown();
        ToastManager::Reset();
        engine::Clock::Set(nullptr);
        engine::Resources::Close();
    }

    // A returning player in a run, the missions drawn.
    void Play() {
        // The level has to be stored before the scene loads for the scene to start with it.
        Store().SetInt("Level", 2);
        ASSERT_TRUE(World.Scenes().Load("Main"));
        Step(3, c_FrameDt);
        Missions = MissionManager::Instance();
        ASSERT_NE(Missions, nullptr);
        ASSERT_EQ(Missions->GetMissions().size(), 3u);
        Missions->OnRewardCollect.Add<&MissionWidgetsTest::Paid>(this);
        GameScript::Instance()->StartGame();
        ASSERT_EQ(GameStateManager::Current(), GameState::PLAY);
    }

    // Needs Play() first. It returns nothing and sets members instead, because the ASSERT macros
    // only compile in a function returning void. No frame is stepped here, so a test's RunFor()
    // counts from the moment of the loss.
    void Lose() {
        Objective::NotifyLose.Raise(0.0f);
        ASSERT_EQ(GameStateManager::Current(), GameState::LOSE);
        Screen = UIManager::Instance()->GetView<DefeatView>();
        ASSERT_NE(Screen, nullptr);
        ASSERT_TRUE(Screen->TryGetViewComponent(View));
        List = View->m_ItemDisplayer.Get();
        ASSERT_NE(List, nullptr);
        CountDown = List->m_CountDown.Get();
        ASSERT_NE(CountDown, nullptr);
    }

    // Adding 0.5 rounds to the nearest frame: 2.9 s is 87 frames even if the float division lands
    // just under 87.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_FrameDt + 0.5f), c_FrameDt); }
    void Paid(const std::vector<Reward>& rewards, engine::Transform*) {
        // The sum keeps growing over a test, so a reward paid twice shows up as double the
        // expected coins.
        for (const Reward& reward : rewards) PaidCoins += reward.value;
    }

    // The slot must hold a mission, and the reference must not be used once that mission has been
    // replaced.
    Mission& Slot(size_t i) { return *Missions->GetMissions()[i]; }
    // A replaced mission is gone (its address may well come back for the new one).
    std::weak_ptr<Mission> Held(size_t i) { return Missions->GetMissions()[i]; }
    MissionItem& Row(size_t i) { return *List->MissionItems()[i].Get(); }
    static bool Active(const engine::Handle<engine::Object>& object) { return object->ActiveSelf(); }
    template <class T>
    static bool Shown(const engine::Handle<T>& component) {
        return component->GetObject().ActiveSelf();
    }
    static std::string ProgressOf(MissionItem& row) { return row.m_ProgressText->Text(); }
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> texts;
        for (Toast* toast : ToastManager::Toasts()) texts.push_back(toast->Message());
        return texts;
    }

    // A fixed start makes the countdown's results the same on each run. Advance() takes
    // milliseconds, unlike the tick counts above.
    std::shared_ptr<engine::FakeClock> Clock = std::make_shared<engine::FakeClock>(1'704'067'200'000);
    MissionManager* Missions = nullptr;
    DefeatView* Screen = nullptr;
    MissionView* View = nullptr;
    MissionItemDisplayer* List = nullptr;
    MissionCountDown* CountDown = nullptr;
    int PaidCoins = 0;
};

TEST_F(MissionWidgetsTest, ARowFilledFromThreeToFiveOfFiveCollectsOnce) {
    Play();
    Mission& mission = Slot(0);
    // Goal and value are set before the increment, so the run itself adds the 2 that lead from 3
    // to 5.
    mission.valueGoal = 5.0f;
    mission.currentValue = 3.0f;
    const int reward = mission.rewards.at(0).value;
    // With a reward of zero, the later checks could not tell a payment from none.
    ASSERT_GT(reward, 0);
    Missions->IncrementValue(mission.missionType->id, 2);
    Lose();

    MissionItem& row = Row(0);
    EXPECT_EQ(row.missionDescription->Text(), mission.missionType->GetDescription());
    EXPECT_EQ(row.missionRewardValue->Text(), std::to_string(reward));
    // The run's progress waits 3 s in real time, from where the run began.
    RunFor(2.9f);
    // The row still shows the value from before the run, although the increment came before the
    // loss.
    EXPECT_EQ(ProgressOf(row), "3 / 5");
    EXPECT_FALSE(Active(row.m_MissionDonePanel));
    EXPECT_EQ(PaidCoins, 0);
    RunFor(0.5f);
    // At 3.4 s the fill is under way, and by 4.0 s it has ended and collected.
    EXPECT_TRUE(row.Animating());
    RunFor(0.6f);
    EXPECT_EQ(ProgressOf(row), "5 / 5");
    EXPECT_EQ(PaidCoins, reward);
    EXPECT_TRUE(mission.IsCompleted);
    EXPECT_TRUE(Active(row.m_MissionDonePanel));
    EXPECT_TRUE(Active(row.m_CollectedMark));
    EXPECT_FALSE(Shown(row.m_CollectButton));
    EXPECT_FALSE(Shown(row.m_RVClaimButton));

    // Asking again, or the next end of a run, pays nothing more.
    row.CollectRewards();
    View->UpdateMissionProgressViews(0.0f);
    RunFor(1.5f);
    EXPECT_EQ(PaidCoins, reward);
}

TEST_F(MissionWidgetsTest, AGoalReachedInAnEarlierRunWaitsOnItsCollectButtonAndEmptySlotsShowNothing) {
    Play();
    // The value is written directly, without IncrementValue(), so the goal is reached but no
    // progress belongs to this run.
    Slot(2).currentValue = Slot(2).valueGoal;
    const int reward = Slot(2).rewards.at(0).value;
    Missions->GetMissions()[1].reset();
    engine::LogCapture log;
    Lose();
    // Four seconds cover the 3 s wait and the fill, so an automatic collect would have happened by
    // now.
    RunFor(4.0f);
    ASSERT_EQ(List->MissionItems().size(), 3u);
    EXPECT_FALSE(Row(1).GetObject().ActiveSelf());
    EXPECT_TRUE(Row(2).GetObject().ActiveSelf());
    EXPECT_TRUE(Shown(Row(2).m_CollectButton));
    EXPECT_FALSE(Active(Row(2).m_CollectedMark));
    EXPECT_EQ(PaidCoins, 0) << "nothing collects a goal that did not move in this run";

    Row(1).CollectRewards();
    EXPECT_TRUE(log.Contains("slot 1 is empty"));
    Row(2).m_CollectButton->OnClick.Raise();
    // The second press checks that a collected mission does not pay again.
    Row(2).m_CollectButton->OnClick.Raise();
    EXPECT_EQ(PaidCoins, reward);
    EXPECT_TRUE(Active(Row(2).m_CollectedMark));
    EXPECT_FALSE(Shown(Row(2).m_CollectButton));
}

TEST_F(MissionWidgetsTest, TheCountdownTakesItsEndBeforeItsFirstRefreshAndItsEndReplacesEveryMission) {
    Play();
    std::vector<std::weak_ptr<Mission>> before;
    for (size_t i = 0; i < 3; ++i) {
        // Collecting marks a mission as completed but leaves it in its slot; the weak pointers
        // show later when it is really let go.
        ASSERT_TRUE(Missions->CollectMission(Missions->GetMissions()[i], nullptr));
        before.push_back(Held(i));
    }
    Lose();
    // 2 x curve(0) hours from the collect, shown at once: the count does not end on a stale end time.
    EXPECT_EQ(List->CurrentDisplayType(), MissionDisplayType::COUNTDOWN);
    EXPECT_TRUE(CountDown->Counting());
    EXPECT_EQ(CountDown->m_WaitingTime, 2 * c_Hour);
    EXPECT_EQ(CountDown->m_CountDownText->Text(), "2:0");
    EXPECT_EQ(List->OpacityGroup()->Alpha(), 0.0f);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(before[i].expired());

    Clock->Advance(30 * 60 * 1000);
    RunFor(1.1f);
    EXPECT_EQ(CountDown->m_CountDownText->Text(), "1:30:0");
    // Together with the first 30 minutes this makes 2 h and 1 s, one second past the end.
    Clock->Advance(90 * 60 * 1000 + 1000);
    RunFor(1.1f);
    EXPECT_FALSE(CountDown->Counting());
    EXPECT_EQ(List->CurrentDisplayType(), MissionDisplayType::MISSION);
    // The end-of-run rows' delayed step finds the old missions gone and leaves the new ones be.
    RunFor(2.0f);
    // The frames since the loss now add up to 4.2 s, past the 3 s wait of the rows.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(before[i].expired()) << i;
        EXPECT_FALSE(Slot(i).IsCompleted);
        EXPECT_TRUE(Row(i).GetObject().ActiveSelf());
        EXPECT_EQ(Row(i).m_CurrentMission.get(), &Slot(i));
    }
}

enum class Video { Missing, Skipped, Watched };

class MissionVideoTest : public MissionWidgetsTest, public testing::WithParamInterface<Video> {
protected:
    // Call this before the click. The answer comes during the click itself, which is why the tests
    // check results without stepping a frame. A missing video is never requested, so its answer is
    // left unset.
    void Offer() {
        Sdk->RewardedVideoAvailable = GetParam() != Video::Missing;
        if (GetParam() != Video::Missing) Sdk->AnswerRewardedVideoAtOnce = GetParam() == Video::Watched;
    }
    size_t Requested() { return Sdk->TakeAdCalls(m_Seen).size(); }
    std::vector<std::string> ExpectedToasts(size_t count) const {
        return std::vector<std::string>(GetParam() == Video::Watched ? 0 : count, "Video not ready yet");
    }

private:
    size_t m_Seen = 0;
};

TEST_P(MissionVideoTest, ClaimReplaceAndReplaceAllActOnlyOnAWatchedVideo) {
    Play();
    Lose();
    Offer();
    const bool watched = GetParam() == Video::Watched;
    const int reward = Slot(0).rewards.at(0).value;
    // Weak pointers watch the missions without keeping them alive; a shared pointer here would
    // stop them from expiring.
    std::weak_ptr<Mission> first = Held(0), second = Held(1), third = Held(2);

    Row(0).m_RVClaimButton->OnClick.Raise();
    EXPECT_EQ(Requested(), GetParam() == Video::Missing ? 0u : 1u);
    EXPECT_EQ(Slot(0).IsCompleted, watched);
    EXPECT_EQ(PaidCoins, watched ? reward : 0);
    EXPECT_EQ(Active(Row(0).m_CollectedMark), watched);
    EXPECT_EQ(ToastTexts(), ExpectedToasts(1)) << "an unwatched claim says so";

    Row(1).m_RVReplaceButton->OnClick.Raise();
    EXPECT_EQ(second.expired(), watched);
    // Replacing one row must leave the others alone, even the first one that was already claimed.
    EXPECT_FALSE(first.expired());

    List->m_ReplaceAllButton->OnClick.Raise();
    EXPECT_EQ(first.expired(), watched);
    EXPECT_EQ(third.expired(), watched);
    EXPECT_EQ(PaidCoins, watched ? reward : 0) << "a replaced mission pays nothing";
    // A skipped replace says nothing; a missing video always does.
    EXPECT_EQ(ToastTexts().size(), GetParam() == Video::Missing ? 3u : GetParam() == Video::Skipped ? 1u : 0u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Row(i).m_CurrentMission.get(), &Slot(i));
}

TEST_P(MissionVideoTest, TheCountdownSkipsOnlyForAWatchedVideo) {
    Play();
    // With all three missions collected before the loss, the list opens on the countdown instead
    // of the rows.
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(Missions->CollectMission(Missions->GetMissions()[i], nullptr));
    Lose();
    Offer();
    ASSERT_TRUE(CountDown->Counting());
    std::weak_ptr<Mission> first = Held(0);
    CountDown->m_SkipButton->m_Button->OnClick.Raise();
    const bool watched = GetParam() == Video::Watched;
    EXPECT_EQ(CountDown->Counting(), !watched);
    // The clock has not moved, so only the video can have ended the countdown, and ending it this
    // way replaces the missions just as running out does.
    EXPECT_EQ(first.expired(), watched);
    EXPECT_EQ(List->CurrentDisplayType(), watched ? MissionDisplayType::MISSION : MissionDisplayType::COUNTDOWN);
    EXPECT_EQ(ToastTexts().size(), GetParam() == Video::Missing ? 1u : 0u);
}

// The generator names each case after its outcome; gtest would otherwise number them. Names must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Videos, MissionVideoTest, testing::Values(Video::Missing, Video::Skipped, Video::Watched),
                         [](const testing::TestParamInfo<Video>& info) {
                             return info.param == Video::Missing   ? std::string("Missing")
                                    : info.param == Video::Skipped ? std::string("Skipped")
                                                                   : std::string("Watched");
                         });

}  // namespace
