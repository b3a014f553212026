// The level manager: the dug length against the level's target and its completion, the finish line the level
// mode appends, the course and chisel reset on IDLE, the stop on LOSE, the revive position and the win.

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Flow/Objective.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/CourseComponents.h"
#include "engine/content/Instantiate.h"
#include "game/course/FinishLineScript.h"
#include "game/course/LootBoxes/IBox.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/course/PathElementScript.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "tests/game/core/GameTestSupport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace game_testing {
namespace {

std::shared_ptr<engine::Template> Parse(const nlohmann::json& json, const std::string& name) {
    return engine::Template::Parse(json, "Templates/Test/" + name + ".json");
}

// A course element 24 units long, measured from MarkerStart at the origin to MarkerEnd. A negative
// kind leaves the list of kinds empty. Only a finish line gets the child with FinishLineScript,
// which is what FinishLineScript::CurrentFinishLine is later checked for.
std::shared_ptr<engine::Template> Element(const std::string& name, int kind = -1) {
    // Made as an array explicitly: a default json value is null, and an element without kinds
    // needs an empty list.
    nlohmann::json kinds = nlohmann::json::array();
    if (kind >= 0) kinds.push_back(kind);
    nlohmann::json children = {{{"name", "MarkerStart"}}, {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}}};
    if (kind == static_cast<int>(PathElementType::FINISH_LINE))
        children.push_back({{"name", "Line"}, {"components", {{{"type", "FinishLineScript"}}}}});
    return Parse({{"name", name}, {"components", {{{"type", "PathElementScript"}, {"ElementTypes", kinds}}}}, {"children", children}},
                 name);
}

class LevelManagerScriptTest : public GameTest {
protected:
    // Registers the component types before parsing templates, since those name their components by
    // string. It then gives the manager the least it needs for a run: a target curve, a chisel,
    // one premade level and both finish lines.
    LevelManagerScriptTest() {
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterCarvingComponents();
        RegisterCourseComponents();
        States = &Make<GameStateManager>("GameStateManager");
        Levels = &Make<LevelManagerScript>("LevelManager");
        Levels->LenghtToDig = std::make_shared<engine::Curve>(engine::Curve::Constant(100.0f));  // 65 to dig
        // The script's Chisel field refers to the child object by its name, so "Body" has to be
        // the same in both places.
        Levels->ChiselRef = Parse({{"name", "Chisel"},
                                   {"components", {{{"type", "ChiselScript"}, {"Chisel", {{"ref", "Body"}}}}}},
                                   {"children", {{{"name", "Body"}, {"transform", {{"position", {0, 0.6, 0}}}}}}}},
                                  "Chisel");
        // The pool holds a single element, so what the course is made of does not depend on the
        // random pick.
        auto premade = std::make_shared<PremadeLevel>();
        premade->m_LevelElement = std::make_shared<LevelElement>();
        premade->m_LevelElement->PathElements = {Element("Plain")};
        Levels->PremadeLevels = {premade};
        // Both finish lines have the same kind and shape. Only their names and template pointers
        // tell the tests which one was chosen.
        Levels->FinishLine = Element("Straight finish", static_cast<int>(PathElementType::FINISH_LINE));
        Levels->CurveFinishLine = Element("Curved finish", static_cast<int>(PathElementType::FINISH_LINE));
        // These events are static and not tied to one manager, so the fixture keeps the
        // connections as members. They are declared after Progress and Completed and are therefore
        // destroyed before the values their handlers write to.
        m_Progress = LevelManagerScript::OnLengthProgress.Connect([this](float f) { Progress.push_back(f); });
        m_Completed = LevelManagerScript::OnLengthRecoveryCompleted.Connect([this] { ++Completed; });
    }

    // Init as the game controller does it, then a run of level 1: its course is built on IDLE.
    void StartRun() {
        // Init has to come before IDLE, which builds the course and puts the chisel at its start.
        // Going to IDLE also reports a progress of 0, so Progress is cleared last and then holds
        // only what the test itself causes.
        Levels->Init();
        States->ChangeState(GameState::IDLE);
        States->ChangeState(GameState::PLAY);
        Progress.clear();
    }

