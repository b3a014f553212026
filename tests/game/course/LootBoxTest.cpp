/*
 * Builds loot box rows from templates written inline, opens their boxes and checks the layout, the
 * locking, the reported coins and the delay before a win. LootBox and Row write the JSON, Make
 * instantiates it and steps once, and the fixture's two signal handlers count wins and record
 * openings. The game state decides much of the outcome, so the tests switch between PLAY and
 * FINISH before they touch a box. Delays are played out by stepping the world in frames of a
 * thirtieth of a second. The later tests cover what surrounds the boxes: the creator that picks
 * rows, the pooled finish line, the bulbs, the curve and passive boxes.
 */
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Score/Constant.h"
#include "game/core/Score/TrackerManager.h"
#include "game/course/BulbLightScript.h"
#include "game/course/CurveFinishLineFX.h"
#include "game/course/FinishLineScript.h"
#include "game/course/LootBoxes/LootBoxCreatorScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/course/LootBoxes/LootBoxScript.h"
#include "game/course/PassiveBoxScript.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "tests/game/core/MissionsSupport.h"
#include "game/sdk_bridge/LocalOstrelVeyraBackend.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/course/CourseFixture.h"

using namespace course_testing;
using engine::Template;

namespace {

// The braces in the tests fill the fields in this order, so {1.0f, true, false, 50} is a jackpot
// of depth 1 with 50 coins. Empty braces give an ordinary box of depth 1 with 10 coins, and {{}}
// as a list is a row of one such box.
struct BoxSpec {
    float Depth = 1.0f;
    bool Jackpot = false;
    bool Deadly = false;
    int Coins = 10;
};

// Reference paths run from the template's root, so they begin with the box's own name, as in
// "Box0/Body". nlohmann reads a brace list of pairs that begin with a string as an object; the
// extra braces around the component make an array holding one object.
nlohmann::json LootBox(const BoxSpec& box, const std::string& name) {
    return {{"name", name},
            {"components",
             {{{"type", "LootBoxScript"},
               {"Box", {{"ref", name + "/Body"}}},
               {"Frame", {{"ref", name + "/Frame"}}},
               {"BoxDepth", box.Depth},
               {"IsJackpot", box.Jackpot},
               {"IsDeadly", box.Deadly},
               {"CoinsInside", box.Coins}}}},
            {"children", {{{"name", "Body"}}, {{"name", "Frame"}}}}};
}

// Numbering the boxes keeps their names distinct, so each box's references lead to its own body
// and frame.
std::shared_ptr<Template> Row(const std::string& name, LootBoxPatternType type, const std::vector<BoxSpec>& boxes) {
    nlohmann::json children = nlohmann::json::array();
    for (size_t i = 0; i < boxes.size(); ++i) children.push_back(LootBox(boxes[i], "Box" + std::to_string(i)));
    nlohmann::json root{{"name", name},
                        {"components", {{{"type", "LootBoxPatternScript"}, {"PatternType", static_cast<int>(type)}}}},
                        {"children", children}};
    return Template::Parse(root, "Templates/Test/" + name + ".json");
}

// Adds to the course fixture the signal handlers and the SDK set-up that the box tests share. The
// handlers capture this fixture, and the SDK backend and cohort are static, so the destructor has
// to put those back for the next test.
class LootBoxTest : public CourseTest {
protected:
    // The render components are registered before a test parses a template that names them.
    // Clearing the cohort makes the plain rules the starting point; a test that wants others sets
    // its cohort itself.
    LootBoxTest() {
        engine::RegisterRenderComponents();
        OstrelVeyra::SetCohortOverride({});
        Wins = Objective::NotifyWin.Connect([this] { ++WinCount; });
        Opened = LootBoxScript::OnLootBoxOpened.Connect([this](LootBoxType kind, LootBoxPatternType row, int coins) {
            Reports.push_back({kind, row, coins});
        });
    }
    // The world goes first, while the SDK set-up the test played under is still in place.
    ~LootBoxTest() override {
        World.Shutdown();
        OstrelVeyra::SetBackend(nullptr);
        OstrelVeyra::SetCohortOverride({});
    }

    // Works in whatever state the game is in, and the returned row belongs to the world.
    LootBoxPatternScript& Make(const std::shared_ptr<Template>& row) {
        engine::Object* made = engine::Instantiate(row);
        EXPECT_NE(made, nullptr);
        Step();  // Start: the boxes find their row, a finish row lays out
        return *made->GetComponent<LootBoxPatternScript>();
    }

