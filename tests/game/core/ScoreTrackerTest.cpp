// The score, the points and floating texts of broken obstacles, the run statistics and the missions they feed,
// and the in-world multiplier. Obstacles are stand-ins known by the names content gives walls and saws.

#include "tests/game/core/FlowFixture.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/WorldText.h"
#include "game/carving/Breaker.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/CoreComponents.h"
#include "game/core/Score/Constant.h"
#include "game/core/Score/ITextDisplayable.h"
#include "game/core/Score/MultiplicatorScript.h"
#include "game/core/Score/TextDisplayManager.h"
#include "game/core/Score/TrackerManager.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "tests/game/core/MissionsSupport.h"

#include <string>
#include <vector>

namespace game_testing {
namespace {

using engine::Vector3;
using OstrelPackages::Tool::MissionManager;
using OstrelPackages::Tool::PoolManager;

// A broken thing of no particular kind, showing its texts at a marker when it has one.
class SignStandIn : public engine::Component, public ITextDisplayable {
public:
    // Empty until a test fills it, so a break raised before that gives the tracker no marker and
    // the text goes to the object's own position.
    engine::Handle<TextPlaceHolder> Marker;
    TextPlaceHolder* GetTextPlaceHolder() const override { return Marker.Get(); }
};
class WallStandIn : public engine::Component {};
class SawStandIn : public engine::Component {};

// Other stands for a broken thing that is neither wall nor saw: it scores and counts for the
// breaker but must leave both kind counts at 0.
enum class Kind { Wall, Saw, Other };
enum class By { Chisel, InvincibleChisel, Spiral };

class ScoreTrackerTest : public FlowFixture {
protected:
    // Nothing here plays the game: the managers are made, initialised and stepped once, and the
    // tests then raise the static events themselves. The mission settings are set before the
    // tracker exists, so a break already has missions to count toward.
    ScoreTrackerTest() {
        engine::RegisterUiComponents();
        RegisterGameCoreComponents();
        Missions = &Make<MissionManager>("MissionManager");
        Missions->missionSettings = game_testing::EveryTrackerIdMissions();
        Tracker = &Make<TrackerManager>("TrackerManager");
        Tracker->Init();
        Make<PoolManager>("PoolManager");
        Texts = &Make<TextDisplayManager>("TextDisplayManager");
        // Each floating text is a copy of this template. Shown() finds the copies by FloatingText
        // and then reads the WorldText on the same object, so both components must stay together.
        Texts->TextObjectRef = engine::Template::Parse(
            {{"name", "ScoreText"}, {"components", {{{"type", "WorldText"}}, {{"type", "FloatingText"}}}}},
            "Templates/Test/ScoreText.json");
        Step();
    }

    // A broken component content knows as `typeName`: the game's own when it is registered, else a stand-in.
    template <class StandIn>
    engine::Component& Broken(const std::string& typeName, const Vector3& position = Vector3(0.0f)) {
        engine::Object& object = World.CreateObject(typeName);
        object.GetTransform().SetPosition(position);
        if (!engine::ComponentRegistry::Find(typeName)) engine::ComponentRegistry::Register<StandIn>(typeName);
        return object.AddComponent(engine::ComponentRegistry::Find(typeName)->Create());
    }
    // Walls and saws go through the registry. The target is made directly and without the
    // position, so a test that needs one moves it afterwards.
    engine::Component& Broken(Kind kind, const Vector3& position = Vector3(0.0f)) {
        switch (kind) {
            case Kind::Wall: return Broken<WallStandIn>("WallScript", position);
            case Kind::Saw: return Broken<SawStandIn>("SawScript", position);
            case Kind::Other: break;
        }
        return Make<SignStandIn>("Target");
    }

    // The invincibility lasts 5 seconds from this call, so the break must be raised before that
    // much time is stepped. The scoring test raises it without stepping at all.
    Breaker& MakeBreaker(By by) {
        if (by == By::Spiral) return Make<SpiralScrit>("Spiral");
        ChiselScript& chisel = Make<ChiselScript>("Chisel");
        if (by == By::InvincibleChisel) chisel.StartInvincibility(5.0f);
        return chisel;
    }

    // The floating texts on show, by their text.
    std::vector<std::string> Shown() const {
        // Texts that have finished stay in the world for reuse, so finding a FloatingText is not
        // enough: it must be both active and playing to count as on show.
        std::vector<std::string> shown;
        std::vector<FloatingText*> all;
        World.FindObjectsOfType<FloatingText>(all);
        for (FloatingText* text : all)
            if (text->GetObject().ActiveInHierarchy() && text->IsPlaying())
                shown.push_back(text->GetComponent<engine::WorldText>()->Text());
        return shown;
    }

    int Mission(std::string_view id) const { return Missions->DelayedValue(id); }

