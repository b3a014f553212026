// The missions: goal and reward formulas, draws and their fallbacks, progress from the run tracker's ids,
// missions.json (its exact form, relaunches, hand edits and garbage), collects, and the unlock-skin mission.

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/storage/AtomicFile.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Score/Constant.h"
#include "game/foundation/Time/BinaryDate.h"
#include "game/meta_packages/Collectibles/Collectible.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/progression/UnlockSkinMission.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace OstrelPackages::Tool;
using OstrelPackages::Tech::BinaryDate;

// 2024-01-01 00:00:00 UTC.
constexpr int64_t c_NewYear2024Ms = 1'704'067'200'000;
// The same instant in ticks of 100 ns counted from year 1: 1,704,067,200,000 ms times 10,000, plus
// 621,355,968,000,000,000 ticks up to 1970.
constexpr int64_t c_NewYear2024Ticks = 638'396'640'000'000'000;

// With the default bounds the goal is 10 at level 1 and 50 at level 5. The default level 0 lies
// below levelMin, so a test that needs a type ready to be drawn must pass a level or lower
// levelMin.
std::shared_ptr<MissionType> Type(std::string id, int levelMin = 1, int levelMax = 5, int valueMin = 10,
                                  int valueMax = 50, int level = 0) {
    auto type = std::make_shared<MissionType>();
    type->id = std::move(id);
    type->description = "Break {0} walls";
    type->levelMin = levelMin;
    type->levelMax = levelMax;
    type->valueMin = valueMin;
    type->valueMax = valueMax;
    type->level = level;
    return type;
}

// Ten points per level, cut down to a multiple of 25. Level 3 is worth 30 before the cut and 25
// after it.
std::shared_ptr<RewardType> Coins() {
    auto coins = std::make_shared<RewardType>();
    coins->id = "Coins";
    coins->levelMin = 0;
    coins->levelMax = 10;
    coins->valueMin = 0;
    coins->valueMax = 100;
    coins->step = 25;
    return coins;
}

// A file that cannot be opened reads as an empty string, not as an error. Relative paths, such as
// that of the golden file, depend on the working directory of the test run.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps a final newline from deciding a file comparison. The cast matters because isspace is
// undefined for negative char values.
std::string TrimEnd(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

TEST(MissionFormulas, GoalsFollowTheLevelBetweenTheBounds) {
    auto type = Type("BreakWall", 1, 5, 10, 50);
    // Level 3 is halfway from 1 to 5, so the goal is 10 + 2/4 * 40 = 30. Levels 0 and 8 lie
    // outside the bounds and take the nearest end, 10 and 50.
    for (auto [level, goal] : {std::pair{0, 10.0f}, {1, 10.0f}, {3, 30.0f}, {5, 50.0f}, {8, 50.0f}}) {
        type->level = level;
        EXPECT_EQ(type->GetValue(), goal) << "level " << level;
    }
    // A fractional goal is cut toward zero unless the type keeps fractions.
    auto fraction = Type("ScorePoint", 1, 4, 0, 10, 2);
    // Level 2 is a third of the way from 1 to 4, which gives 3.33 out of 10 and is cut to 3.
    EXPECT_EQ(fraction->GetValue(), 3.0f);
    fraction->isFloat = true;
    EXPECT_NEAR(fraction->GetValue(), 10.0f / 3.0f, 1e-5f);
    EXPECT_EQ(Type("BreakWall", 1, 5, 10, 50, 3)->GetDescription(), "Break 30 walls");
    // Level-ups stop at the cap and return the level before.
    auto capped = Type("BreakSaw", 0, 2, 1, 3, 2);
    // The type already stands at its cap of 2, so the level before and the level after are the
    // same.
    EXPECT_EQ(capped->LevelUp(), 2);
    EXPECT_EQ(capped->level, 2);
}

TEST(MissionFormulas, RewardsStepBetweenTheBoundsAndAStepOfZeroDividesNothing) {
    auto coins = Coins();
    // Level 9 is worth 90 and steps down to 75, while level 10 reaches 100 exactly. Level 40 is
    // held at the upper bound.
    for (auto [level, value] : {std::pair{3, 25}, {0, 0}, {5, 50}, {9, 75}, {10, 100}, {40, 100}})
        EXPECT_EQ(coins->GetValue(level), value) << "level " << level;
    coins->levelMin = 2;
    coins->valueMin = 7;
    // Level 1 is now below levelMin, so the lower bound is returned as it is, although 7 is no
    // multiple of 25.
    EXPECT_EQ(coins->GetValue(1), 7);
    coins->step = 0;
    engine::LogCapture capture;
    // Level 5 lies inside the bounds, so the step would be used here. With a step of 0 the lower
    // bound comes back and an error is logged.
    EXPECT_EQ(coins->GetValue(5), 7);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "step 0"));
}