    // The cast result is dereferenced unchecked, so box i must exist and be a LootBoxScript; a row
    // of passive boxes cannot be read this way.
    static LootBoxScript& BoxOf(LootBoxPatternScript& row, size_t i) { return *dynamic_cast<LootBoxScript*>(row.Boxes[i]); }

    // Seconds of play at 30 frames a second.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 30.0f + 0.5f), 1.0f / 30.0f); }

    // The cohort goes into both the local backend's settings and the override, so the two agree.
    // `videos` decides whether a rewarded video is available, which the scrape-again offer depends
    // on.
    void UseSdk(const std::string& cohort, bool videos) {
        LocalSdkConfig config;
        config.Cohort = cohort;
        config.RewardedVideo.Available = videos;
        OstrelVeyra::SetBackend(std::make_shared<LocalOstrelVeyraBackend>(config));
        OstrelVeyra::SetCohortOverride(cohort);
    }

    struct Report {
        LootBoxType Kind;
        LootBoxPatternType Row;
        int Coins;
    };
    // Neither the count nor the reports are reset within a test, so later expectations include
    // what earlier rows added.
    int WinCount = 0;
    std::vector<Report> Reports;
    engine::Connection Wins;
    engine::Connection Opened;
};

}  // namespace

TEST_F(LootBoxTest, AFinishRowLaysItsBoxesEndToEnd) {
    // Depths 1, 2 and 1 put the boxes at 0, 1 and 3 and make the row 4 long.
    LootBoxPatternScript& row = Make(Row("Finish", LootBoxPatternType::FINISH_LINE, {{1.0f}, {2.0f}, {1.0f}}));
    ASSERT_EQ(row.Boxes.size(), 3u);
    EXPECT_FLOAT_EQ(row.Boxes[0]->BoxTransform().LocalPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(row.Boxes[1]->BoxTransform().LocalPosition().z, 1.0f);
    EXPECT_FLOAT_EQ(row.Boxes[2]->BoxTransform().LocalPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(row.GetLenght(), 4.0f);
    // Box 1 covers 1 to 3 and so holds 2.5. A length past the end, such as 9, gives the last box.
    EXPECT_EQ(row.GetBoxAtLenght(2.5f), row.Boxes[1]);
    EXPECT_EQ(row.GetBoxAtLenght(9.0f), row.Boxes[2]);
    EXPECT_EQ(row.GetBoxAtLenght(0.0f), row.Boxes[0]);
    // The frame is stretched along z to its box's depth.
    EXPECT_FLOAT_EQ(BoxOf(row, 1).Frame->GetTransform().LocalScale().z, 2.0f);
    // A jackpot twice as deep pushes the boxes after it along.
    row.Boxes[1]->SetJackpot(true);
    // The factor multiplies the jackpot's depth from 2 to 4: the last box moves to 1 + 4 = 5 and
    // the row grows to 1 + 4 + 1 = 6.
    row.ResizeJackpot(2.0f);
    EXPECT_FLOAT_EQ(row.Boxes[2]->BoxTransform().LocalPosition().z, 5.0f);
    EXPECT_FLOAT_EQ(row.GetLenght(), 6.0f);
}

TEST_F(LootBoxTest, AFinishJackpotIsClosedInPlayThenPaysAndWinsTwoSecondsAfterOpening) {
    LootBoxPatternScript& row = Make(Row("Finish", LootBoxPatternType::FINISH_LINE, {{1.0f}, {1.0f, true, false, 50}}));
    IBox& jackpot = *row.Boxes[1];
    // The fixture starts in PLAY, where a finish row stays shut until the state becomes FINISH.
    EXPECT_FALSE(jackpot.Openable());
    EXPECT_FALSE(jackpot.Animable());
    States->ChangeState(GameState::FINISH);
    ASSERT_TRUE(jackpot.Openable() && jackpot.Animable());
    // These are the conditions under which a deadly box makes the scrape-again offer, so its
    // absence below is due to the box being a jackpot.
    UseSdk("ScrapeAgain", true);
    using OstrelPackages::Tool::MissionManager;
    auto& missions = World.CreateObject("MissionManager").AddComponent<MissionManager>();
    missions.missionSettings = game_testing::EveryTrackerIdMissions();
    auto& tracker = World.CreateObject("TrackerManager").AddComponent<TrackerManager>();
    // Both managers get a frame to start, and the tracker is initialised before the box opens;
    // otherwise it would not be there to count the opening.
    Step();
    tracker.Init();

    jackpot.PlayOpenable();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Kind, LootBoxType::JACKPOT);
    EXPECT_EQ(Reports[0].Row, LootBoxPatternType::FINISH_LINE);
    EXPECT_EQ(Reports[0].Coins, 50);
    // The run tracker hears the same opening.
    EXPECT_EQ(missions.DelayedValue(Constant::MISSION::c_HIT_LootBox), 1);
    EXPECT_EQ(missions.DelayedValue(Constant::MISSION::c_HIT_JACKPOT), 1);
    EXPECT_EQ(tracker.CurrentRunData.EndCoinsCollected, 50);
    EXPECT_EQ(States->CurrentState(), GameState::FINISH) << "a jackpot makes no scrape-again offer";
    // The whole row locks.
    EXPECT_FALSE(row.Boxes[0]->Openable());
    EXPECT_FALSE(jackpot.Openable());
    // 1.9 s is 57 frames and the next 0.2 s adds 6, so the win has to fall between 1.9 and 2.1 s
    // after the opening.
    Seconds(1.9f);
    EXPECT_EQ(WinCount, 0);
    Seconds(0.2f);
    EXPECT_EQ(WinCount, 1);
    Seconds(3.0f);
    EXPECT_EQ(WinCount, 1) << "a pending win is raised once";
}

TEST_F(LootBoxTest, ADeadlyFinishBoxStillWinsAndAReturnToPlayCancelsThePendingWin) {
    LootBoxPatternScript& row = Make(Row("Finish", LootBoxPatternType::FINISH_LINE, {{1.0f, false, true}, {1.0f}}));
    // No SDK backend or cohort is set by this test yet, so the deadly box makes no offer and the
    // win follows after the usual delay.
    States->ChangeState(GameState::FINISH);
    row.Boxes[0]->PlayOpenable();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Kind, LootBoxType::DEADLY);
    Seconds(2.1f);
    EXPECT_EQ(WinCount, 1);

    // Under "ScrapeAgain" with a video the deadly box offers the retry; taking it (back to PLAY) cancels the win.
    LootBoxPatternScript& again = Make(Row("Finish", LootBoxPatternType::FINISH_LINE, {{1.0f, false, true}}));
    UseSdk("ScrapeAgain", true);
    States->ChangeState(GameState::FINISH);
    again.Boxes[0]->PlayOpenable();
    EXPECT_EQ(States->CurrentState(), GameState::SCRAPE_AGAIN);
    // Leaves the retry at a point where the 2 s delay has not run out. The 3 s that follow would
    // be long enough for the win to show, yet the count stays at the first row's 1.
    Seconds(1.0f);
    States->ChangeState(GameState::PLAY);
    Seconds(3.0f);
    EXPECT_EQ(WinCount, 1);

    // Without a video there is no offer; a locked hit wins after 1 s.
    LootBoxPatternScript& third = Make(Row("Finish", LootBoxPatternType::FINISH_LINE, {{1.0f}}));
    UseSdk("ScrapeAgain", false);
    States->ChangeState(GameState::FINISH);
    // A hit on a locked box also ends the row's play: the box can no longer be animated, and 33
    // frames later the second win of the test has been counted.
    third.Boxes[0]->PlayUnopenable();
    EXPECT_EQ(States->CurrentState(), GameState::FINISH);
    EXPECT_FALSE(third.Boxes[0]->Animable());
    Seconds(1.1f);
    EXPECT_EQ(WinCount, 2);
}

