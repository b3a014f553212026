/*
 * Checks which level LevelManagerScript builds for a count, which mode it gets, and which course
 * elements and finish line it hands out. The tests fill the manager's lists with small templates
 * made in code, call GetLevel, and draw elements from the result. Cohort and stored level number
 * have to be set before that call, because they steer the choice. GetLevel also makes its result
 * the current level and deactivates the mode of the one before. No test here builds a course, so
 * the process still counts as being before its first one.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/Boss.h"
#include "game/course/PathElementScript.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "tests/game/core/GameTestSupport.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

namespace {

using game_testing::GameTest;

class LevelTest : public GameTest {
protected:
    // Registers the one component type that the templates here name. With a first bonus level of 4
    // and an interval of 5, the bonus levels are 4, 9, 14 and so on. The fixed seed makes the
    // random picks the same on each run.
    LevelTest() {
        engine::ComponentRegistry::Register<PathElementScript>("PathElementScript");
        Levels = &Make<LevelManagerScript>("LevelManager");
        Levels->FirstBonusLevel = 4;
        Levels->IntervalBonusLevel = 5;
        engine::Random::Seed(7);
    }

    // A course element template listing the given kinds.
    static PathElementRef Element(const std::string& name, std::vector<PathElementType> kinds = {}) {
        // An explicit array, so that an element without kinds is written as an empty list and not
        // as null.
        nlohmann::json types = nlohmann::json::array();
        for (PathElementType kind : kinds) types.push_back(static_cast<int>(kind));
        const nlohmann::json json = {{"name", name},
                                     {"components", {{{"type", "PathElementScript"}, {"ElementTypes", types}}}}};
        auto element = engine::Template::Parse(json, name + ".json");
        // An ASSERT cannot be used in a function that returns a value, so a failed parse is
        // reported here and the null is still returned.
        EXPECT_TRUE(element) << name;
        return element;
    }

    // The pool is what the level picks from at random. The forced elements are handed out once, in
    // order, before the pool is used.
    static std::shared_ptr<PremadeLevel> Premade(std::vector<PathElementRef> pool, std::vector<PathElementRef> forced = {}) {
        auto premade = std::make_shared<PremadeLevel>();
        premade->ForceOrderElements = std::move(forced);
        premade->m_LevelElement = std::make_shared<LevelElement>();
        premade->m_LevelElement->PathElements = std::move(pool);
        return premade;
    }

    // A record that serves one level count, where -1 is the count the continuation asks with.
    // Without a finish line of its own, the level takes the one chosen by the zone.
    static std::shared_ptr<SpecificPremadeLevel> Specific(int count, std::vector<PathElementRef> pool,
                                                          PathElementRef finishLine = nullptr) {
        auto specific = std::make_shared<SpecificPremadeLevel>();
        specific->LevelCount = count;
        specific->FinishLine = std::move(finishLine);
        specific->m_LevelElement = std::make_shared<LevelElement>();
        specific->m_LevelElement->PathElements = std::move(pool);
        return specific;
    }

    static std::vector<std::string> Draw(Level& level, int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            PathElementRef element = level.GetPathElement();
            names.push_back(element ? element->Name() : "<none>");
        }
        return names;
    }

    // Goes to the fake backend, so it has to be called before the level or mode that depends on it
    // is made.
    void Cohort(const std::string& cohort) { Sdk->Cohort = cohort; }

    LevelManagerScript* Levels = nullptr;
};

// ---- The mode of a level number ----

struct ModeCase {
    std::string Cohort;
    int Level;
    // Replaces the fixture's bonus interval for this case. Values of 0 and below are included on
    // purpose.
    int Interval;
    std::string Expected;  // "standard", "bonus" or "boss"
};

// Names the concrete type behind the base reference. "?" matches no expected value, so an unlisted
// type fails the test.
std::string KindOf(const LevelMode& mode) {
    if (dynamic_cast<const LmBoss*>(&mode)) return "boss";
    if (dynamic_cast<const LmBonus*>(&mode)) return "bonus";
    if (dynamic_cast<const LmStandard*>(&mode)) return "standard";
    return "?";
}

class DefineModeTest : public LevelTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(DefineModeTest, FirstMatchingCandidateElseStandard) {
    Cohort(GetParam().Cohort);
    Levels->IntervalBonusLevel = GetParam().Interval;
    // Asks for the mode alone, without building a level. The mode comes back already active.
    std::unique_ptr<LevelMode> mode = Levels->DefineMode(GetParam().Level);
    ASSERT_TRUE(mode);
    EXPECT_EQ(KindOf(*mode), GetParam().Expected);
    EXPECT_TRUE(mode->IsActive);
}

// With first level 4 and interval 5, levels 4 and 9 are bonus levels and 5 is not. The boss cohort
// gets a boss on 5 and 10 and no bonus on 4. An interval of 0 or -2 gives a standard level even on
// 4, which would otherwise be the first bonus level.
INSTANTIATE_TEST_SUITE_P(
    Cohorts, DefineModeTest,
    testing::Values(ModeCase{"Control", 1, 5, "standard"}, ModeCase{"Control", 3, 5, "standard"},
                    ModeCase{"Control", 4, 5, "bonus"}, ModeCase{"Control", 5, 5, "standard"},
                    ModeCase{"Control", 9, 5, "bonus"}, ModeCase{"BossLevel", 1, 5, "standard"},
                    ModeCase{"BossLevel", 4, 5, "standard"}, ModeCase{"BossLevel", 5, 5, "boss"},
                    ModeCase{"BossLevel", 10, 5, "boss"}, ModeCase{"Control", 4, 0, "standard"},
                    ModeCase{"Control", 4, -2, "standard"}),
    [](const auto& info) {
        // A minus sign is not allowed in a gtest name, so -2 is written as 98. That also keeps the
        // name distinct from the other two cases for level 4.
        return fmt::format("{}_Level{}_Interval{}", info.param.Cohort, info.param.Level,
                           info.param.Interval < 0 ? 100 + info.param.Interval : info.param.Interval);
    });

TEST_F(LevelTest, ABonusIntervalOfZeroIsAnErrorNotACrash) {
    // An integer remainder by 0 would end the process, so the interval has to be caught before it
    // is used as a divisor.
    Levels->IntervalBonusLevel = 0;
    engine::LogCapture log;
    EXPECT_EQ(KindOf(*Levels->DefineMode(4)), "standard");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "frequency of 0"));
}

// ---- The kind of level for a level count ----

struct KindCase {
    std::string Name;
    std::string Cohort;
    int LevelNumber;  // the stored level number (picks the mode)
    // The count passed to GetLevel, which picks the content. It can differ from the stored number,
    // as when the continuation asks with -1 while level 2 is stored.
    int LevelCount;
    // Adds specific records for the counts 7 and -1, and for no others.
    bool WithSpecific;
    std::string Expected;
};

std::string KindOf(const Level& level) {
    if (dynamic_cast<const LvlPremade*>(&level)) return "premade";
    if (dynamic_cast<const LvlPremadeSpecific*>(&level)) return "specific";
    if (dynamic_cast<const LvlPremadeInfinite*>(&level)) return "infinite";
    if (dynamic_cast<const LvlPathSpecific*>(&level)) return "path";
    if (dynamic_cast<const LvlIncremental*>(&level)) return "incremental";
    return "?";
}

class GetLevelTest : public LevelTest, public testing::WithParamInterface<KindCase> {};

TEST_P(GetLevelTest, PicksTheLevelKind) {
    const KindCase& c = GetParam();
    Cohort(c.Cohort);
    Store().SetInt("Level", c.LevelNumber);
    // Three entries, so the counts 1 to 3 are inside the premade list and 4 is the first one past
    // it.
    Levels->PremadeLevels = {Premade({Element("A")}), Premade({Element("B")}), Premade({Element("C")})};
    if (c.WithSpecific) Levels->SpecificPremadeLevels = {Specific(7, {Element("S7")}), Specific(-1, {Element("S-1")})};
    Levels->InfinitePremadeLevel = Specific(0, {Element("Endless")});
    // An empty ladder is enough here, since only the type of the level is checked and nothing is
    // drawn from it.
    Levels->levelElementUnlockProgress = std::make_shared<LevelElementUnlockProgress>();

    std::shared_ptr<Level> level = Levels->GetLevel(c.LevelCount);
    ASSERT_TRUE(level);
    EXPECT_EQ(KindOf(*level), c.Expected);
    EXPECT_TRUE(level->IsLevelContentInit);
    EXPECT_EQ(Levels->CurrentLevel, level);
    ASSERT_TRUE(level->Mode);
    EXPECT_TRUE(level->Mode->IsActive);
}

// Count 5 lies past the three premade entries and matches neither specific record, so it falls
// through to the endless level. The same happens to -1 when there are no specific records. The
// boss cohort changes the kind only when the stored number is a boss level: 5 gives the path
// level, 2 the usual premade one.
INSTANTIATE_TEST_SUITE_P(
    Choices, GetLevelTest,
    testing::Values(KindCase{"PremadeEntry", "Control", 2, 2, false, "premade"},
                    KindCase{"PastThePremadeList", "Control", 4, 4, false, "infinite"},
                    KindCase{"PastThePremadeListWithSpecifics", "Control", 7, 7, true, "specific"},
                    KindCase{"ContinuationAsksWithMinusOne", "Control", 2, -1, false, "infinite"},
                    KindCase{"ContinuationWithSpecifics", "Control", 2, -1, true, "specific"},
                    KindCase{"PastThePremadeListNoSpecificServes", "Control", 5, 5, true, "infinite"},
                    KindCase{"IncrementalCohort", "SECOND_Incremental", 2, 2, false, "incremental"},
                    KindCase{"BossLevel", "BossLevel", 5, 5, false, "path"},
                    KindCase{"BossCohortOffBossLevel", "BossLevel", 2, 2, false, "premade"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(LevelTest, TheBossLevelIsTheFirstPremadeLevelsFirstElement) {
    Cohort("BossLevel");
    Store().SetInt("Level", 10);
    PathElementRef first = Element("BossPath", {PathElementType::BOSS_PATH});
    Levels->PremadeLevels = {Premade({first, Element("Other")})};
    std::shared_ptr<Level> level = Levels->GetLevel(10);
    ASSERT_TRUE(dynamic_cast<LvlPathSpecific*>(level.get()));
    EXPECT_FALSE(level->DebugMode);
    EXPECT_TRUE(dynamic_cast<LmBoss*>(level->Mode.get()));
    // The one element repeats on each draw, and "Other" from the same pool does not appear.
    EXPECT_EQ(Draw(*level, 3), (std::vector<std::string>{"BossPath", "BossPath", "BossPath"}));
}

TEST_F(LevelTest, TheFirstCourseOfTheProcessStartsOnTheStartingElement) {
    Cohort("StartingPlatform");
    Levels->Starting = Element("Start", {PathElementType::STARTING_PLATFORM});
    Levels->PremadeLevels = {Premade({Element("A")})};
    // The start element is for the first course only, so this guards the condition the rest of the
    // test relies on. The fixture sets the ID to -1.
    ASSERT_LE(PathScript::PathCreatedID, 0);
    std::shared_ptr<Level> level = Levels->GetLevel(1);
    EXPECT_EQ(level->ForceFirstPathElement, Levels->Starting);
    EXPECT_EQ(Draw(*level, 2), (std::vector<std::string>{"Start", "A"}));

    // No course was made in between, so it is the count of -1 that rules the start element out.
    EXPECT_FALSE(Levels->GetLevel(-1)->ForceFirstPathElement);  // the continuation has none
}

TEST_F(LevelTest, AStartingPlatformIsDroppedOutsideItsCohortEvenWhenForced) {
    Levels->Starting = Element("Start", {PathElementType::STARTING_PLATFORM});
    Levels->PremadeLevels = {Premade({Element("A"), Element("Log", {PathElementType::TURNING_LOG})})};
    std::shared_ptr<Level> level = Levels->GetLevel(1);
    // No cohort is set, so both the forced start and the turning log are filtered out. That leaves
    // one candidate, which may then follow itself, although larger pools do not repeat.
    EXPECT_EQ(Draw(*level, 4), (std::vector<std::string>{"A", "A", "A", "A"}));
}

TEST_F(LevelTest, TurningLogsAreKeptForTheirCohorts) {
    Cohort("TurningLog_Concept2");
    Levels->PremadeLevels = {Premade({Element("Log", {PathElementType::TURNING_LOG})})};
    // The same kind of element that was dropped in the test above is handed out once the cohort
    // allows it.
    EXPECT_EQ(Draw(*Levels->GetLevel(1), 1), (std::vector<std::string>{"Log"}));
}

TEST_F(LevelTest, ReplacingTheCurrentLevelDeactivatesItsMode) {
    Levels->PremadeLevels = {Premade({Element("A")}), Premade({Element("B")})};
    std::shared_ptr<Level> first = Levels->GetLevel(1);
    std::shared_ptr<Level> second = Levels->GetLevel(2);
    // The first level is still held by the test, so its mode has been switched off by the
    // replacement and not by being destroyed.
    EXPECT_FALSE(first->Mode->IsActive);
    EXPECT_TRUE(second->Mode->IsActive);
}

// ---- Handing out elements ----

TEST_F(LevelTest, ForcedElementsComeFirstInOrderThenThePoolWhichKeepsItsElements) {
    Levels->PremadeLevels = {Premade({Element("Pool")}, {Element("One"), Element("Two")})};
    std::shared_ptr<Level> level = Levels->GetLevel(1);
    EXPECT_EQ(Draw(*level, 4), (std::vector<std::string>{"One", "Two", "Pool", "Pool"}));
    // Picking from the pool does not remove anything, unlike the forced list, which is spent after
    // two draws.
    EXPECT_EQ(level->PathElementsToCreate.size(), 1u);
}

// An element may not directly follow itself, so with two of them each pick is decided by the one
// before.
TEST_F(LevelTest, APoolOfTwoAlternatesStrictly) {
    Levels->PremadeLevels = {Premade({Element("A"), Element("B")})};
    const std::vector<std::string> drawn = Draw(*Levels->GetLevel(1), 20);
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << i;
}

TEST_F(LevelTest, TheRandomPickNeverRepeatsAndReachesEveryElement) {
    std::vector<PathElementRef> pool;
    for (int i = 0; i < 5; ++i) pool.push_back(Element(fmt::format("E{}", i)));
    Levels->PremadeLevels = {Premade(pool)};
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        // Seeded again before each level, so a failure can be repeated from the seed in its
        // message.
        engine::Random::Seed(seed);
        std::shared_ptr<Level> level = Levels->GetLevel(1);
        const std::vector<std::string> drawn = Draw(*level, 2000);
        std::set<std::string> seen(drawn.begin(), drawn.end());
        EXPECT_EQ(seen.size(), 5u) << "seed " << seed;
        // An ASSERT here, so that a broken rule stops at the first repeat instead of reporting up
        // to 1999 of them.
        for (size_t i = 1; i < drawn.size(); ++i) ASSERT_NE(drawn[i], drawn[i - 1]) << "seed " << seed << " at " << i;
    }
}

// The draws keep going to the original level, which passes them on to its endless level once the
// forced element is spent. The current level and the active mode move over to the endless one at
// the same time.
TEST_F(LevelTest, AnEmptyPoolContinuesWithTheEndlessLevelWhichBecomesCurrent) {
    Levels->PremadeLevels = {Premade({}, {Element("Only")})};
    Levels->InfinitePremadeLevel = Specific(-1, {Element("Endless")});
    std::shared_ptr<Level> level = Levels->GetLevel(1);
    EXPECT_EQ(Draw(*level, 3), (std::vector<std::string>{"Only", "Endless", "Endless"}));
    ASSERT_TRUE(level->InfiniteLevel);
    EXPECT_EQ(Levels->CurrentLevel, level->InfiniteLevel);
    EXPECT_FALSE(level->Mode->IsActive);
    EXPECT_TRUE(level->InfiniteLevel->Mode->IsActive);
}

TEST_F(LevelTest, APoolAllForbiddenForTheCohortEndsWithNoneInsteadOfRecursing) {
    const PathElementRef banned = Element("Start", {PathElementType::STARTING_PLATFORM});
    Levels->PremadeLevels = {Premade({banned})};
    // The endless level offers the same forbidden element, so continuing there cannot help either.
    Levels->InfinitePremadeLevel = Specific(-1, {banned});
    engine::LogCapture log;
    std::shared_ptr<Level> level = Levels->GetLevel(1);
    // The course asks every frame while it streams: one error for the level, not one per call.
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(level->GetPathElement(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no course element"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The endless level must not start a continuation of its own, or each one would find nothing
    // and create the next.
    EXPECT_FALSE(level->InfiniteLevel->InfiniteLevel);

    std::shared_ptr<Level> next = Levels->GetLevel(1);  // the next level says it again, once
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(next->GetPathElement(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(LevelTest, ACountNoSpecificLevelServesPlaysTheEndlessLevel) {
    // One specific level (a balance at 7) must not empty every other level past the premade list, nor the
    // continuation that asks with -1.
    Levels->SpecificPremadeLevels = {Specific(7, {Element("S7")})};
    // The record's count is 0, yet it serves both 3 and -1: the endless level is used whatever
    // count was asked for.
    Levels->InfinitePremadeLevel = Specific(0, {Element("Endless")});
    engine::LogCapture log;
    std::shared_ptr<Level> level = Levels->GetLevel(3);
    EXPECT_EQ(KindOf(*level), "infinite");
    EXPECT_EQ(Draw(*level, 2), (std::vector<std::string>{"Endless", "Endless"}));
    EXPECT_EQ(KindOf(*Levels->GetLevel(-1)), "infinite");
    // Asks for both counts a second time, so the checks below show that each is warned about once
    // and not on each request.
    Levels->GetLevel(3);
    Levels->GetLevel(-1);
    auto said = [&](std::string_view text) {
        int n = 0;
        for (const engine::LogRecord& record : log.Records())
            if (record.Level == engine::LogLevel::Warning && record.Text.find(text) != std::string::npos) ++n;
        return n;
    };
    // The colon is part of the searched text, so the count has to end there and 3 cannot match 30.
    EXPECT_EQ(said("No specific premade level serves the level count 3:"), 1);
    EXPECT_EQ(said("No specific premade level serves the level count -1:"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(KindOf(*Levels->GetLevel(7)), "specific");
}

TEST_F(LevelTest, SeveralSpecificRecordsForOneCountTakeTheLast) {
    // Both records serve count 3. The later one in the list wins, so the order of the records
    // matters.
    Levels->SpecificPremadeLevels = {Specific(3, {Element("First")}), Specific(3, {Element("Last")})};
    EXPECT_EQ(Draw(*Levels->GetLevel(3), 1), (std::vector<std::string>{"Last"}));
}

// ---- Kinds in and out of the pool ----

TEST_F(LevelTest, RejectAndAuthorizeMoveElementsByKind) {
    Levels->PremadeLevels = {Premade({Element("Wall", {PathElementType::WALL}), Element("Saw", {PathElementType::SAW}),
                                      Element("WallSaw", {PathElementType::WALL, PathElementType::SAW}),
                                      Element("Plain")})};
    std::shared_ptr<Level> level = Levels->GetLevel(1);
    // One rejected kind is enough to move an element to the stock: WallSaw goes along with Saw
    // although WALL is still allowed.
    level->RejectType(PathElementType::SAW);
    auto names = [](const std::vector<PathElementRef>& list) {
        std::set<std::string> set;
        for (const auto& e : list) set.insert(e->Name());
        return set;
    };
    EXPECT_EQ(names(level->PathElementsToCreate), (std::set<std::string>{"Wall", "Plain"}));
    EXPECT_EQ(names(level->PathElementsStock), (std::set<std::string>{"Saw", "WallSaw"}));

    level->RejectAllTypes();
    // Coming back takes more than leaving: all of an element's kinds have to be authorized.
    // WallSaw stays in stock until WALL is allowed too, while Plain has no kind that could hold it
    // back.
    level->AuthorizeTypes({PathElementType::SAW});
    EXPECT_EQ(names(level->PathElementsToCreate), (std::set<std::string>{"Saw", "Plain"}));
    level->AuThorizeType(PathElementType::WALL);
    EXPECT_EQ(level->PathElementsToCreate.size(), 4u);
    EXPECT_TRUE(level->PathElementsStock.empty());
}

TEST_F(LevelTest, TheUnlockLadderKeepsOnlyUnlockedKinds) {
    Cohort("SECOND_Incremental");
    auto ladder = std::make_shared<LevelElementUnlockProgress>();
    ladder->levelElement = std::make_shared<LevelElement>();
    ladder->levelElement->PathElements = {Element("Wall", {PathElementType::WALL}),
                                          Element("Coins", {PathElementType::COINS}),
                                          Element("WallCoins", {PathElementType::WALL, PathElementType::COINS}),
                                          Element("Saw", {PathElementType::SAW}),
                                          Element("WallSaw", {PathElementType::WALL, PathElementType::SAW})};
    // Pairs each kind with the level that unlocks it.
    ladder->Levels = {{PathElementType::WALL, 1}, {PathElementType::COINS, 1}, {PathElementType::SAW, 3}};
    EXPECT_EQ(ladder->GetLevelTypes(1), (std::vector<PathElementType>{PathElementType::WALL, PathElementType::COINS}));
    // GetAllLevelTypes adds up the levels so far: 2 unlocks nothing itself but still has both
    // kinds from level 1. At 3, SAW makes it three.
    EXPECT_EQ(ladder->GetAllLevelTypes(2), (std::vector<PathElementType>{PathElementType::WALL, PathElementType::COINS}));
    EXPECT_EQ(ladder->GetAllLevelTypes(3).size(), 3u);
    Levels->levelElementUnlockProgress = ladder;

    std::shared_ptr<Level> level = Levels->GetLevel(1);  // the obstacle-unlock level starts at 1
    ASSERT_TRUE(dynamic_cast<LvlIncremental*>(level.get()));
    std::set<std::string> drawn;
    for (const std::string& name : Draw(*level, 200)) drawn.insert(name);
    // At level 1 SAW is still locked. That keeps out Saw and also WallSaw, whose other kind is
    // unlocked.
    EXPECT_EQ(drawn, (std::set<std::string>{"Wall", "Coins", "WallCoins"}));
}

TEST_F(LevelTest, TheUnlockLadderStillStartsOnTheForcedElement) {
    Cohort("SECOND_Incremental");
    auto ladder = std::make_shared<LevelElementUnlockProgress>();
    ladder->levelElement = std::make_shared<LevelElement>();
    ladder->levelElement->PathElements = {Element("Wall", {PathElementType::WALL})};
    ladder->Levels = {{PathElementType::WALL, 1}};
    Levels->levelElementUnlockProgress = ladder;
    // COINS is not on this ladder, so the start element shows that a forced element is handed out
    // without being unlocked.
    Levels->Starting = Element("Start", {PathElementType::COINS});

    // The first course of the process starts on the starting element...
    std::shared_ptr<Level> first = Levels->GetLevel(1);
    ASSERT_TRUE(dynamic_cast<LvlIncremental*>(first.get()));
    EXPECT_EQ(Draw(*first, 3), (std::vector<std::string>{"Start", "Wall", "Wall"}));

    // ...and, with the wheel offered in game, on the wheel's start element instead.
    ABTestLoader& loader = Make<ABTestLoader>("Loader");
    loader.wheelConfig.UseWOF = true;
    // Both minimums are 0, so a fresh player's counts cannot hold the wheel back.
    loader.wheelConfig.MinimumSessionCount = 0;
    loader.wheelConfig.MinimumGameCount = 0;
    Make<WOFManager>("Wheel").StartPathElement = Element("WheelStart");
    // Still the first course of the process, as none has been built. The wheel's element takes the
    // place of the usual start element and does not come in addition to it.
    EXPECT_EQ(Draw(*Levels->GetLevel(1), 2), (std::vector<std::string>{"WheelStart", "Wall"}));
}

// ---- Goals and finish lines ----

TEST_F(LevelTest, OnlyTheCurrentLevelsModeActsOnItsGoalAndOnlyOnce) {
    Levels->PremadeLevels = {Premade({Element("A")})};
    // Keeps the replaced levels alive, so the silence of their modes comes from being inactive and
    // not from being gone.
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < 4; ++i) levels.push_back(Levels->GetLevel(1));
    // Starts capturing after the levels are made, so only what the two events cause is counted.
    engine::LogCapture log;
    LevelManagerScript::OnLengthRecoveryCompleted.Raise();
    LevelManagerScript::OnLengthRecoveryCompleted.Raise();
    // Without a course the acting mode reports that it had nowhere to append the line: once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The last level's mode is inactive as well: acting on its goal has used it up, which is why
    // the second event does nothing.
    for (const auto& level : levels) EXPECT_FALSE(level->Mode->IsActive);
}

TEST_F(LevelTest, ABossLevelEndsWithTheBossNotTheDugLength) {
    Cohort("BossLevel");
    Store().SetInt("Level", 5);
    Levels->PremadeLevels = {Premade({Element("BossPath")})};
    std::shared_ptr<Level> level = Levels->GetLevel(5);
    // In a standard level this event would end the mode. Here the mode has to stay active until
    // the boss is destroyed.
    LevelManagerScript::OnLengthRecoveryCompleted.Raise();
    EXPECT_TRUE(level->Mode->IsActive);
    Boss::OnBossDestroyed.Raise();
    EXPECT_FALSE(level->Mode->IsActive);
}

TEST_F(LevelTest, ModesStopListeningWhenTheirLevelGoesAway) {
    Levels->PremadeLevels = {Premade({Element("A")})};
    // The event is static, so the test compares against the count at this point and does not
    // assume it is zero.
    const size_t before = LevelManagerScript::OnLengthRecoveryCompleted.HandlerCount();
    Levels->GetLevel(1);
    Levels->GetLevel(1);
    // Two levels were made but only one handler was added: nothing else held the first level, so
    // replacing it removed its handler.
    EXPECT_EQ(LevelManagerScript::OnLengthRecoveryCompleted.HandlerCount(), before + 1);
    // The manager holds the last reference, so this destroys the level together with its mode.
    Levels->CurrentLevel.reset();
    EXPECT_EQ(LevelManagerScript::OnLengthRecoveryCompleted.HandlerCount(), before);
}

TEST_F(LevelTest, FinishLineOfTheSpecificLevelElseByZone) {
    Levels->FinishLine = Element("Straight");
    Levels->CurveFinishLine = Element("Curve");
    const PathElementRef own = Element("Own");
    Levels->SpecificPremadeLevels = {Specific(1, {Element("A")}, own), Specific(2, {Element("B")})};
    EXPECT_EQ(Levels->GetLevel(1)->GetFinishLine(), own);
    // The record for count 2 has no finish line, and without a background the curved one is the
    // default.
    EXPECT_EQ(Levels->GetLevel(2)->GetFinishLine(), Levels->CurveFinishLine);

    BackgroundLoop& background = Make<BackgroundLoop>("Background");
    background.m_ZoningDatas = {{"Cave Ride"}};
    // Set up after the first two checks, because from here on the zone decides between the two
    // shared finish lines.
    background.Init();
    EXPECT_EQ(Levels->GetLevel(2)->GetFinishLine(), Levels->FinishLine);
}

TEST_F(LevelTest, PrintTypesNamesEachKind) {
    engine::LogCapture log;
    Level::PrintTypes({PathElementType::WALL, PathElementType::BOSS_PATH});
    // The separator follows each name, the last one included.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "WALL / BOSS_PATH / "));
}

}  // namespace
