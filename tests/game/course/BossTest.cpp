// The boss: its transitions and their refusals, the throws of an attack (never one template twice running), its
// listening to the chisel, its hiding outside boss levels and its bad data on a course built in code; then the
// whole fight in the scene "Main" as shipped, at 30 frames a second: three hits during the taunts pay 5 + 5 + 30
// with one destruction, the bar follows the health, and a revive after its death leaves it dead.

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Display.h"
#include "engine/ui/Screen.h"
#include "game/carving/Breaker.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Levels/LevelMode.h"
#include "game/course/Boss.h"
#include "game/course/CourseComponents.h"
#include "game/course/FinishLineScript.h"
#include "game/course/PathElementScript.h"
#include "game/screens/ViewProgressBar.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/MainSceneSupport.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <set>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it stands at global scope beside
// BossState instead of in the unnamed namespace below. A failed comparison then prints the state's
// name.
void PrintTo(BossState state, std::ostream* os) { *os << BossStateName(state); }

namespace {

using nlohmann::json;

constexpr float c_Frame = 1.0f / 30.0f;
constexpr int c_BossPath = static_cast<int>(PathElementType::BOSS_PATH);

// A 24-unit element of the kind given (none: -1), with a log the length of it when `wood`.
std::shared_ptr<engine::Template> Stretch(const std::string& name, int kind = -1, bool wood = false) {
    // A kind of -1 leaves the array empty, so the element carries no type at all and
    // Contains(BOSS_PATH) tells a plain stretch from a thrown one.
    json kinds = json::array();
    if (kind >= 0) kinds.push_back(kind);
    json children{{{"name", "MarkerStart"}}, {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}}};
    if (wood)
        children.push_back({{"name", "Section"},
                            {"transform", {{"scale", {1, 1, 24}}}},
                            {"components", {{{"type", "SectionMarkerScript"}, {"Lenght", 2}}}}});
    // The name also goes into the source path, so Thrown0 and Thrown1 count as two templates with
    // paths of their own. Two calls with one name share a path.
    return engine::Template::Parse({{"name", name},
                                    {"components", {{{"type", "PathElementScript"}, {"ElementTypes", kinds}}}},
                                    {"children", children}},
                                   "Templates/Test/" + name + ".json");
}

// Templates Thrown0, Thrown1 and so on, all marked BOSS_PATH, the mark ThrownElement() searches
// the path for. A count of 0 gives an empty list.
std::vector<std::shared_ptr<engine::Template>> Thrown(int count, bool wood = false) {
    std::vector<std::shared_ptr<engine::Template>> templates;
    for (int i = 0; i < count; ++i) templates.push_back(Stretch("Thrown" + std::to_string(i), c_BossPath, wood));
    return templates;
}

// Adds nothing to Breaker: a bare component the tests can hand to Boss::Break, so that a hit needs
// no contact in the physics.
class Hammer : public Breaker {};