TEST(MissionDraws, HeldTypesAreLeftOutThenAllowedAgainAndTheNearestTypesComeWhenNoneIsReady) {
    MissionSettings settings;
    settings.missionTypes = {Type("BreakWall", 0), nullptr, Type("BreakSaw", 0), Type("ScorePoint", 3)};
    // Covers three reasons to be left out: BreakWall is held by a slot, the null type is skipped,
    // and ScorePoint needs level 3 but stands at 0. The empty first slot must be tolerated as
    // well.
    MissionUtility::Slots slots{nullptr, std::make_shared<Mission>(settings.missionTypes[0], std::vector<Reward>{},
                                                                   nullptr)};
    auto types = MissionUtility::GetAvailableMissionTypes(settings, &slots);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->id, "BreakSaw");

    // Index 2 is BreakSaw, since the null entry at index 1 still takes a place. Now both ready
    // types are held.
    slots.push_back(std::make_shared<Mission>(settings.missionTypes[2], std::vector<Reward>{}, nullptr));
    engine::LogCapture capture;
    // The fallback lifts only the rule against duplicates. ScorePoint is still below its first
    // level, so the count is 2 and not 3.
    EXPECT_EQ(MissionUtility::GetAvailableMissionTypes(settings, &slots).size(), 2u);
    EXPECT_TRUE(capture.Contains("No more mission without duplicate"));

    // None ready: the types closest to their first level (two levels away) are drawn.
    settings.missionTypes = {Type("A", 3, 5, 0, 1, 0), Type("B", 2, 5, 0, 1, 0), Type("C", 4, 5, 0, 1, 1)};
    // The distances to the first level are 3 for A, 2 for B and 3 for C, so B is drawn alone. A
    // null slots pointer means that no mission is held.
    types = MissionUtility::GetAvailableMissionTypes(settings, nullptr);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->id, "B");
    EXPECT_TRUE(capture.Contains("No mission available. You should LevelUp your missions before continuing."));

    // Reward types above the mission's level are left out, unless none is left.
    auto type = Type("BreakWall", 0, 5, 0, 1, 1);
    auto late = Coins();
    late->levelMin = 4;
    settings.baseRewardTypes = {Coins(), late};
    // The mission type is at level 1 and the late reward starts at 4, so just the plain Coins
    // qualify. Below, the late one is all there is and is returned in spite of its level.
    EXPECT_EQ(MissionUtility::GetAvailableRewardTypes(settings, *type).size(), 1u);
    settings.baseRewardTypes = {late};
    EXPECT_EQ(MissionUtility::GetAvailableRewardTypes(settings, *type).size(), 1u);
}

// Simulates launches of the game within one test. The fake clock, the data folder and the store
// outlive a manager, so each Launch() finds what the one before it saved.
class MissionManagerTest : public game_testing::GameTest {
protected:
    MissionManagerTest() { engine::Clock::Set(Clock); }
    // The clock is set globally, so it is taken out again to keep later tests from running on this
    // one.
    ~MissionManagerTest() override { engine::Clock::Set(nullptr); }

    // The designers' assets as a launch reads them: fresh objects at their asset levels.
    std::shared_ptr<MissionSettings> Assets() {
        auto settings = std::make_shared<MissionSettings>();
        // Level 1 equals levelMin, so every type is ready at launch and a fresh mission has the
        // goal 10.
        for (const char* id : TypeIds) settings->missionTypes.push_back(Type(id, 1, 5, 10, 50, 1));
        settings->baseRewardTypes = {Coins()};
        settings->maxActiveMission = Slots;
        return settings;
    }