    // Dereferences the group without a check, so it is for use after StartRun.
    ChiselScript& Chisel() { return *Levels->ChiselGroup(); }

    GameStateManager* States = nullptr;
    LevelManagerScript* Levels = nullptr;
    std::vector<float> Progress;
    int Completed = 0;

private:
    engine::Connection m_Progress;
    engine::Connection m_Completed;
};

TEST_F(LevelManagerScriptTest, DugLengthReportsEveryChangeAndCompletesOnceWhenItCrossesTheTarget) {
    StartRun();
    EXPECT_FLOAT_EQ(Levels->GetLenghtToDig(), 65.0f);
    Levels->AddToRecoveredLength(13.0f);
    Levels->AddToRecoveredLength(60.0f);  // jumps over the target
    Levels->AddToRecoveredLength(6.5f);
    // Progress is the dug length over the target and is not capped at 1: 13 / 65 = 0.2, then 73 /
    // 65 is about 1.12 and 79.5 / 65 about 1.22. The running total goes from 13 to 73 without ever
    // being 65, so completion has to come from crossing the target and not from equalling it. The
    // last addition starts beyond the target and completes nothing more.
    const std::vector<float> expected{13.0f / 65.0f, 73.0f / 65.0f, 79.5f / 65.0f};
    ASSERT_EQ(Progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(Progress[i], expected[i]);
    EXPECT_EQ(Completed, 1);

    // Resetting and crossing again completes again.
    Levels->ResetLevelProgress();
    // Lands exactly on the target: reaching it is enough, it need not be exceeded.
    Levels->AddToRecoveredLength(65.0f);
    EXPECT_EQ(Completed, 2);
}

TEST_F(LevelManagerScriptTest, ABossLevelIgnoresTheDugLength) {
    StartRun();
    // Swaps the mode inside the running level, leaving course and target as they were, so the
    // difference comes from the mode alone. The length is then neither added up nor reported.
    Levels->CurrentLevel->Mode = std::make_unique<LmBoss>(5, 5);
    Levels->AddToRecoveredLength(100.0f);
    EXPECT_FLOAT_EQ(Levels->LenghtRecovered(), 0.0f);
    EXPECT_TRUE(Progress.empty());
}

TEST_F(LevelManagerScriptTest, ATargetCurveReadingNothingIsKeptPositiveWithAWarning) {
    // Progress divides by the target, so 0 would give an infinite value and -40 a negative one.
    // The manager has to replace both with a positive length.
    for (float value : {0.0f, -40.0f}) {
        Levels->LenghtToDig = std::make_shared<engine::Curve>(engine::Curve::Constant(value));
        engine::LogCapture log;
        Levels->ResetLevelProgress();
        Levels->AddToRecoveredLength(0.5f);
        // The two additions make 1.1 in total, which has to cross the replacement target. With one
        // completion for each curve value, Completed ends at 2.
        Levels->AddToRecoveredLength(0.6f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "length to dig")) << value;
        EXPECT_TRUE(std::isfinite(Progress.back())) << value;
    }
    EXPECT_EQ(Completed, 2);
    // Having no curve at all falls back to the same minimum.
    Levels->LenghtToDig.reset();
    EXPECT_FLOAT_EQ(Levels->GetLenghtToDig(), LevelManagerScript::c_MinimumLenghtToDig);
}

TEST_F(LevelManagerScriptTest, ReachingTheTargetAppendsTheFinishLineOnce) {
    StartRun();
    PathScript* path = Levels->CurrentPath.Get();
    ASSERT_NE(path, nullptr);
    // 70 passes the target of 65, so the completion event makes the level's mode append the line.
    // No zone is set up in this test, which is why the curved one is expected.
    Levels->AddToRecoveredLength(70.0f);
    ASSERT_TRUE(FinishLineScript::CurrentFinishLine);
    EXPECT_EQ(path->GetLastPathElement()->GetObject().Name(), "Curved finish");
    const size_t elements = path->PathElements.size();
    // The reset lets the length complete a second time, but the mode has already acted on its
    // goal, so the course must keep its element count.
    Levels->ResetLevelProgress();
    Levels->AddToRecoveredLength(70.0f);
    EXPECT_EQ(path->PathElements.size(), elements);
}