// A boss level (level 5 under "BossLevel") whose course is built in code; the boss sits under the chisel.
class BossTest : public game_testing::GameTest {
protected:
    // The order matters: component types are registered before templates naming them are parsed,
    // and the cohort, the level number and the templates are in place before Init(), from which
    // the boss pointer is then read. The throw list is filled before a test starts the boss.
    BossTest() {
        engine::RegisterPhysicsComponents();
        RegisterCarvingComponents();
        RegisterCourseComponents();
        Sdk->Cohort = "BossLevel";
        Store().SetInt("Level", 5);
        States = &Make<GameStateManager>("GameStateManager");
        Levels = &Make<LevelManagerScript>("LevelManager");
        Levels->LenghtToDig = std::make_shared<engine::Curve>(engine::Curve::Constant(100.0f));
        auto premade = std::make_shared<PremadeLevel>();
        premade->m_LevelElement = std::make_shared<LevelElement>();
        premade->m_LevelElement->PathElements = {Stretch("Plain")};
        Levels->PremadeLevels = {premade};
        Levels->FinishLine = Levels->CurveFinishLine = Stretch("Finish", static_cast<int>(PathElementType::FINISH_LINE));
        // The boss is a child of the chisel and starts inactive, its m_Collider referring to the
        // trigger on its own object. InitHealth 3 means two hits lead to attacks and the third
        // kills.
        Levels->ChiselRef = engine::Template::Parse(
            {{"name", "Chisel"},
             {"components", {{{"type", "ChiselScript"}, {"Chisel", {{"ref", "Body"}}}}}},
             {"children",
              {{{"name", "Body"}, {"transform", {{"position", {0, 0.6, 0}}}}},
               {{"name", "Boss"},
                {"active", false},
                {"components",
                 {{{"type", "BoxCollider"}, {"IsTrigger", true}},
                  {{"type", "Boss"}, {"m_Collider", {{"ref", "Boss"}}}, {"InitHealth", 3}}}}}}}},
            "Templates/Test/Chisel.json");
        Levels->Init();
        TheBoss = Levels->Boss.Get();
        TheBoss->BossPathElements = Thrown(1);
        States->ChangeState(GameState::IDLE);
        States->ChangeState(GameState::PLAY);
        // The chisel stands still: the elements it leaves are the test's to say.
        Levels->ChiselGroup()->StopMoving = true;
        Tool = &Make<Hammer>("Hammer");
    }

    // Adding 0.5 rounds to the nearest whole frame: 2.3 seconds is 69 frames, and a quotient
    // falling just under 69 is not cut to 68.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_Frame + 0.5f), c_Frame); }
    // The boss taunts 2.2 seconds after StartBoss, which is 66 frames; running 69 leaves a margin
    // of three. The state is not checked here, so callers assert it where it matters.
    Boss& TheBossStarted() {
        TheBoss->StartBoss(2.2f);
        RunFor(2.3f);
        return *TheBoss;
    }
    // The chisel leaving a thrown element for another; the element goes back to the pool, as streaming gives back
    // what the camera has passed.
    void LeaveThrownElement() {
        PathScript& path = *Levels->CurrentPath;
        PathElementScript* current = path.GetCurrentPathElement();
        // Picked before the event is raised, because the raise may throw another element onto the
        // path and that one must stay. With none on the path this is null: the event still goes
        // out, with nothing left behind, and the loop below removes nothing.
        PathElementScript* left = ThrownElement();
        Levels->ChiselGroup()->OnPathElementChanged.Raise(current, left);
        // Searches by pointer, not by an index taken earlier, since a throw during the raise
        // inserts an element and can shift the ones after it.
        for (size_t i = 0; i < path.PathElements.size(); ++i)
            if (left && path.PathElements[i].Get() == left) path.RemovePathElement(static_cast<int>(i));
    }
    // The first in path order, skipping handles whose element is gone; null when the path holds
    // none.
    PathElementScript* ThrownElement() {
        for (const auto& handle : Levels->CurrentPath->PathElements)
            if (PathElementScript* element = handle.Get(); element && element->Contains(PathElementType::BOSS_PATH))
                return element;
        return nullptr;
    }
    // Hit while taunting, the attack a second later.
    void HitIntoAnAttack() {
        // The boss must be taunting, or the hit is ignored and the assertion fails. The extra 0.05
        // seconds carries it past the one-second wait. A failed ASSERT leaves this helper only;
        // the calling test runs on.
        TheBoss->Break(*Tool);
        RunFor(1.05f);
        ASSERT_EQ(TheBoss->State(), BossState::ATTACK);
    }

    GameStateManager* States = nullptr;
    LevelManagerScript* Levels = nullptr;
    Boss* TheBoss = nullptr;
    Hammer* Tool = nullptr;
};