    // A launch of the game: the previous manager goes, a new one wakes and starts.
    MissionManager& Launch() {
        // The Step lets the destruction finish before the next manager is created. References to
        // the earlier manager are invalid from here on; a test that needs its missions later must
        // hold shared pointers to them.
        if (m_Object) World.Destroy(m_Object);
        Step();
        m_Object = &World.CreateObject("MissionManager");
        auto& missions = m_Object->AddComponent<MissionManager>();
        // The settings and the listener have to be in place before the Step that starts the
        // manager.
        missions.missionSettings = Assets();
        missions.OnRewardCollect.Add<&MissionManagerTest::Paid>(this);
        Step();
        return missions;
    }

    // Adds up over all launches of a test, since the sum is not reset between them.
    void Paid(const std::vector<Reward>& rewards, engine::Transform*) {
        for (const Reward& reward : rewards) PaidCoins += reward.value;
    }

    std::filesystem::path File() const { return engine::DataFolder::Current()->Root() / "missions.json"; }
    // A failed assertion marks the test as failed but returns only from this helper, so the
    // calling test carries on.
    void WriteFile(std::string_view text) const { ASSERT_TRUE(engine::WriteFileAtomic(File(), text)); }

    // Ids form a set, so a size below the number of slots reveals a duplicate or an empty slot.
    std::set<std::string> HeldIds(MissionManager& missions) const {
        std::set<std::string> ids;
        for (const auto& mission : missions.GetMissions())
            if (mission) ids.insert(mission->missionType->id);
        return ids;
    }

    // Time moves only when a test calls Advance, which lets dates be compared exactly.
    std::shared_ptr<engine::FakeClock> Clock = std::make_shared<engine::FakeClock>(c_NewYear2024Ms);
    // Assets() reads the ids and the slot count at each launch, so a change takes effect at the
    // next Launch() and not in the running manager.
    std::vector<const char*> TypeIds{"BreakWall", "BreakSaw", "CollectCoins", "ScorePoint"};
    int Slots = 3;
    int PaidCoins = 0;

private:
    engine::Object* m_Object = nullptr;
};

TEST_F(MissionManagerTest, AFreshInstallDrawsThreeDistinctMissionsAndWritesTheGoldenFile) {
    // With one type, one slot and one reward type the draw has a single outcome, which makes an
    // exact comparison with the golden file possible.
    TypeIds = {"BreakWall"};
    Slots = 1;
    MissionManager& missions = Launch();
    EXPECT_EQ(Store().GetInt("FirstTimeMission"), 1);
    ASSERT_EQ(missions.CurrentActiveMissionNumber(), 1);
    EXPECT_EQ(missions.GetMissions()[0]->creationDate, c_NewYear2024Ticks);
    EXPECT_EQ(TrimEnd(ReadAll(File())), TrimEnd(ReadAll("tests/game/meta_packages/data/missions-golden.json")));

    TypeIds = {"BreakWall", "BreakSaw", "CollectCoins", "ScorePoint"};
    Slots = 3;
    // Both traces of the first launch must go, the file and the flag in the store, for the next
    // launch to count as a fresh install.
    std::filesystem::remove(File());
    Store().DeleteKey("FirstTimeMission");
    MissionManager& three = Launch();
    EXPECT_EQ(HeldIds(three).size(), 3u);
    for (const auto& mission : three.GetMissions()) {
        EXPECT_EQ(mission->missionType->level, 1);
        EXPECT_EQ(mission->valueGoal, 10.0f);
        EXPECT_EQ(mission->rewards.size(), 1u);
    }
}