TEST_F(LevelManagerScriptTest, TheZoneCaveRideEndsOnTheStraightFinishLine) {
    auto& zones = Make<BackgroundLoop>("BackgroundLoop");
    zones.m_ZoningDatas = {ZoningData{"Cave Ride"}};
    zones.Init();
    EXPECT_EQ(Levels->GetFinishLine(), Levels->FinishLine);
    // The zone data is replaced in place, so Init is called again before the choice is read. With
    // any zone name but the cave's, as here "Forest", the curved line is expected.
    zones.m_ZoningDatas = {ZoningData{"Forest"}};
    zones.Init();
    EXPECT_EQ(Levels->GetFinishLine(), Levels->CurveFinishLine);
}

TEST_F(LevelManagerScriptTest, IdleBuildsAFreshCourseAtTheChiselAndClearsTheDugLength) {
    StartRun();
    // Held as a handle because the course is destroyed during the test: the handle then reads
    // false, where a raw pointer would dangle.
    const engine::Handle<PathScript> old = Levels->CurrentPath;
    Step(100);  // the chisel runs 24 units or more
    Levels->AddToRecoveredLength(10.0f);
    ASSERT_GT(Chisel().GetTransform().Position().z, 20.0f);

    States->ChangeState(GameState::IDLE);
    PathScript* fresh = Levels->CurrentPath.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.Get());
    EXPECT_EQ(Chisel().GetTransform().Position(), engine::Vector3(0.0f));
    EXPECT_FLOAT_EQ(Levels->LenghtRecovered(), 0.0f);
    EXPECT_FLOAT_EQ(Progress.back(), 0.0f);
    EXPECT_FALSE(Chisel().StopMoving);

    // The old course slides away and is gone two seconds later.
    Step(90);
    // 90 steps of 0.02 s are 1.8 s, so the course must still exist. The 20 steps after that bring
    // it to 2.2 s, past its end.
    ASSERT_TRUE(old);
    EXPECT_LT(old->GetTransform().Position().y, -40.0f);
    Step(20);
    EXPECT_FALSE(old);
}

TEST_F(LevelManagerScriptTest, TheOldCourseSlidingAwayHasNoColliderLeftOn) {
    // Its end of the road lies where the next run starts: left on, it would win that run at once.
    Levels->FinishLine = Parse({{"name", "Straight finish"},
                                {"components", {{{"type", "PathElementScript"}, {"ElementTypes", {7}}}}},
                                {"children", {{{"name", "MarkerStart"}},
                                              {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}},
                                              {{"name", "EndOfTheRoad"},
                                               {"components", {{{"type", "BoxCollider"}, {"IsTrigger", true}},
                                                               {{"type", "EndOfTheRoadScript"}}}}}}}},
                               "Straight finish");
    // Both choices are the same template, so the zone has no say in which line this course gets.
    Levels->CurveFinishLine = Levels->FinishLine;
    StartRun();
    // Appended directly, without digging, so the trigger at the end of the road exists before the
    // run is reset.
    Levels->CurrentPath->AddFinishLine(ComingFrom::TOP, 0.0f, 0.0f, 0.0f, 0.0f);
    const engine::Handle<PathScript> old = Levels->CurrentPath;
    std::vector<engine::Collider*> colliders;
    old->GetObject().GetComponentsInChildren(colliders, true);
    // Without this the loop at the end would pass on an empty list and prove nothing.
    ASSERT_FALSE(colliders.empty());

    // No step follows: the colliders have to be off as soon as the state changes. That also keeps
    // the collected raw pointers valid, since the old course is destroyed only after some two
    // seconds of stepping.
    States->ChangeState(GameState::IDLE);

    ASSERT_TRUE(old);
    for (engine::Collider* collider : colliders) EXPECT_FALSE(collider->Enabled()) << collider->GetObject().Name();
}