TEST(BossTransitionTest, OnlyTheFightsTransitionsAreTaken) {
    using S = BossState;
    // Six of the 25 ordered pairs are allowed. No state leads to itself, and none leads to
    // NOT_ASSIGNED. The loops check the other 19 pairs too, so a transition added to Boss fails
    // here until it is listed.
    const std::set<std::pair<S, S>> allowed{{S::NOT_ASSIGNED, S::TAUNT}, {S::ATTACK, S::TAUNT}, {S::DIE, S::TAUNT},
                                            {S::HIT, S::ATTACK},         {S::TAUNT, S::HIT},    {S::TAUNT, S::DIE}};
    const S all[] = {S::NOT_ASSIGNED, S::TAUNT, S::ATTACK, S::HIT, S::DIE};
    for (S from : all)
        for (S to : all)
            EXPECT_EQ(Boss::Allowed(from, to), allowed.contains({from, to}))
                << BossStateName(from) << " -> " << BossStateName(to);
}

TEST_F(BossTest, AHitDuringTheTauntStartsAnAttackAndOtherBreaksChangeNothing) {
    Boss& boss = TheBossStarted();
    ASSERT_EQ(boss.State(), BossState::TAUNT);
    EXPECT_EQ(boss.Health(), 3);
    EXPECT_TRUE(boss.m_Collider->Enabled());

    boss.Break(*Tool);
    EXPECT_EQ(boss.State(), BossState::HIT);
    EXPECT_EQ(boss.Health(), 2);
    boss.Break(*Tool);  // while hit
    EXPECT_EQ(boss.Health(), 2);

    RunFor(1.05f);
    ASSERT_EQ(boss.State(), BossState::ATTACK);
    EXPECT_EQ(boss.ObstaclesToSpawnCount(), 2) << "one thrown at once";
    boss.Break(*Tool);  // while attacking
    EXPECT_EQ(boss.Health(), 2);
    EXPECT_EQ(boss.State(), BossState::ATTACK);

    engine::LogCapture log;
    // Both refusals are judged by the one state check at the end: had either been taken, the boss
    // would no longer be in ATTACK.
    boss.ChangeState(BossState::NOT_ASSIGNED);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Boss state not assigned"));
    boss.ChangeState(BossState::DIE);  // not from ATTACK
    EXPECT_EQ(boss.State(), BossState::ATTACK);
}

TEST_F(BossTest, AnAttackThrowsThreeAheadOfTheChiselAndTauntsWhenTheChiselLeavesTheThird) {
    Boss& boss = TheBossStarted();
    PathScript& path = *Levels->CurrentPath;
    // Taken before the attack begins: the first throw is expected two places after the element
    // under the chisel. With the chisel on index 0, that is index 2.
    const int at = path.GetCurrentPathElementID() + 2;
    HitIntoAnAttack();
    ASSERT_NE(ThrownElement(), nullptr);
    EXPECT_TRUE(path.PathElements[static_cast<size_t>(at)]->Contains(PathElementType::BOSS_PATH));

    // Leaving an element that was not thrown counts for nothing.
    PathElementScript* plain = path.GetCurrentPathElement();
    Levels->ChiselGroup()->OnPathElementChanged.Raise(plain, plain);
    Levels->ChiselGroup()->OnPathElementChanged.Raise(plain, nullptr);
    EXPECT_EQ(boss.ObstaclesToSpawnCount(), 2);

    // The count is of throws still to come. The first went out as the attack began, leaving 2;
    // leaving a thrown element sends the next, so 1, then 0 with the third on the path. Leaving
    // that one ends the attack, and -1 stands for no attack running.
    LeaveThrownElement();
    EXPECT_EQ(boss.ObstaclesToSpawnCount(), 1);
    LeaveThrownElement();
    EXPECT_EQ(boss.ObstaclesToSpawnCount(), 0);
    EXPECT_EQ(boss.State(), BossState::ATTACK);
    LeaveThrownElement();
    EXPECT_EQ(boss.State(), BossState::TAUNT);
    EXPECT_EQ(boss.ObstaclesToSpawnCount(), -1);
    LeaveThrownElement();  // taunting: no throw
    EXPECT_EQ(boss.ObstaclesToSpawnCount(), -1);
}