TEST_F(MissionManagerTest, ARelaunchKeepsTheMissionsTheirProgressDatesAndEveryTypeLevel) {
    MissionManager& first = Launch();
    // Copying the shared pointers keeps these missions alive after their manager is destroyed, so
    // they can be compared with the reloaded ones.
    std::vector<std::shared_ptr<Mission>> before = first.GetMissions();
    before[0]->missionType->level = 3;
    first.IncrementValue(before[1]->missionType->id, 4);
    // A type no mission holds keeps its level too.
    const std::string spare = *std::find_if(TypeIds.begin(), TypeIds.end(), [&](const char* id) {
        return !HeldIds(first).contains(id);
    });
    // Assets() fills missionTypes in the order of TypeIds, so a position in one is valid in the
    // other.
    first.missionSettings->missionTypes[std::find(TypeIds.begin(), TypeIds.end(), spare) - TypeIds.begin()]->level = 4;
    // Comes after all the edits above, so that the save made at a win contains them.
    first.OnGameStateChanged(GameState::WIN);
    // One hour passes, so a creation date taken anew at load would differ from the saved one.
    Clock->Advance(3'600'000);

    MissionManager& second = Launch();
    ASSERT_EQ(second.GetMissions().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Mission& now = *second.GetMissions()[i];
        EXPECT_EQ(now.missionType->id, before[i]->missionType->id);
        // The first mission was drawn at level 1 with the goal 10, and its type now stands at 3,
        // where the formula gives 30. A goal computed again at load would fail here.
        EXPECT_EQ(now.valueGoal, before[i]->valueGoal);
        EXPECT_EQ(now.currentValue, before[i]->currentValue);
        EXPECT_EQ(now.creationDate, c_NewYear2024Ticks);
        EXPECT_EQ(now.collectDate, 0);
    }
    EXPECT_EQ(second.GetMissions()[0]->missionType->level, 3);
    EXPECT_EQ(second.GetMissions()[1]->currentValue, 4.0f);
    for (const auto& type : second.missionSettings->missionTypes)
        if (type->id == spare) {
            // The fresh assets start at level 1, so a 4 can only come from what the first launch
            // saved.
            EXPECT_EQ(type->level, 4);
        }
}

TEST_F(MissionManagerTest, GarbageIsSetAsideAndThreeNewMissionsAreDrawn) {
    // Marks the install as already played, so the launch goes by the saved file instead of making
    // a first draw.
    Store().SetInt("FirstTimeMission", 1);
    // Three ways to be unusable: text that breaks off, valid JSON whose root is an array, and an
    // object whose "array" is a number.
    for (std::string_view garbage : {std::string_view("{\"array\": [{\"missionType\": "), std::string_view("[1, 2]"),
                                      std::string_view("{\"array\": 5}")}) {
        WriteFile(garbage);
        engine::LogCapture capture;
        MissionManager& missions = Launch();
        // The rejected text is kept unchanged beside the original name. Each round replaces the
        // copy left by the round before.
        EXPECT_EQ(ReadAll(File().string() + ".corrupt"), garbage);
        EXPECT_EQ(HeldIds(missions).size(), 3u) << garbage;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "missions.json.corrupt"));
        // The new draw is written during the launch itself, without waiting for the end of a run.
        EXPECT_NE(ReadAll(File()).find("\"array\""), std::string::npos);
    }
}