TEST_F(LevelManagerScriptTest, LosingStopsTheChiselAndAReviveResumesWhereTheRunEnded) {
    StartRun();
    Step(10);
    // Raised above the minimum first, so the later check shows that losing brings the speed down.
    Chisel().SetSpeed(16.0f);
    Objective::NotifyLose.Raise(37.5f);
    EXPECT_EQ(States->CurrentState(), GameState::LOSE);
    EXPECT_TRUE(Chisel().StopMoving);
    EXPECT_FLOAT_EQ(Chisel().Speed, ChiselScript::SpeedMin());

    GameScript::OnPlayerRevive.Raise();
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    EXPECT_FALSE(Chisel().StopMoving);
    // The loss was reported at 37.5 and the chisel comes back at 38.5, one unit further along the
    // course.
    EXPECT_FLOAT_EQ(Chisel().GetTransform().Position().z, 38.5f);
}

TEST_F(LevelManagerScriptTest, TheWinOfARunCountsOnce) {
    StartRun();
    int wins = 0;
    // The comparison is evaluated before +=, so each change to WIN adds 1 and other states add 0.
    engine::Connection count = GameStateManager::OnGameStateChanged.Connect([&](GameState s) { wins += s == GameState::WIN; });
    Objective::NotifyWin.Raise();
    EXPECT_EQ(States->CurrentState(), GameState::WIN);
    // Another source announcing the same win after a detour through another state does nothing.
    States->ChangeState(GameState::FINISH);
    Objective::NotifyWin.Raise();
    EXPECT_EQ(States->CurrentState(), GameState::FINISH);
    EXPECT_EQ(wins, 1);
    // A new run can be won again.
    States->ChangeState(GameState::PLAY);
    // Entering PLAY is what allows the next win. The announcement made in FINISH was ignored
    // because no new run lay between.
    Objective::NotifyWin.Raise();
    EXPECT_EQ(wins, 2);
}


TEST_F(LevelManagerScriptTest, EveryWinSourceOfOneFinishMakesOneWinAndOneInterstitial) {
    Sdk->InterstitialAvailable = true;
    ABTestLoader& loader = Make<ABTestLoader>("Loader");
    loader.LoadAllConfigs();
    // Set after LoadAllConfigs, so that loading cannot overwrite it.
    loader.generalConfig.ShowBeforeCompleteScreen = true;
    StartRun();
    int wins = 0;
    engine::Connection count = GameStateManager::OnGameStateChanged.Connect([&](GameState s) { wins += s == GameState::WIN; });
    // A finish row of a loot box and a passive box, both opened (two pending wins), the end of the road and
    // the last finish shaving announcing the same finish.
    auto row = Parse(nlohmann::json::parse(R"({"name": "Row",
        "components": [{"type": "LootBoxPatternScript", "PatternType": 2, "MultiBoxOpenable": true}],
        "children": [{"name": "Loot", "components": [{"type": "LootBoxScript"}]},
                     {"name": "Passive", "components": [{"type": "PassiveBoxScript"}]}]})"), "Row");
    ASSERT_NE(row, nullptr);
    auto* boxes = engine::Instantiate(row)->GetComponent<LootBoxPatternScript>();
    Step();
    States->ChangeState(GameState::FINISH);
    for (IBox* box : boxes->Boxes) box->PlayOpenable();
    Objective::NotifyWin.Raise();
    // 90 frames of 1/30 s are 3 s, time for the pending wins of both boxes to come due while the
    // interstitial is still open.
    for (int frame = 0; frame < 90; ++frame) Step(1, 1.0f / 30.0f);
    Objective::NotifyWin.Raise();
    EXPECT_EQ(Sdk->CountOf("ShowInterstitial(ignoreConditions)"), 1);
    // The chisel meeting an obstacle while the interstitial is up loses nothing: the run is won.
    Objective::NotifyLose.Raise(38.0f);
    EXPECT_EQ(States->CurrentState(), GameState::FINISH);
    // Closing the ad is what lets the victory through. One more second of frames then shows that
    // no late source adds a second win or a second ad.
    ASSERT_TRUE(Sdk->CloseInterstitial());
    for (int frame = 0; frame < 30; ++frame) Step(1, 1.0f / 30.0f);
    EXPECT_EQ(States->CurrentState(), GameState::WIN);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Sdk->CountOf("ShowInterstitial(ignoreConditions)"), 1);
}