TEST_F(BossTest, ThrowsNeverRepeatATemplateTwiceRunning) {
    // One template has to repeat, two can do nothing but alternate, and four leave a real choice,
    // so the three sizes test different sides of the rule.
    for (int templates : {1, 2, 4}) {
        SCOPED_TRACE(templates);
        TheBoss->BossPathElements = Thrown(templates);
        // Eight attacks cost eight hits, and a health of 3 would end the fight at the third.
        // RegenHealth() makes the new InitHealth count on a boss that is already awake.
        TheBoss->InitHealth = 40;
        TheBoss->RegenHealth();
        Boss& boss = TheBossStarted();
        std::vector<int> picks;
        for (int attack = 0; attack < 8; ++attack) {
            HitIntoAnAttack();
            // The attack has thrown once by now, so its first pick is read here and two more after
            // the first two departures. The third departure throws nothing and is not recorded,
            // which gives 8 x 3 = 24 picks.
            picks.push_back(boss.LastIDCalled());
            for (int i = 0; i < Boss::c_ThrowsPerAttack; ++i) {
                LeaveThrownElement();
                if (i < Boss::c_ThrowsPerAttack - 1) picks.push_back(boss.LastIDCalled());
            }
            ASSERT_EQ(boss.State(), BossState::TAUNT);
        }
        ASSERT_EQ(picks.size(), 24u);
        std::set<int> seen(picks.begin(), picks.end());
        EXPECT_EQ(static_cast<int>(seen.size()), templates) << "every template comes";
        for (size_t i = 1; i < picks.size() && templates > 1; ++i)
            EXPECT_NE(picks[i], picks[i - 1]) << "throw " << i;
        if (templates == 2) {
            for (size_t i = 2; i < picks.size(); ++i) EXPECT_EQ(picks[i], picks[i - 2]) << "two alternate";
        }
    }
}

TEST_F(BossTest, ShownTwiceItListensToTheChiselOnceAndTauntsAfterTheLastDelay) {
    TheBoss->StartBoss(2.2f);
    RunFor(1.0f);
    TheBoss->StartBoss(2.2f);  // the game screen again (a revive): the first start is cancelled
    // This brings the clock to 2.5 seconds: past 2.2, when the first start would have taunted, but
    // short of 3.2, when the second is due. The next 0.8 seconds reach 3.3.
    RunFor(1.5f);
    EXPECT_EQ(TheBoss->State(), BossState::NOT_ASSIGNED);
    RunFor(0.8f);
    ASSERT_EQ(TheBoss->State(), BossState::TAUNT);
    HitIntoAnAttack();
    LeaveThrownElement();
    // A doubled subscription would have thrown twice for this one departure and left 0.
    EXPECT_EQ(TheBoss->ObstaclesToSpawnCount(), 1) << "one throw per element left, not one per subscription";
}

TEST_F(BossTest, OutsideABossLevelItIsPutAwayEvenMidFight) {
    Boss& boss = TheBossStarted();
    HitIntoAnAttack();
    // The mode is swapped on the running level, so the next StartBoss finds a level that is no
    // boss level while an attack is still under way.
    Levels->CurrentLevel->Mode = std::make_unique<LmStandard>(0, 0);
    boss.StartBoss(2.2f);
    EXPECT_FALSE(boss.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(boss.GetTransform().LocalPosition().y, Boss::c_HiddenHeight);
    EXPECT_EQ(boss.ObstaclesToSpawnCount(), -1);
    // The path may still grow by one element during the three seconds, which are also longer than
    // the 2.2-second delay, so a taunt left pending would show.
    const int before = static_cast<int>(Levels->CurrentPath->PathElements.size());
    Levels->ChiselGroup()->OnPathElementChanged.Raise(Levels->CurrentPath->GetCurrentPathElement(), ThrownElement());
    RunFor(3.0f);
    EXPECT_EQ(boss.State(), BossState::NOT_ASSIGNED) << "no taunt outside a boss level";
    EXPECT_LE(static_cast<int>(Levels->CurrentPath->PathElements.size()), before + 1) << "nothing thrown";

    // The next boss level starts the fight afresh.
    Levels->CurrentLevel->Mode = std::make_unique<LmBoss>(5, 5);
    boss.StartBoss(2.2f);
    RunFor(2.3f);
    EXPECT_EQ(boss.State(), BossState::TAUNT);
}

TEST_F(BossTest, BadDataIsLoggedAndPlayedOn) {
    {
        // Nothing to throw: the attack ends at once, taunting again.
        TheBoss->BossPathElements.clear();
        engine::LogCapture log;
        Boss& boss = TheBossStarted();
        // HitIntoAnAttack() cannot serve here: it asserts ATTACK, and with nothing to throw the
        // boss is back in TAUNT by the time it looks.
        boss.Break(*Tool);
        RunFor(1.05f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no BossPathElements"));
        EXPECT_EQ(boss.State(), BossState::TAUNT);
        EXPECT_EQ(boss.ObstaclesToSpawnCount(), -1);
    }
    {
        // A health of 0 reads 1: one hit kills.
        engine::Object& object = World.CreateObject("Weak boss");
        // Inactive while the component is added, so InitHealth is already 0 when the boss wakes.
        // Waking it after the log capture begins lets the warning be caught.
        object.SetActive(false);
        Boss& weak = object.AddComponent<Boss>();
        weak.InitHealth = 0;
        engine::LogCapture log;
        object.SetActive(true);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "InitHealth 0"));
        EXPECT_EQ(weak.Health(), 1);
    }
}