TEST_F(MissionManagerTest, HandEditsAreClampedRedrawnOrDropped) {
    Store().SetInt("FirstTimeMission", 1);
    // The file stores dates in the BinaryDate local form, not as plain ticks, so the expected date
    // is converted before it is written.
    const int64_t date = BinaryDate::LocalFromTicks(c_NewYear2024Ticks);
    // Numbers are passed as text so that a case can also write null or a value out of range. The
    // reward id "Gems" is unknown to Assets() in every record.
    auto record = [&](std::string id, std::string level, std::string goal, std::string current, std::string created) {
        return "{\"missionType\": {\"missionTypeId\": \"" + id + "\", \"missionTypeLevel\": " + level +
               "}, \"rewards\": [{\"rewardTypeId\": \"Gems\"}], \"valueGoal\": " + goal + ", \"currentValue\": " +
               current + ", \"creationDate\": " + created + ", \"collectDate\": 0, \"isCompleted\": 0}";
    };
    // Four records for three slots: a level and a progress out of range, an unknown type, a goal
    // of null, and one sound record too many.
    WriteFile("{\"array\": [" + record("BreakWall", "99", "20", "-3", std::to_string(date)) + ", " +
              record("Gone", "1", "5", "0", "0") + ", " + record("BreakSaw", "2", "null", "0", "0") + ", " +
              record("ScorePoint", "1", "5", "1", std::to_string(date)) + "]}");
    engine::LogCapture capture;
    MissionManager& missions = Launch();
    const auto& slots = missions.GetMissions();
    ASSERT_EQ(slots.size(), 3u);
    // Level clamped to the cap, negative progress 0, an unknown reward replaced, the goal kept as saved.
    EXPECT_EQ(slots[0]->missionType->id, "BreakWall");
    EXPECT_EQ(slots[0]->missionType->level, 5);
    // At level 5 the formula would give 50, so 20 shows that the saved goal stands.
    EXPECT_EQ(slots[0]->valueGoal, 20.0f);
    EXPECT_EQ(slots[0]->currentValue, 0.0f);
    EXPECT_EQ(slots[0]->creationDate, c_NewYear2024Ticks);
    ASSERT_EQ(slots[0]->rewards.size(), 1u);
    // Coins is the sole reward type in the assets, which makes the replacement certain.
    EXPECT_EQ(slots[0]->rewards[0].rewardType->id, "Coins");
    // An unknown type and a missing goal are drawn again; the fourth record has no slot.
    EXPECT_EQ(missions.CurrentActiveMissionNumber(), 3);
    EXPECT_EQ(HeldIds(missions).size(), 3u);
    EXPECT_FALSE(HeldIds(missions).contains("Gone"));
    // The dropped ScorePoint record carried a progress of 1. A 0 here shows that it did not move
    // up into the slot being drawn again.
    EXPECT_EQ(slots[2]->currentValue, 0.0f);
    EXPECT_TRUE(capture.Contains("no mission type 'Gone'"));
    EXPECT_TRUE(capture.Contains("the extra ones are dropped"));

    // Dates no date can be read as the minimum.
    WriteFile("{\"array\": [" + record("BreakWall", "1", "20", "0", "-1") + "]}");
    // The creation date of -1 is read as 0 while the record itself is kept.
    EXPECT_EQ(Launch().GetMissions()[0]->creationDate, 0);
}

TEST_F(MissionManagerTest, ProgressCountsOnceUpToTheGoalAndAllocatesNothing) {
    TypeIds = {"BreakWall"};
    Slots = 2;  // two missions of one id, by the duplicate fallback
    MissionManager& missions = Launch();
    auto& slots = missions.GetMissions();
    // Different goals let the same gains complete one mission and leave the other short.
    slots[0]->valueGoal = 2.0f;
    slots[1]->valueGoal = 5.0f;
    int reached = 0;
    auto counting = missions.OnMissionGoalReach.Connect([&](Mission&) { ++reached; });

    missions.IncrementValue("ScorePoint", 10);  // warm: no mission of that id
    // Opened after the warm-up call, so only the two increments below are measured. The second of
    // them reaches a goal, so that path must not allocate either.
    engine::diagnostics::AllocationScope scope;
    missions.IncrementValue("BreakWall", 1);
    missions.IncrementValue("BreakWall", 1);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(reached, 1);
    // The gains of both missions are added under their shared id: 2 + 2 = 4.
    EXPECT_EQ(missions.DelayedValue("BreakWall"), 4);
    // At its goal the first mission takes nothing more.
    missions.IncrementValue("BreakWall", 1);
    // The third point goes to the second mission alone, because the first is already at 2 of 2.
    EXPECT_EQ(slots[0]->currentValue, 2.0f);
    EXPECT_EQ(slots[1]->currentValue, 3.0f);

    // Each mission of the id is animated from its own gain.
    const auto progressions = missions.GetMissionProgression();
    ASSERT_EQ(progressions.size(), 2u);
    EXPECT_EQ(progressions[0].startValue, 0.0f);
    EXPECT_EQ(progressions[0].endValue, 2.0f);
    EXPECT_TRUE(progressions[0].complete);
    EXPECT_EQ(progressions[1].startValue, 0.0f);
    EXPECT_EQ(progressions[1].endValue, 3.0f);

    // A key whose missions have left is skipped, not dereferenced.
    missions.Destroy(slots[0]);
    missions.Destroy(slots[1]);
    EXPECT_TRUE(missions.GetMissionProgression().empty());
    // There are only two slots, so index 5 is out of range and the call must change nothing.
    missions.ResetMission(5, true);
    EXPECT_EQ(missions.CurrentActiveMissionNumber(), 0);
    missions.ResetAllMissions();
    // A full reset fills both slots again and forgets the gains still waiting to be shown.
    EXPECT_EQ(missions.CurrentActiveMissionNumber(), 2);
    EXPECT_EQ(missions.DelayedValue("BreakWall"), 0);
}