// Plays rows of the course rather than the finish: their boxes are openable in PLAY, and whether a
// neighbour stays open depends on MultiBoxOpenable.
TEST_F(LootBoxTest, ACourseRowLocksAfterTheFirstBoxUnlessEveryBoxMayOpen) {
    LootBoxPatternScript& row = Make(Row("One", LootBoxPatternType::ONE_RAW, {{}, {}, {}}));
    ASSERT_TRUE(row.Boxes[0]->Openable());
    row.Boxes[0]->PlayOpenable();
    EXPECT_FALSE(row.Boxes[1]->Openable());
    EXPECT_FALSE(row.Boxes[1]->Animable());
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Row, LootBoxPatternType::ONE_RAW);
    // Longer than the 2 s after which a finish row would have won.
    Seconds(3.0f);
    EXPECT_EQ(WinCount, 0) << "a course row never wins";
    // Unlocking reaches the box that was already opened as well.
    row.UnLockAllBoxes();
    EXPECT_TRUE(row.Boxes[0]->Openable());

    LootBoxPatternScript& multi = Make(Row("One", LootBoxPatternType::ONE_RAW, {{}, {}}));
    // Set after the row has started and still obeyed, so the flag is read when a box opens and not
    // fixed at Start.
    multi.MultiBoxOpenable = true;
    multi.Boxes[0]->PlayOpenable();
    ASSERT_TRUE(multi.Boxes[1]->Openable());
    multi.Boxes[1]->PlayOpenable();
    // One opening from the first row and two from this one.
    EXPECT_EQ(Reports.size(), 3u);
    EXPECT_FALSE(multi.Boxes[0]->Openable()) << "an opened box stays open";

    // Under "RemoveFrustrationFeatures" every course row lets all its boxes open.
    OstrelVeyra::SetCohortOverride("RemoveFrustrationFeatures");
    EXPECT_TRUE(Make(Row("Three", LootBoxPatternType::THREE_RAW, {{}})).MultiBoxOpenable);
    // The cohort's rule stops at course rows; a finish row still locks after one box.
    EXPECT_FALSE(Make(Row("Finish", LootBoxPatternType::FINISH_LINE, {{}})).MultiBoxOpenable);
}