// ---- The fight in "Main" as shipped -------------------------------------------------------------------------

class BossInMainTest : public game_testing::GameTest {
protected:
    BossInMainTest() {
        engine::Display::SetSize(540, 960);
        engine::Screen::ClearSafeArea();
        game_testing::PrepareMainScene(World);
    }
    // Resources is global, so it is closed here to keep what this scene opened from reaching the
    // next test.
    ~BossInMainTest() override { engine::Resources::Close(); }

    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_Frame + 0.5f), c_Frame); }
    // Looks at the state before each frame and takes none if it is already reached. Running out of
    // time is no failure by itself, so callers assert the state afterwards. TheBoss must be set
    // first.
    void RunUntil(BossState state, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / c_Frame) && TheBoss->State() != state; ++i) Step(1, c_Frame);
    }
    int Coins() const { return GameScript::Instance()->Credits(); }
    float Bar() const { return ViewProgressBar::Instance()->DisplayedProgress(); }

    Boss* TheBoss = nullptr;
};

TEST_F(BossInMainTest, ThreeTauntingHitsPayFiveFiveAndThirtyAndARevivedDeadBossStaysDead) {
    Sdk->Cohort = "BossLevel";
    Store().SetInt("Level", 5);
    ASSERT_TRUE(World.Scenes().Load("Main"));
    RunFor(0.1f);
    GameScript::Instance()->StartGame();
    ASSERT_EQ(GameStateManager::Current(), GameState::PLAY);
    TheBoss = LevelManagerScript::Instance()->Boss.Get();
    ASSERT_NE(TheBoss, nullptr);
    // Plain thrown stretches, so the chisel rides through the attacks without steering.
    TheBoss->BossPathElements = Thrown(2, true);
    int destroyed = 0;
    engine::Connection counter = Boss::OnBossDestroyed.Connect([&] { ++destroyed; });
    Hammer& shaving = World.CreateObject("Shaving").AddComponent<Hammer>();

    RunUntil(BossState::TAUNT, 3.0f);
    ASSERT_EQ(TheBoss->State(), BossState::TAUNT);
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    const int start = Coins();
    const std::vector<int> paid{5, 5};
    for (size_t hit = 0; hit < paid.size(); ++hit) {
        SCOPED_TRACE(hit);
        TheBoss->Break(shaving);
        // Coins are compared with the total since the start: 5, then 10. The bar shows health over
        // 3, so it reads 2/3 after the first hit and 1/3 after the second.
        EXPECT_EQ(Coins() - start, hit == 0 ? 5 : 10);
        EXPECT_NEAR(Bar(), (2.0f - static_cast<float>(hit)) / 3.0f, 1e-5f);
        // The chisel plays through the three thrown stretches; leaving the third, the boss taunts again.
        RunUntil(BossState::ATTACK, 1.5f);
        RunUntil(BossState::TAUNT, 20.0f);
        ASSERT_EQ(TheBoss->State(), BossState::TAUNT);
        ASSERT_EQ(GameStateManager::Current(), GameState::PLAY);
    }
    RunFor(1.2f);  // far out, 17 units ahead
    EXPECT_NEAR(TheBoss->GetTransform().LocalPosition().z, 17.0f, 1e-3f);

    // With 1 health left, this hit takes TAUNT to DIE and not to HIT. The count of destructions,
    // the finish line and the empty bar follow at once; the 30 coins come later, making 40.
    TheBoss->Break(shaving);
    EXPECT_EQ(TheBoss->State(), BossState::DIE);
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(FinishLineScript::CurrentFinishLine, nullptr) << "the level appends its finish line";
    EXPECT_EQ(Coins() - start, 10) << "the death pays when its move ends";
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    RunFor(2.1f);
    EXPECT_EQ(Coins() - start, 40);
    EXPECT_FALSE(TheBoss->m_Collider->Enabled());

    // A revive shows the game screen again: the dead boss does not come back to taunt at 0 health.
    TheBoss->StartBoss(2.2f);
    RunFor(3.0f);
    EXPECT_EQ(TheBoss->State(), BossState::DIE);
    TheBoss->Break(shaving);
    // Longer than the 2.1 seconds after which the death had paid, so a second payment would have
    // shown in the coins.
    RunFor(2.5f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Coins() - start, 40);
    EXPECT_FLOAT_EQ(Bar(), 0.0f) << "never below empty";

    // A new course brings it back whole.
    LevelManagerScript::Instance()->RemovePath();
    LevelManagerScript::Instance()->AddPath();
    EXPECT_EQ(TheBoss->Health(), 3);
    TheBoss->StartBoss(2.2f);
    RunFor(2.3f);
    EXPECT_EQ(TheBoss->State(), BossState::TAUNT);
}