TEST_F(MissionManagerTest, ACollectPaysOnceLevelsUpAndIsSavedAtOnce) {
    MissionManager& missions = Launch();
    // A copy of the pointer, as the mission is still needed once the call to collect it has
    // returned.
    std::shared_ptr<Mission> mission = missions.GetMissions()[0];
    const std::string id = mission->missionType->id;
    mission->missionType->level = 3;
    // Level 3 is worth 30, cut to 25, which is the sum expected below. A second payment would make
    // it 50.
    mission->rewards = {Reward(Coins(), 3)};
    Clock->Advance(60'000);
    EXPECT_TRUE(missions.CollectMission(mission, nullptr));
    EXPECT_FALSE(missions.CollectMission(mission, nullptr));
    EXPECT_EQ(PaidCoins, 25);
    // Level 3 is below the cap of 5, so the level-up shows. The refused second collect must not
    // raise it to 5.
    EXPECT_EQ(mission->missionType->level, 4);
    // No progress was made before the collect, which therefore does not ask for the goal to be
    // reached and fills the progress up to it.
    EXPECT_EQ(mission->currentValue, mission->valueGoal);

    // The process ends before any WIN or LOSE: the collect is still there at the next launch.
    MissionManager& next = Launch();
    const Mission& reloaded = *next.GetMissions()[0];
    EXPECT_EQ(reloaded.missionType->id, id);
    EXPECT_TRUE(reloaded.IsCompleted);
    // The minute between the draw and the collect is 60,000 ms at 10,000 ticks each.
    EXPECT_EQ(reloaded.collectDate, c_NewYear2024Ticks + 60'000 * 10'000);
    EXPECT_EQ(reloaded.missionType->level, 4);
    // One mission of three is completed, and the other two keep the answer at false.
    EXPECT_FALSE(next.IsAllMissionCompleted());
}

TEST_F(MissionManagerTest, NoMissionTypeLeavesTheSlotsEmptyInsteadOfHanging) {
    // Without types even the duplicate and nearest-type fallbacks have nothing to offer, so the
    // draw has to give up instead of trying again.
    TypeIds = {};
    engine::LogCapture capture;
    MissionManager& missions = Launch();
    EXPECT_EQ(missions.CurrentActiveMissionNumber(), 0);
    // Empty slots do not count as completed missions. Progress must also pass over them, as the
    // next call checks.
    EXPECT_FALSE(missions.IsAllMissionCompleted());
    missions.IncrementValue("BreakWall", 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no mission type"));
}

// ---- Unlock skin ----

class FakeSkin final : public OstrelPackages::Meta::Collectibles::ICollectible {
public:
    // The name is built from the id, so 287 gives "Skin287". The expected event texts rely on
    // this.
    explicit FakeSkin(int id) : m_Id(id), m_Name("Skin" + std::to_string(id)) {}
    int Id() const override { return m_Id; }
    const std::string& Name() const override { return m_Name; }
    double Amount() const override { return 0.0; }
    void SetAmount(double) override {}
    // The interface returns references, so even the empty pointers must be members; a temporary
    // would dangle.
    const std::shared_ptr<engine::Sprite>& Icon() const override { return m_Icon; }
    engine::Color Color() const override { return engine::Color::White(); }
    const std::shared_ptr<engine::Template>& Template() const override { return m_Template; }
    const std::vector<int>& Tags() const override { return m_Tags; }
    bool IsMaxedOut() const override { return false; }
    double MaxAmount() const override { return 1.0; }
    bool CanCollect(double) const override { return true; }
    void CollectDelta(double, bool) override {}
    OstrelPackages::Meta::Collectibles::DisplayInformation GetDisplayInformation() const override { return {}; }
    void Reset() override {}
    void Dispose() override {}

private:
    int m_Id;
    std::string m_Name;
    std::shared_ptr<engine::Sprite> m_Icon;
    std::shared_ptr<engine::Template> m_Template;
    std::vector<int> m_Tags;
};

// Records the signals of the mission as text, in the order they arrive, so one comparison checks
// their number, order and content.
class UnlockSkinTest : public game_testing::GameTest {
protected:
    UnlockSkinTest() {
        // The cohort is chosen before the mission is created, so that the component starts out in
        // it.
        OstrelVeyra::SetCohortOverride(std::string(Constant::AB::c_InGameRVUnlockSkin));
        Mission = &Make<UnlockSkinMission>("MissionManager");
        Mission->OnMissionProgress.Add<&UnlockSkinTest::Progressed>(this);
        Mission->OnMissionComplete.Add<&UnlockSkinTest::Completed>(this);
        Step();
    }
    void Progressed(float share, OstrelPackages::Meta::Collectibles::ICollectible& skin) {
        // The share is turned into a rounded percentage, so one win of six, 16.7, reads as
        // "progress 17".
        Events.push_back("progress " + std::to_string(std::lround(share * 100)) + " " + skin.Name());
    }
    void Completed(OstrelPackages::Meta::Collectibles::ICollectible& skin) { Events.push_back("complete " + skin.Name()); }
    // One won run: Init() is given the skins the player does not own yet, and then the win is
    // reported.
    void Win(const std::vector<OstrelPackages::Meta::Collectibles::ICollectible*>& notOwned) {
        Mission->Init(notOwned);
        Mission->OnGameStateChanged(GameState::WIN);
    }

    UnlockSkinMission* Mission = nullptr;
    std::vector<std::string> Events;
    // The mission is handed plain pointers to these, so they have to live as long as it may use
    // them.
    FakeSkin A{287}, B{535}, C{630};
};

TEST_F(UnlockSkinTest, SixWinsOfferTheSkinDrawnAtTheFirstRunAndTheResetRaisesNothing) {
    // An extra Init() makes the draw visible before any win. The first Win() calls Init() again
    // and must keep the saved reward instead of drawing another.
    Mission->Init({&A, &B, &C});
    ASSERT_TRUE(Mission->IsActive);
    const int drawn = Store().GetInt("UnlockSkinRewardId", -1);
    FakeSkin* reward = drawn == A.Id() ? &A : drawn == B.Id() ? &B : &C;
    // C is also the result for an id that matches nothing, such as the default -1, and this check
    // catches that case.
    ASSERT_EQ(reward->Id(), drawn);
    for (int win = 1; win <= 6; ++win) Win({&A, &B, &C});
    const std::string name = reward->Name();
    EXPECT_EQ(Events, (std::vector<std::string>{"progress 17 " + name, "progress 33 " + name, "progress 50 " + name,
                                                "progress 67 " + name, "progress 83 " + name,
                                                "progress 100 " + name, "complete " + name}));
    // The default of -1 tells a stored 0 from a missing key. The list above ends with "complete",
    // so going back to 0 raised no progress event.
    EXPECT_EQ(Store().GetInt("UnlockSkinProgress", -1), 0);
    EXPECT_FALSE(Store().HasKey("UnlockSkinRewardId"));
}

TEST_F(UnlockSkinTest, AWinWithoutARewardResetsProgressAndRaisesNothing) {
    // Four wins are already saved for B, which the list passed below no longer contains.
    Store().SetInt("UnlockSkinProgress", 4);
    Store().SetInt("UnlockSkinRewardId", B.Id());
    // The saved reward was bought meanwhile: no match, the key goes, the run counts toward nothing.
    Win({&A, &C});
    EXPECT_FALSE(Mission->IsActive);
    EXPECT_FALSE(Store().HasKey("UnlockSkinRewardId"));
    EXPECT_EQ(Store().GetInt("UnlockSkinProgress", -1), 0);
    // Every skin owned.
    Win({});
    // Covers both wins above: neither the lost reward nor the empty list raised an event.
    EXPECT_TRUE(Events.empty());
    // The next run draws anew and counts from 1.
    Win({&A});
    // A is the only skin on offer, which makes the draw certain. The 17 is one win of six; had the
    // saved 4 survived, it would read 83.
    EXPECT_EQ(Events, std::vector<std::string>{"progress 17 Skin287"});
    EXPECT_EQ(Store().GetInt("UnlockSkinRewardId", -1), A.Id());
}

}  // namespace