    MissionManager* Missions = nullptr;
    TrackerManager* Tracker = nullptr;
    TextDisplayManager* Texts = nullptr;
};

// Every write reports the stored value once, even when it equals the old one (100 over 100). A
// gain is reported only when the stored value rises: 100 to 350 adds 250, while 500 to 200 adds
// nothing. Writing -5 over 0 stores and reports 0.
TEST_F(ScoreTrackerTest, WritingTheScoreReportsOnlyGainsAndNeverStoresBelowZero) {
    struct Case {
        int Start, Write, Stored, Added;
    } const cases[] = {{500, 200, 200, 0}, {0, -5, 0, 0}, {100, 100, 100, 0}, {100, 350, 350, 250}};
    for (const Case& c : cases) {
        Score->SetCurrentScore(c.Start);
        std::vector<int> changed, added;
        // Connected after the starting score is written, so the lists hold what the second write
        // alone reports.
        engine::Connection a = ScoreManager::OnScoreChanged.Connect([&](int v) { changed.push_back(v); });
        engine::Connection b = ScoreManager::OnScoreAdded.Connect([&](int v) { added.push_back(v); });
        Score->SetCurrentScore(c.Write);
        EXPECT_EQ(Score->CurrentScore(), c.Stored) << c.Start << " -> " << c.Write;
        EXPECT_EQ(changed, std::vector<int>{c.Stored});
        EXPECT_EQ(added, c.Added ? std::vector<int>{c.Added} : std::vector<int>{});
    }
}

// A break is worth 100 points times the level, so a saw on level 3 gives 300. With an invincible
// chisel it gives 0 points and no text, yet the break still counts for the chisel and for the
// wall.
TEST_F(ScoreTrackerTest, EachBreakScoresByLevelAndCountsByBreakerAndKind) {
    struct Case {
        const char* Name;
        By Breaker;
        Kind Broken;
        int Level;
        int Points;
        int ByChisel, BySpiral, Walls, Saws;
    } const cases[] = {
        {"invincible chisel, wall", By::InvincibleChisel, Kind::Wall, 1, 0, 1, 0, 1, 0},
        {"chisel, saw on level 3", By::Chisel, Kind::Saw, 3, 300, 1, 0, 0, 1},
        {"shaving, wall on level 2", By::Spiral, Kind::Wall, 2, 200, 0, 1, 1, 0},
        {"chisel, target", By::Chisel, Kind::Other, 1, 100, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Entering IDLE empties the run data. Going through PLAY first makes it a real change of
        // state for each row, so no count carries over from the row before.
        States->ChangeState(GameState::PLAY);
        States->ChangeState(GameState::IDLE);
        // Mission values and the score are kept apart from the run data, so they are cleared on
        // their own. The level has to be set before the break, because the points are worked out
        // from it.
        Missions->ResetDelayedValues();
        Score->SetCurrentScore(0);
        Levels->SetCurrentLevelIndex(c.Level);
        Breaker& breaker = MakeBreaker(c.Breaker);
        engine::Component& broken = Broken(c.Broken);

        // The listeners do all their work inside this call, so the checks below need no frame in
        // between.
        Breaker::OnBreak.Raise(breaker, broken);

        EXPECT_EQ(Score->CurrentScore(), c.Points);
        const RunData& run = Tracker->CurrentRunData;
        EXPECT_EQ(run.Score, c.Points);
        EXPECT_EQ(Mission(Constant::MISSION::c_SCORE_POINT), c.Points);
        EXPECT_EQ(run.NbDestroyedWithChisel, c.ByChisel);
        EXPECT_EQ(run.NbDestroyedWithSpiral, c.BySpiral);
        EXPECT_EQ(run.NbWallDestroyed, c.Walls);
        EXPECT_EQ(Mission(Constant::MISSION::c_BREAK_WALL), c.Walls);
        EXPECT_EQ(run.NbSawDestroyed, c.Saws);
        EXPECT_EQ(Mission(Constant::MISSION::c_BREAK_SAW), c.Saws);
        EXPECT_EQ(Shown(), c.Points ? std::vector<std::string>{std::to_string(c.Points)} : std::vector<std::string>{});

        // The text does not depend on what was broken: it plays to its end with both objects
        // destroyed. Waiting for that also leaves the next row with no text of this one.
        World.Destroy(&breaker.GetObject());
        World.Destroy(&broken.GetObject());
        Step(60);  // the text has risen, faded and gone back
        EXPECT_TRUE(Shown().empty());
    }
}

// The same sign is broken twice, first without a marker and then with one 4 units above it. The
// texts must stand at (1, 0, 40) and (1, 4, 40). No frame is stepped before they are read, so
// neither has started to rise.
TEST_F(ScoreTrackerTest, TheTextShowsAtTheObjectsMarkerWhenItHasOne) {
    Breaker& chisel = MakeBreaker(By::Chisel);
    // The cast holds because Kind::Other is the one kind made as a SignStandIn.
    auto& sign = static_cast<SignStandIn&>(Broken(Kind::Other));
    sign.GetTransform().SetPosition(Vector3(1.0f, 0.0f, 40.0f));
    Breaker::OnBreak.Raise(chisel, sign);
    engine::Object& marker = World.CreateObject("TextDisplayer");
    marker.GetTransform().SetParent(&sign.GetTransform(), false);
    marker.GetTransform().SetLocalPosition(Vector3(0.0f, 4.0f, 0.0f));
    sign.Marker = &marker.AddComponent<TextPlaceHolder>();
    Breaker::OnBreak.Raise(chisel, sign);

    std::vector<FloatingText*> texts;
    World.FindObjectsOfType<FloatingText>(texts);
    std::vector<Vector3> where;
    for (FloatingText* text : texts)
        if (text->IsPlaying()) where.push_back(text->GetTransform().Position());
    // Two texts play at once: the second break takes another text and does not move the first. The
    // positions are counted, not compared in order, as nothing here fixes the order of the search.
    ASSERT_EQ(where.size(), 2u);
    EXPECT_EQ(std::count(where.begin(), where.end(), Vector3(1.0f, 0.0f, 40.0f)), 1);
    EXPECT_EQ(std::count(where.begin(), where.end(), Vector3(1.0f, 4.0f, 40.0f)), 1);
}

// The mission values and the run data are filled by the same calls but follow different rules, so
// each step checks both.
TEST_F(ScoreTrackerTest, LootBoxesCoinsAndRollsFillTheRunUntilTheNextIdle) {
    // A jackpot at the finish line counts twice for missions, as a loot box and as a jackpot, and
    // its 50 goes to the end coins.
    Tracker->OnLootBoxOpened(LootBoxType::JACKPOT, LootBoxPatternType::FINISH_LINE, 50);
    EXPECT_EQ(Mission(Constant::MISSION::c_HIT_LootBox), 1);
    EXPECT_EQ(Mission(Constant::MISSION::c_HIT_JACKPOT), 1);
    EXPECT_EQ(Tracker->CurrentRunData.EndCoinsCollected, 50);
    // A box on the course pays into the money, not into the finish's coins.
    Tracker->OnLootBoxOpened(LootBoxType::STANDARD, LootBoxPatternType::THREE_RAW, 10);
    EXPECT_EQ(Mission(Constant::MISSION::c_HIT_LootBox), 2);
    EXPECT_EQ(Mission(Constant::MISSION::c_HIT_JACKPOT), 1);
    EXPECT_EQ(Tracker->CurrentRunData.EndCoinsCollected, 50);

    // One mission step per gain, whatever its size.
    GameScript::OnCreditsAdded.Raise(30);
    // The run adds up the amounts, 30 + 5 = 35, while the mission has counted two gains.
    GameScript::OnCreditsAdded.Raise(5);
    EXPECT_EQ(Mission(Constant::MISSION::c_COLLECT_COINS), 2);
    EXPECT_EQ(Tracker->CurrentRunData.NbCoinsCollected, 35);

    Tracker->SetLargestRoll(12);
    // A roll smaller than the best so far is ignored, so 12 stays.
    Tracker->SetLargestRoll(7);
    EXPECT_EQ(Tracker->CurrentRunData.LargestRoll, 12);

    States->ChangeState(GameState::IDLE);
    EXPECT_EQ(Tracker->CurrentRunData.EndCoinsCollected, 0);
    EXPECT_EQ(Tracker->CurrentRunData.NbCoinsCollected, 0);
    EXPECT_EQ(Tracker->CurrentRunData.LargestRoll, 0);
}

TEST_F(ScoreTrackerTest, TheRunsEndLogsItsStatisticsOnceForAWinAndOnceForALoss) {
    // The loss below goes through GameScript::Instance(), so a game has to exist before the loop.
    MakeGame();
    Step();
    RunData& run = Tracker->CurrentRunData;
    // All six values differ, so two fields swapped in the text would show.
    run.NbDestroyedWithChisel = 2;
    run.NbDestroyedWithSpiral = 3;
    run.NbCoinsCollected = 40;
    run.NbWallDestroyed = 4;
    run.NbSawDestroyed = 1;
    run.Score = 700;
    const std::string text =
        "Destroy chisel 2\nDestroy Spiral 3\nCoins collected 40\nWall destroy 4\nSaw destroy 1\nScore 700\n";
    EXPECT_EQ(run.ToString(), text);

    // Both ends expect the same text, which works because PLAY, WIN and LOSE leave the run data
    // alone. An IDLE in between would empty it.
    for (GameState end : {GameState::WIN, GameState::LOSE}) {
        Sdk->RewardedVideoAvailable = false;
        States->ChangeState(GameState::PLAY);
        // Opened after PLAY has begun, so only what the end of the run logs is counted. The
        // capture level must let Info through, since the statistics are logged there.
        engine::LogCapture log(engine::LogLevel::Info);
        States->ChangeState(end);
        // The defeat screens book the loss again; it is logged once.
        if (end == GameState::LOSE) GameScript::Instance()->RealGameOver();
        int logged = 0;
        for (const engine::LogRecord& record : log.Records())
            logged += record.Level == engine::LogLevel::Info && record.Text.find(text) != std::string::npos;
        EXPECT_EQ(logged, 1) << static_cast<int>(end);
    }
}

class MultiplicatorTest : public ScoreTrackerTest {
protected:
    MultiplicatorTest() {
        // The label is assigned before EndBuild, so the multiplier has its text by the time the
        // build is complete.
        World.BeginBuild();
        engine::Object& display = World.CreateObject("Multiplicator");
        engine::Object& text = World.CreateObject("Text");
        text.GetTransform().SetParent(&display.GetTransform(), false);
        Label = &text.AddComponent<engine::WorldText>();
        Multiplier = &display.AddComponent<MultiplicatorScript>();
        Multiplier->MultiplicatorText = Label;
        World.EndBuild();
    }
    float TextScale() const { return Label->GetTransform().LocalScale().x; }

    engine::WorldText* Label = nullptr;
    MultiplicatorScript* Multiplier = nullptr;
};

TEST_F(MultiplicatorTest, GrowingBumpsAndShowsTheValueAndResettingHidesIt) {
    EXPECT_EQ(MultiplicatorScript::Instance(), Multiplier);
    // The multiplier is hidden by scaling its text to zero, not by deactivating it, so the tests
    // read visibility from the scale.
    EXPECT_FLOAT_EQ(TextScale(), 0.0f);

    Multiplier->AddToMultiplicator(5);  // one step, whatever the value asked
    EXPECT_EQ(Multiplier->GetMultiplicator(), 2);
    EXPECT_EQ(Label->Text(), "X2");
    // The overshoot lasts only part of the bump, so the largest scale is sampled on each frame of
    // one second. The final scale alone would not show it.
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step(1, 1.0f / 30.0f);
        peak = std::max(peak, TextScale());
    }
    EXPECT_GT(peak, 1.5f);  // the bump overshoots
    EXPECT_NEAR(TextScale(), 1.0f, 1e-3f);
    EXPECT_NEAR(Label->GetTransform().LocalEulerAngles().z, 0.0f, 1e-2f);

    // Unlike AddToMultiplicator, this takes the value as given.
    Multiplier->SetMultiplicator(5);
    EXPECT_EQ(Label->Text(), "X5");
    // Reset in the middle of a bump: its pending settle must not bring the text back.
    Step(2, 1.0f / 30.0f);
    Multiplier->ResetMultiplicator();
    EXPECT_EQ(Multiplier->GetMultiplicator(), 1);
    // One second, in which the bump above had fully settled at 1, so a settle still pending after
    // the reset would have shown by now.
    Step(30, 1.0f / 30.0f);
    EXPECT_NEAR(TextScale(), 0.0f, 1e-3f);
    EXPECT_EQ(MultiplicatorScript::Current(), 1);
}

// Breaks with their floating texts and the multiplier's bumps, at 30 frames a second, once the pools are made.
TEST_F(MultiplicatorTest, BreaksAndBumpsAllocateNothingInSteadyPlay) {
    Breaker& chisel = MakeBreaker(By::Chisel);
    engine::Component& wall = Broken(Kind::Wall);
    int frame = 0;
    // In 300 frames this gives 60 breaks, 42 bumps and 7 resets. The same wall can be broken again
    // and again because only the event is raised.
    auto frameOfPlay = [&] {
        if (++frame % 5 == 0) Breaker::OnBreak.Raise(chisel, wall);
        if (frame % 7 == 0) Multiplier->AddToMultiplicator(1);
        if (frame % 40 == 0) Multiplier->ResetMultiplicator();
        Step(1, 1.0f / 30.0f);
    };
    // The pattern of breaks, bumps and resets repeats after 280 frames, so this warm-up has met
    // every coincidence of the three before counting starts.
    for (int i = 0; i < 300; ++i) frameOfPlay();

    const engine::diagnostics::AllocationScope allocations;
    for (int i = 0; i < 300; ++i) frameOfPlay();
    EXPECT_EQ(allocations.Count(), 0u);
    // Shows that the measured frames did real work: 600 frames with a break every fifth make 120
    // walls.
    EXPECT_GT(Tracker->CurrentRunData.NbWallDestroyed, 100);
}

}  // namespace
}  // namespace game_testing