TEST_F(BossInMainTest, OutsideTheCohortLevelFiveHasNoBossToBeSeen) {
    // Same level number as in the fight above, but the cohort is left unset, and that alone keeps
    // the boss away.
    Store().SetInt("Level", 5);
    ASSERT_TRUE(World.Scenes().Load("Main"));
    RunFor(0.1f);
    GameScript::Instance()->StartGame();
    RunFor(3.0f);
    Boss* boss = LevelManagerScript::Instance()->Boss.Get();
    ASSERT_NE(boss, nullptr) << "the shipped chisel carries it";
    EXPECT_FALSE(boss->GetObject().ActiveInHierarchy());
    EXPECT_EQ(boss->State(), BossState::NOT_ASSIGNED);
}

}  // namespace

namespace {

TEST_F(BossTest, TheFightAllocatesNothingOnceItHasRunAFewTimes) {
    TheBoss->BossPathElements = Thrown(2);
    // Four warming cycles and the counted one cost five hits, so 10 health keeps the boss alive
    // throughout. Twelve warming throws alternate between the two templates, so both have been
    // through the pool before anything is counted.
    TheBoss->InitHealth = 10;
    TheBoss->RegenHealth();
    Boss& boss = TheBossStarted();
    const auto cycle = [&] {
        // The cycle starts and ends in TAUNT, so it can be run back to back.
        HitIntoAnAttack();
        for (int i = 0; i < Boss::c_ThrowsPerAttack; ++i) LeaveThrownElement();
        RunFor(1.5f);  // the taunt's move, then its loop
    };
    // The tween records a sequence takes keep their item lists once they have held as many.
    for (int warm = 0; warm < 4; ++warm) cycle();
    // Read before the fight resumes, so this count covers the two idle seconds alone and a failure
    // tells the loop from the fight.
    engine::diagnostics::AllocationScope looping;
    RunFor(2.0f);
    EXPECT_EQ(looping.Count(), 0u) << "the taunt's loop";
    engine::diagnostics::AllocationScope fighting;
    cycle();
    EXPECT_EQ(fighting.Count(), 0u) << "a hit, an attack of three throws and the taunt again";
    EXPECT_EQ(boss.State(), BossState::TAUNT);
}

}  // namespace