TEST_F(LootBoxTest, TheCreatorPicksByNameAndRefusesWhatItCannotFind) {
    engine::Object& object = World.CreateObject("Creator");
    auto& creator = object.AddComponent<LootBoxCreatorScript>();
    EXPECT_EQ(creator.CreatePattern(LootBoxPatternType::ONE_RAW, {}), nullptr) << "an empty list makes no row";
    creator.PatternsFinishLineRef = {Row("Small", LootBoxPatternType::FINISH_LINE, {{}}),
                                     Row("Wide", LootBoxPatternType::FINISH_LINE, {{}, {}})};
    // The name selects among the templates listed for the kind. The row made hangs below the
    // creator and becomes its current pattern.
    LootBoxPatternScript* wide = creator.CreatePattern(LootBoxPatternType::FINISH_LINE, "Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetObject().Name(), "Wide");
    EXPECT_EQ(creator.CurrentPattern.Get(), wide);
    EXPECT_EQ(wide->GetTransform().Parent(), &object.GetTransform());
    engine::LogCapture log;
    EXPECT_EQ(creator.CreatePattern(LootBoxPatternType::FINISH_LINE, "Narrow"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find Pattern with name : Narrow"));
    // A failed lookup leaves the current row as it was, so callers can go on using it after the
    // error.
    EXPECT_EQ(creator.CurrentPattern.Get(), wide);
}

// A pooled finish line keeps one row of each finish template from when the pool made it: showing another row,
// or the first again as the line is reused, makes and destroys nothing.
TEST_F(LootBoxTest, APooledFinishLineShowsItsKeptRowsWithoutMakingAny) {
    const auto small = Row("Small", LootBoxPatternType::FINISH_LINE, {{}});
    const auto wide = Row("Wide", LootBoxPatternType::FINISH_LINE, {{}, {}});
    engine::Object& line = World.CreateObject("FinishLine");
    // The line is put together while inactive, so nothing on it wakes before the creator has its
    // templates and the finish script its creator.
    line.SetActive(false);
    engine::Object& holder = World.CreateObject("Creator", &line.GetTransform());
    auto& creator = holder.AddComponent<LootBoxCreatorScript>();
    // Keeps the creator from making a row by itself, since the finish line script chooses the
    // first one.
    creator.CreateOnAwake = false;
    creator.PatternsFinishLineRef = {small, wide};
    auto& finish = line.AddComponent<FinishLineScript>();
    finish.LootBoxCreator = &creator;
    line.SetActive(true);  // chooses the first row (no level manager: level 1)
    // Makes the rows the line is not showing yet: with Small on show, Wide is added as the
    // holder's second child.
    finish.ReserveForReuse();
    Step();
    ASSERT_EQ(holder.GetTransform().ChildCount(), 2u) << "the spare row is made with the line";
    LootBoxPatternScript* first = creator.CurrentPattern.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObject().Name(), "Small");

    // The first round must be free of allocations too, so a row may not be made or completed
    // lazily when it is first shown.
    for (int round = 0; round < 3; ++round) {
        // Counts from here on. The count is read in the round's first expectation, so the work of
        // the later checks stays out of it.
        const engine::diagnostics::AllocationScope allocations;
        LootBoxPatternScript* shown = creator.ShowRow(wide);
        Step();
        // Puts the line back to its first row by switching which kept row is active, so both
        // remain children of the holder.
        finish.ResetForReuse();
        Step();
        EXPECT_EQ(allocations.Count(), 0u) << "round " << round;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetObject().Name(), "Wide");
        EXPECT_EQ(creator.CurrentPattern.Get(), first) << "the reused line is back on its first row";
        EXPECT_TRUE(first->GetObject().ActiveSelf());
        EXPECT_FALSE(shown->GetObject().ActiveSelf());
        EXPECT_EQ(holder.GetTransform().ChildCount(), 2u);
    }
}

TEST_F(LootBoxTest, TenBulbsFilledToAThirdLightTheFirstTwoPairs) {
    auto on = std::make_shared<engine::Material>();
    auto off = std::make_shared<engine::Material>();
    // The bulbs are made before the script is added and the materials are set before the step, so
    // the script starts with everything it needs.
    auto bulbRow = [&](int count) -> BulbLightScript& {
        engine::Object& root = World.CreateObject("Bulbs");
        for (int i = 0; i < count; ++i)
            World.CreateObject("Bulb", &root.GetTransform()).AddComponent<engine::MeshRenderer>();
        auto& bulbs = root.AddComponent<BulbLightScript>();
        bulbs.MaterialLightON = on;
        bulbs.MaterialLightOFF = off;
        Step();
        return bulbs;
    };
    // One character for each bulb in the script's own order, 1 for lit, so a whole row can be
    // compared at once.
    auto lit = [](const BulbLightScript& bulbs) {
        std::string pattern;
        for (const auto* bulb : bulbs.AllBulbRenderer) pattern += bulbs.IsBulbON(*bulb) ? '1' : '0';
        return pattern;
    };

    BulbLightScript& bulbs = bulbRow(10);
    EXPECT_EQ(bulbs.CurrentBulbState, BulbLightScript::BulbLightState::WAVE);
    bulbs.ChangeState(BulbLightScript::BulbLightState::FILLING);
    // 0.34 of 10 bulbs gives 3 filled. Bulbs light in pairs, so the third brings the fourth with
    // it and four are lit.
    bulbs.SetFillingRate(0.34f);
    // A step of no time is enough to apply the filling rate.
    bulbs.Step(0.0f);
    EXPECT_EQ(lit(bulbs), "1111000000");
    EXPECT_EQ(bulbs.CountBulbFilled, 3);

    // The wave: the dark run first, then two lit steps, five dark, travelling one pair per step.
    BulbLightScript& wave = bulbRow(10);
    std::vector<std::string> steps;
    for (int i = 0; i < 9; ++i) {
        // Slightly over a tenth of a second moves the wave by one step each call.
        wave.Step(0.101f);
        steps.push_back(lit(wave));
    }
    EXPECT_EQ(steps[5], "0000000000");
    // The wave enters with one pair, is two pairs wide a step later, then leaves the first pair
    // dark as it moves to the third.
    EXPECT_EQ(steps[6], "1100000000");
    EXPECT_EQ(steps[7], "1111000000");
    EXPECT_EQ(steps[8], "0011110000");

    // An odd bulb is left alone.
    BulbLightScript& odd = bulbRow(5);
    odd.ChangeState(BulbLightScript::BulbLightState::FILLING);
    odd.SetFillingRate(1.0f);
    odd.Step(0.0f);
    EXPECT_EQ(lit(odd), "11110");
}

TEST_F(LootBoxTest, TheCurveOpensTheBoxAtTheHeightTheShavingPeakedAt) {
    // Builds a curve whose foot stands at 0 and whose top stands at `height`, with five boxes of
    // depth 2 and the jackpot third. The row is created and the creator assigned before the step,
    // so the curve script finds both when it starts.
    auto curveAt = [&](float height) -> CurveFinishLineFX& {
        engine::Object& root = World.CreateObject("Curve");
        World.CreateObject("Foot", &root.GetTransform());
        engine::Object& creatorObject = World.CreateObject("Creator", &root.GetTransform());
        World.CreateObject("Top", &root.GetTransform()).GetTransform().SetLocalPosition({0.0f, height, 0.0f});
        auto& creator = creatorObject.AddComponent<LootBoxCreatorScript>();
        creator.CreateOnAwake = false;
        creator.PatternsFinishLineRef = {
            Row("Finish", LootBoxPatternType::FINISH_LINE, {{2.0f}, {2.0f}, {2.0f, true}, {2.0f}, {2.0f}})};
        creator.CreatePattern(LootBoxPatternType::FINISH_LINE, {});
        auto& curve = root.AddComponent<CurveFinishLineFX>();
        curve.LootBoxesCreator = &creator;
        Step();
        return curve;
    };
    CurveFinishLineFX& curve = curveAt(10.0f);
    EXPECT_FLOAT_EQ(curve.MaxHeight, 10.0f);

    // The shaving is made in FINISH, and the assert confirms that it counts as a finish line
    // spiral before the curve is asked to watch it.
    States->ChangeState(GameState::FINISH);
    engine::Object& shaving = World.CreateObject("Shaving");
    shaving.AddComponent<engine::RigidBody>().IsKinematic = false;
    shaving.AddComponent<SpiralScrit>();
    ASSERT_TRUE(SpiralScrit::LastSpiralCreated()->IsFinishLineSpiral());
    // The shaving climbs to 6 and the drop to 5 shows that it has peaked. The rate is then 6 / 10
    // = 0.6, which on a row 10 long is 6: the far edge of the third box, which covers 4 to 6.
    for (const float y : {0.0f, 2.0f, 4.0f, 6.0f, 5.0f}) {
        shaving.GetTransform().SetPosition({0.0f, y, 0.0f});
        curve.Watch();
    }
    EXPECT_TRUE(curve.Stop);
    EXPECT_FLOAT_EQ(curve.Rate, 0.6f);
    ASSERT_EQ(Reports.size(), 1u) << "the box at 6 of 10, the third";
    EXPECT_EQ(Reports[0].Kind, LootBoxType::JACKPOT);

    // A shaving that never rises above the foot opens nothing; a flat curve opens nothing and says so.
    CurveFinishLineFX& low = curveAt(10.0f);
    // The drop from -1 to -2 is a fall like the one above, but the peak lies below the foot, so it
    // does not count.
    shaving.GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
    low.Watch();
    shaving.GetTransform().SetPosition({0.0f, -2.0f, 0.0f});
    low.Watch();
    EXPECT_FALSE(low.Stop);
    // Capturing starts before the curve is built, so the error is caught whether it is logged at
    // start or while watching.
    engine::LogCapture log;
    CurveFinishLineFX& flat = curveAt(0.0f);
    for (const float y : {2.0f, 1.0f}) {
        shaving.GetTransform().SetPosition({0.0f, y, 0.0f});
        flat.Watch();
    }
    EXPECT_FALSE(flat.Stop);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MaxHeight reads 0"));
    // Still the single report from the first curve.
    EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(LootBoxTest, APassiveBoxRunsItsDesignerEventsAndADeadlyOneDoesNotWin) {
    // The gift names its effects as data: each entry gives an object, a component on it and the
    // method to call. The bulbs are part of the same template, so the references resolve within
    // the row.
    auto row = Template::Parse(nlohmann::json::parse(R"({
        "name": "Passive",
        "components": [{"type": "LootBoxPatternScript", "PatternType": 2}],
        "children": [
            {"name": "Gift", "components": [{"type": "PassiveBoxScript", "BoxDepth": 2,
                "ActionOpenable": [{"ref": "Bulbs", "component": "BulbLightScript", "call": "TurnAllBulbON"}],
                "ActionUnopenable": [{"ref": "Bulbs", "component": "BulbLightScript", "call": "TurnAllBulbOFF"}]}]},
            {"name": "Skull", "components": [{"type": "PassiveBoxScript", "IsDeadly": true}]},
            {"name": "Bulbs", "children": [{"name": "B0", "components": [{"type": "MeshRenderer"}]}],
             "components": [{"type": "BulbLightScript", "MaterialLightON": null}]}
        ]})"),
                               "Templates/Test/Passive.json");
    ASSERT_NE(row, nullptr);
    LootBoxPatternScript& passive = Make(row);
    ASSERT_EQ(passive.Boxes.size(), 2u);
    // The gift's depth of 2 sets where the skull begins.
    EXPECT_FLOAT_EQ(passive.Boxes[1]->BoxTransform().LocalPosition().z, 2.0f);
    auto* bulbs = passive.GetObject().GetComponentInChildren<BulbLightScript>();
    auto on = std::make_shared<engine::Material>();
    // The template leaves the lit material null, so the test supplies one before an event turns
    // the bulb on. Starting from ALL_OFF makes the change visible.
    bulbs->MaterialLightON = on;
    bulbs->ChangeState(BulbLightScript::BulbLightState::ALL_OFF);

    States->ChangeState(GameState::FINISH);
    passive.Boxes[0]->PlayOpenable();
    EXPECT_TRUE(bulbs->IsBulbON(*bulbs->AllBulbRenderer[0]));
    EXPECT_TRUE(Reports.empty()) << "a passive box pays nothing itself";
    Seconds(2.1f);
    EXPECT_EQ(WinCount, 1);

    // Opening the gift has locked the row, so the skull is made animable by hand before it is
    // played.
    passive.Boxes[1]->SetAnimable(true);
    passive.Boxes[1]->PlayOpenable();
    Seconds(3.0f);
    EXPECT_EQ(WinCount, 1) << "a deadly passive box does not win";
    // Runs the gift's other event list, which turns the bulb off again.
    passive.Boxes[0]->PlayUnopenable();
    EXPECT_FALSE(bulbs->IsBulbON(*bulbs->AllBulbRenderer[0]));

    engine::LogCapture log;
    passive.Boxes[0]->SetInvisible();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't Set PassiveBox invisible/visible for now"));
}

// The shipped rows, found by name through the creators of the shipped elements: each is of its list's kind
// and has boxes; level 1's finish row pays coins in every box but none is a loss.
TEST_F(LootBoxTest, TheShippedCreatorsFindEachOfTheirRowsByName) {
    // The shipped elements use physics and UI components that this fixture does not register by
    // itself.
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    // The fixture has its temporary content open; it is closed so that the shipped templates can
    // be loaded instead.
    engine::Resources::Close();
    ASSERT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));
    for (const char* element : {"Templates/Course/LootBox", "Templates/Course/CurveFinishLine"}) {
        SCOPED_TRACE(element);
        auto templ = engine::Resources::Load<Template>(element);
        ASSERT_NE(templ, nullptr);
        engine::Object* made = engine::Instantiate(templ);
        ASSERT_NE(made, nullptr);
        auto* creator = made->GetComponentInChildren<LootBoxCreatorScript>(true);
        ASSERT_NE(creator, nullptr);
        for (LootBoxPatternType kind : {LootBoxPatternType::ONE_RAW, LootBoxPatternType::THREE_RAW,
                                        LootBoxPatternType::FINISH_LINE, LootBoxPatternType::ONE_RAW_LARGE})
            for (const auto& row : creator->TemplatesFor(kind)) {
                LootBoxPatternScript* created = creator->CreatePattern(kind, row->Name());
                ASSERT_NE(created, nullptr) << row->Name();
                EXPECT_EQ(created->PatternType, kind) << row->Name();
                EXPECT_FALSE(created->Boxes.empty()) << row->Name();
            }
        ASSERT_FALSE(creator->PatternsFinishLineRef.empty());
        // This overload takes the template itself, so no name lookup is involved. The boxes are
        // read without a step in between, so the row must have collected them by the time it is
        // returned.
        LootBoxPatternScript* first = creator->CreatePattern(creator->PatternsFinishLineRef.front());
        ASSERT_NE(first, nullptr);
        for (IBox* box : first->Boxes) {
            auto* loot = dynamic_cast<LootBoxScript*>(box);
            ASSERT_NE(loot, nullptr);
            EXPECT_GT(loot->CoinsInside, 0);
            EXPECT_FALSE(loot->IsDeadly);
        }
        World.Destroy(made);
        Step();
    }
}