// The interstitial before the victory screen goes through the gate: the remote switch, then the game's own
// condition (no interstitial on the first three levels for one cohort), then the SDK with its pacing bypassed.
struct WinGateCase {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores.
    const char* Name;
    bool ShowBeforeCompleteScreen;
    const char* Cohort;
    int Level;
    // Whether the request gets as far as the SDK. If it does not, the win must show at once.
    bool SdkAsked;
};

class WinGate : public LevelManagerScriptTest, public testing::WithParamInterface<WinGateCase> {};

TEST_P(WinGate, TheInterstitialBeforeTheResults) {
    const WinGateCase& c = GetParam();
    Sdk->InterstitialAvailable = true;
    Sdk->Cohort = c.Cohort;
    ABTestLoader& loader = Make<ABTestLoader>("Loader");
    loader.LoadAllConfigs();
    loader.generalConfig.ShowBeforeCompleteScreen = c.ShowBeforeCompleteScreen;
    // Chosen before StartRun, so the run is already on this level when the win asks for the ad.
    Levels->SetCurrentLevelIndex(c.Level);
    StartRun();
    Objective::NotifyWin.Raise();
    if (!c.SdkAsked) {
        // Adds up both forms of the request, so a call that respects the SDK's pacing would be
        // noticed as well.
        EXPECT_EQ(Sdk->CountOf("ShowInterstitial(ignoreConditions)") + Sdk->CountOf("ShowInterstitial"), 0);
        EXPECT_EQ(States->CurrentState(), GameState::WIN);
        return;
    }
    ASSERT_EQ(Sdk->CountOf("ShowInterstitial(ignoreConditions)"), 1);
    EXPECT_EQ(Sdk->Calls().back().Argument, "before_results");
    EXPECT_NE(States->CurrentState(), GameState::WIN) << "the victory waits for the ad";
    ASSERT_TRUE(Sdk->CloseInterstitial());
    // Checked without a step in between: closing the ad moves the game to WIN within the same
    // call.
    EXPECT_EQ(States->CurrentState(), GameState::WIN);
}

// Levels 3 and 4 sit on either side of the cohort's limit: the third level still goes without the
// ad, the fourth asks for it.
INSTANTIATE_TEST_SUITE_P(Cases, WinGate,
                         testing::Values(WinGateCase{"On", true, "Control", 1, true},
                                         WinGateCase{"Off", false, "Control", 1, false},
                                         WinGateCase{"FirstLevelsCohortOnLevel3", true, "NoInterstitialOnFirstLevel", 3, false},
                                         WinGateCase{"FirstLevelsCohortOnLevel4", true, "NoInterstitialOnFirstLevel", 4, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LevelManagerScriptTest, ARequestWithoutAConditionAlwaysReachesTheSdk) {
    // The same cohort that blocks the ad on the first levels in the gate cases. Without a
    // condition passed in, it must have no effect here.
    Sdk->Cohort = "NoInterstitialOnFirstLevel";
    bool done = false;
    AdsWrapper::ShowInterstitial([&] { done = true; }, false, "after_results");
    EXPECT_EQ(Sdk->CountOf("ShowInterstitial(ignoreConditions)"), 1);
    EXPECT_TRUE(done);  // nothing loaded: the SDK completes at once
}

}  // namespace
}  // namespace game_testing
