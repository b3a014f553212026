// The package demos' main paths: the countdown ticks, times out or turns yellow when skipped; the generator
// takes a pool copy every 0.2 s from a limited pool of four; the toast demo shows toasts; the mission demo
// counts its four ids and logs the rewards collected.

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/dev_aids/PackageDemos.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using OstrelPackages::Tool::MissionManager;
using OstrelPackages::Tool::PoolManager;

class PackageDemosTest : public game_testing::GameTest {
protected:
    PackageDemosTest() {
        engine::Input::Install(World);
        engine::Resources::Open(engine::Resources::DefaultRoot());  // the toasts' look
    }
    // Input, resources and the toast list are reached through static calls and would carry over
    // into the next test. A toast left behind would upset the count in the toast test. This
    // destructor runs before the base class's, so the world still exists here.
    ~PackageDemosTest() override {
        engine::Resources::Close();
        engine::Input::Reset();
        OstrelPackages::Tool::ToastManager::Reset();
    }

    // Builds the label as a child first and adds CountDown last, so the text is already in place
    // when the component looks for it. Nothing hands the label over; the tests watch it through
    // m_Label.
    CountDown& MakeCountDown() {
        engine::Object& root = World.CreateObject("CountDown");
        engine::Object& label = World.CreateObject("Timer", &root.GetTransform());
        label.AddComponent<engine::UiRect>();
        m_Label = &label.AddComponent<engine::UiText>();
        return root.AddComponent<CountDown>();
    }

    // Points at a component owned by the world; null until MakeCountDown has run.
    engine::UiText* m_Label = nullptr;
};

TEST_F(PackageDemosTest, CountDownTicksEverySecondAndTimesOut) {
    MakeCountDown();
    Step(2);
    EXPECT_EQ(m_Label->Text(), "10\ntap to skip");
    // Fifty default steps make one second, so three seconds take the display from 10 to 7.
    Step(50 * 3);
    EXPECT_EQ(m_Label->Text(), "7\ntap to skip");
    // Eight more seconds bring the total to about eleven, past the ten that the countdown lasts.
    // Running out leaves the text white, unlike a skip.
    Step(50 * 8);
    EXPECT_EQ(m_Label->Text(), CountDown::c_TimeUp);
    EXPECT_EQ(m_Label->GetColor(), engine::Color::White());
}

TEST_F(PackageDemosTest, APressSkipsTheCountDownAndTurnsItYellow) {
    MakeCountDown();
    Step(50);
    // The press comes after one second, long before the countdown could run out by itself, so the
    // final text can only come from the skip.
    engine::Input::Sink().OnPointer(engine::PointerAction::Down, 10, 10, 0);
    Step(2);
    EXPECT_EQ(m_Label->Text(), CountDown::c_TimeUp);
    // High red with low blue tells yellow from the white of a normal timeout; green is not
    // checked.
    EXPECT_GT(m_Label->GetColor().r, 0.9f);
    EXPECT_LT(m_Label->GetColor().b, 0.1f);
}

TEST_F(PackageDemosTest, GeneratorTakesACopyEveryFifthOfASecondFromALimitedPoolOfFour) {
    auto& pools = Make<PoolManager>("Pools");
    engine::Object& root = World.CreateObject("Generator");
    root.GetTransform().SetPosition(engine::Vector3(1.0f, 2.0f, 3.0f));
    // The object stays inactive while its fields are set, so the generator has its template and
    // pool manager by the time it wakes.
    root.SetActive(false);
    auto& generator = root.AddComponent<PoolGenerator>();
    generator.m_PoolObject = engine::Template::Parse({{"name", "Cube"}}, "Templates/Test/Cube.json");
    generator.m_PoolManager = &pools;
    root.SetActive(true);
    // The pool must exist, with its four copies ready, as soon as the object is activated and
    // before any step.
    ASSERT_NE(pools.GetPool(PoolGenerator::c_PoolName), nullptr);
    EXPECT_EQ(pools.GetPool(PoolGenerator::c_PoolName)->FreeCount(), 4u);

    // One second at 30 frames a second: a copy each 0.2 s (7 frames), the pool never grows past four.
    std::set<engine::Object*> seen;
    // The busy list is read after every frame and the set keeps each distinct object once. A pool
    // that grew, or made a new copy in place of an old one, would leave more than four entries.
    for (int frame = 0; frame < 30; ++frame) {
        Step(1, 1.0f / 30.0f);
        for (const auto& copy : pools.GetPool(PoolGenerator::c_PoolName)->m_BusyInstances)
            if (copy.Get()) seen.insert(copy.Get());
    }
    const PoolManager::Pool& pool = *pools.GetPool(PoolGenerator::c_PoolName);
    EXPECT_EQ(pool.BusyCount(), 4u);
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_EQ(seen.size(), 4u);
    // The copy at the end of the busy list must stand where the generator stands.
    EXPECT_EQ(pool.m_BusyInstances.back()->GetTransform().Position(), engine::Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(PackageDemosTest, ToastDemoShowsAMessageOrALabelsText) {
    auto& toasts = Make<Toast_DemoScript>("Toasts");
    toasts.NewToast(std::string_view("Hello"));
    // The cast picks the overload that takes a label. A null label adds no toast, so the count
    // below stays at one.
    toasts.NewToast(static_cast<const engine::UiText*>(nullptr));  // no label: nothing
    EXPECT_EQ(OstrelPackages::Tool::ToastManager::Toasts().size(), 1u);
}

TEST_F(PackageDemosTest, MissionDemoCountsItsIdsAndLogsCollectedRewards) {
    using namespace OstrelPackages::Tool;
    auto& missions = Make<MissionManager>("Missions");
    auto settings = std::make_shared<MissionSettings>();
    for (const char* id : {"COIN", "JUMP", "EJECT", "TRAVEL"}) {
        auto type = std::make_shared<MissionType>();
        type->id = id;
        // Equal bounds fix the target at a million, far above the counts reached here, so no
        // mission can finish during the test.
        type->valueMin = type->valueMax = 1'000'000;
        settings->missionTypes.push_back(type);
    }
    // Leaves room for all four missions to be active at once, so that each id has something to
    // count.
    settings->maxActiveMission = 4;
    missions.missionSettings = settings;
    auto& demo = Make<TemporaryMission_DemoScript>("Demo");
    Step();
    demo.OnCoinHit();
    demo.OnLandSuccess();
    demo.OnEjectSuccess();
    demo.OnTravelSuccess();
    demo.OnTravelSuccess();
    // The amounts differ by event: one coin hit counts 10, a landing counts 1 towards JUMP, and
    // the two travel calls together count 10.
    EXPECT_EQ(missions.DelayedValue("COIN"), 10);
    EXPECT_EQ(missions.DelayedValue("JUMP"), 1);
    EXPECT_EQ(missions.DelayedValue("EJECT"), 1);
    EXPECT_EQ(missions.DelayedValue("TRAVEL"), 10);

    engine::LogCapture log;
    auto coins = std::make_shared<RewardType>();
    coins->id = "Coins";
    Reward reward;
    reward.value = 50;
    reward.rewardType = coins;
    // The event is raised directly, without completing a mission, so this checks the demo's
    // subscription and its message, built from the value 50 and the id "Coins".
    missions.OnRewardCollect.Raise(std::vector<Reward>{reward}, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "+ 50 Coins"));
}

}  // namespace
