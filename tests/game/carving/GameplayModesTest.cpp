// The gameplay modes: switching from the chisel's element and section events, the start and stop steps of each
// mode and their order, the fever's extra stretch, and the boxing glove's invincibility.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/carving/BoxingGlove.h"
#include "game/core/Levels/LevelRecords.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <cmath>
#include <limits>

namespace {

using namespace chisel_testing;

// A turning log as the gameplay sees it: its type, groove width, spin and start offset.
class TestLog : public Section {
public:
    TestLog() { TypeOfSection = SectionType::TURNING_LOG; }
    // Degrees a second, and may be negative: 1440 is four turns a second.
    float RotationSpeed = 1440.0f;
    float StartOffset = 2.0f;
    float GetRotationSpeed() const override { return RotationSpeed; }
    float GetStartOffset() const override { return StartOffset; }
};

class GameplayModesTest : public ChiselTest {
protected:
    // The cohort override is static and would leak into later tests. Clearing it here also covers
    // a test that stops at a failed assertion.
    ~GameplayModesTest() override { OstrelVeyra::SetCohortOverride({}); }

    // Lays an element whose kinds are given as the integer values of PathElementType.
    PathElementScript* LayKinds(std::vector<int> kinds) { return Lay(Element("Kinds", {}, std::move(kinds))); }
};

// Raises the chisel's events by hand instead of driving it over a course, so each row controls
// exactly which element and section the gameplay hears of.
TEST_F(GameplayModesTest, TheChiselsEventsSwitchTheModesAsTheTableSays) {
    MakeChisel(1.0f);
    PathElementScript* plain = LayKinds({});
    PathElementScript* flying = LayKinds({static_cast<int>(PathElementType::FLYING)});
    PathElementScript* logElement = LayKinds({static_cast<int>(PathElementType::TURNING_LOG)});
    PathElementScript* noList = LayKinds({});
    // Emptied after laying, so this element differs from the plain one only in having no kinds at
    // all.
    noList->ElementTypes.clear();
    TestLog& log = World.CreateObject("Log").AddComponent<TestLog>();
    Section& straight = World.CreateObject("Straight").AddComponent<Section>();

    struct Case {
        const char* Name;
        GameplayType From;
        PathElementScript* Element;
        Section* Wood;  // raised after the element when RaiseSection
        // Kept apart from Wood because a null section is an event of its own: leaving the wood on
        // a log element must end the log mode.
        bool RaiseSection;
        GameplayType Expected;
    };
    // The rows pin three rules: flying follows the element alone, the log mode needs both a log
    // section and a log element, and the fever and the glove are not interrupted by either event.
    const Case cases[] = {
        {"flying element", GameplayType::DEFAULT, flying, nullptr, false, GameplayType::FLYING},
        {"plain element after flying", GameplayType::FLYING, plain, nullptr, false, GameplayType::DEFAULT},
        {"no element", GameplayType::FLYING, nullptr, nullptr, false, GameplayType::DEFAULT},
        {"flying element in the fever", GameplayType::FEVER, flying, nullptr, false, GameplayType::FEVER},
        {"flying element under the glove", GameplayType::BOXING_GLOVE, flying, nullptr, false, GameplayType::BOXING_GLOVE},
        {"log section on a log element", GameplayType::DEFAULT, logElement, &log, true, GameplayType::TURNING_LOG},
        {"straight section on a log element", GameplayType::TURNING_LOG, logElement, &straight, true, GameplayType::DEFAULT},
        {"no section on a log element", GameplayType::TURNING_LOG, logElement, nullptr, true, GameplayType::DEFAULT},
        {"log section on a plain element", GameplayType::DEFAULT, plain, &log, true, GameplayType::DEFAULT},
        {"log section without an element", GameplayType::DEFAULT, nullptr, &log, true, GameplayType::DEFAULT},
        {"log section on an element with no kinds", GameplayType::DEFAULT, noList, &log, true, GameplayType::DEFAULT},
        {"log section in the fever", GameplayType::FEVER, logElement, &log, true, GameplayType::FEVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Passing through DEFAULT forces a real start of the row's mode, since a change to the
        // mode already running does nothing.
        Gameplay->ChangeGameplay(GameplayType::DEFAULT);
        Gameplay->ChangeGameplay(c.From);
        Chisel->OnPathElementChanged.Raise(c.Element, nullptr);
        if (c.RaiseSection) Chisel->OnSectionChanged.Raise(c.Wood, nullptr);
        EXPECT_EQ(Gameplay->CurrentGameplay(), c.Expected);
    }
}

TEST_F(GameplayModesTest, ChangesAreLoggedAndTheSameModeIsLeftAlone) {
    MakeChisel(1.0f);
    // Created after the chisel, so that it records only what the mode changes log.
    engine::LogCapture capture;
    Gameplay->ChangeGameplay(GameplayType::FEVER);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Gameplay DEFAULT -> FEVER"));
    // The speed lock is checked after a frame has run, not straight after the change.
    Step();
    ASSERT_TRUE(Chisel->SpeedLocked);
    Chisel->SetStrength(3);  // were the fever restarted, it would be 20 again
    // Drops the first change's line, otherwise the search for "Gameplay" below would find it.
    capture.Clear();
    Gameplay->ChangeGameplay(GameplayType::FEVER);
    EXPECT_FALSE(capture.Contains("Gameplay"));
    EXPECT_EQ(Chisel->Strength(), 3);
    Gameplay->ChangeGameplay(GameplayType::DEFAULT);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "Gameplay FEVER -> DEFAULT"));
    EXPECT_EQ(Chisel->Strength(), 0);
}

TEST_F(GameplayModesTest, TheOldModeStopsBeforeTheNewOneStarts) {
    MakeChisel(1.0f);
    // Differs from the glove's 40, so the final speed tells which mode set it.
    Chisel->FeverSpeed = 30.0f;
    Gameplay->ChangeGameplay(GameplayType::BOXING_GLOVE);
    Step();
    ASSERT_FLOAT_EQ(Chisel->Speed, 40.0f);
    // The glove's stop unlocks the speed; the fever's start then locks it at its own.
    Gameplay->ChangeGameplay(GameplayType::FEVER);
    Step();
    // Were the order reversed, the glove's stop would undo the lock the fever had just taken.
    EXPECT_TRUE(Chisel->SpeedLocked);
    EXPECT_FLOAT_EQ(Chisel->Speed, 30.0f);
    EXPECT_EQ(Chisel->Strength(), 20);
}

// A mode's speed lock may come a frame after its start, so ending the mode at once must also
// cancel what is still pending.
TEST_F(GameplayModesTest, AModeEndedInTheFrameItStartsLeavesNoLockBehind) {
    MakeChisel(1.0f);
    for (GameplayType mode : {GameplayType::FEVER, GameplayType::BOXING_GLOVE}) {
        SCOPED_TRACE(GameplayTypeName(mode));
        Chisel->SetSpeed(13.0f);
        Gameplay->ChangeGameplay(mode);
        Gameplay->ChangeGameplay(GameplayType::DEFAULT);  // a loss in the same frame
        // Gives a late start step three frames in which to lock the speed by mistake.
        Step(3);
        EXPECT_FALSE(Chisel->SpeedLocked);
        Chisel->SetSpeed(14.0f);
        EXPECT_FLOAT_EQ(Chisel->Speed, 14.0f);
    }
}

TEST_F(GameplayModesTest, TheFeverRunsOnAStretchAsLongAsItsSpeedAndDuration) {
    // The expected counts fit whole 12-unit steps less one, never below zero: 120 / 12 - 1 = 9, 24
    // / 12 - 1 = 1, and 23.9 gives 1 - 1 = 0. NaN and negative lengths give no elements.
    const struct {
        float Units;
        int Elements;
    } cases[] = {{11.0f, 0}, {23.9f, 0}, {24.0f, 1}, {36.0f, 2}, {120.0f, 9}, {NAN, 0}, {-50.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(GameplayManager::FeverElementCount(c.Units, 1.0f), c.Elements) << c.Units;
    // A huge length is capped, so a bad speed or duration cannot flood the course with elements.
    EXPECT_EQ(GameplayManager::FeverElementCount(1.0e9f, 1.0f), GameplayManager::c_MaxFeverElements);

    MakeChisel(1.0f);
    Lay(Element("Start", {}));
    Lay(Element("Next", {}));
    // Only made here, not laid: it can reach the path solely through the premade level below.
    auto stretch = Element("Stretch", {});
    auto premade = std::make_shared<PremadeLevel>();
    premade->m_LevelElement = std::make_shared<LevelElement>();
    premade->m_LevelElement->PathElements = {stretch};
    Levels->PremadeLevels = {premade};
    Chisel->FeverSpeed = 30.0f;
    Chisel->FeverDuration = 4.0f;  // 120 units: 9 elements
    Gameplay->ChangeGameplay(GameplayType::FEVER);
    // The two laid elements plus nine stretches.
    ASSERT_EQ(Path->PathElements.size(), 11u);
    // The stretches go in right behind the first element and push "Next" from index 1 to 10.
    // Finding the prefix at position 0 with rfind is a starts-with test, so a suffix on the
    // object's name does not matter.
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(Path->PathElements[i]->GetObject().Name().rfind("Stretch", 0), 0u) << i;
    EXPECT_EQ(Path->PathElements[10]->GetObject().Name().rfind("Next", 0), 0u);
}

TEST_F(GameplayModesTest, AFeverWithoutAPlainStretchStillRuns) {
    MakeChisel(1.0f);
    Lay(Element("Start", {}));
    engine::LogCapture capture;
    // A premade level without a level element offers no stretch to copy.
    Levels->PremadeLevels = {std::make_shared<PremadeLevel>()};
    Gameplay->ChangeGameplay(GameplayType::FEVER);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "plain stretch"));
    EXPECT_EQ(Path->PathElements.size(), 1u);
    // The missing stretch costs only the extra course; the mode change itself still goes through.
    EXPECT_EQ(Gameplay->CurrentGameplay(), GameplayType::FEVER);
}

TEST_F(GameplayModesTest, TheGloveLeavesTwoSecondsOfInvincibilityEvenAfterAPermanentOne) {
    for (bool noDeath : {false, true}) {
        SCOPED_TRACE(noDeath ? "NoDeathCondition" : "plain");
        MakeChisel(1.0f);
        // Stands for a permanent invincibility that was there before the glove; the glove's end
        // replaces it with a finite time all the same.
        if (noDeath) Chisel->InvincibilityStopTime = std::numeric_limits<double>::infinity();
        Gameplay->ChangeGameplay(GameplayType::BOXING_GLOVE);
        EXPECT_TRUE(std::isinf(Chisel->InvincibilityStopTime));
        Step(30, 1.0f / 30.0f);
        Gameplay->ChangeGameplay(GameplayType::DEFAULT);
        EXPECT_NEAR(Chisel->InvincibilityStopTime, engine::Time::GameTime() + 2.0, 1e-3);
        // 57 frames are 1.9 s, just inside the two seconds; the 4 frames that follow make 2.03 s,
        // just past them.
        Step(57, 1.0f / 30.0f);
        EXPECT_TRUE(Chisel->InvincibilityON());
        Step(4, 1.0f / 30.0f);
        EXPECT_FALSE(Chisel->InvincibilityON());
        // The next round makes its own chisel, so this one is removed and a frame is run first.
        World.Destroy(&Chisel->GetObject());
        Step();
    }
}

TEST_F(GameplayModesTest, TheFeverUnderTheGloveCohortEndsOnTimeAfterAThrowOneSecondIn) {
    // With this cohort the finished charge leads to the glove mode instead of FEVER, as the
    // assertion below shows.
    OstrelVeyra::SetCohortOverride("BoxingGlove");
    MakeChisel(1.0f);
    Chisel->FeverDuration = 2.0f;
    Chisel->StartLoadingFever();
    constexpr float dt = 1.0f / 30.0f;
    Step(91, dt);  // the default 3 s charge
    ASSERT_EQ(Gameplay->CurrentGameplay(), GameplayType::BOXING_GLOVE);
    Step(30, dt);
    // Cancelling the loading once the fever is already running must not cancel its scheduled end.
    Chisel->StopLoadingFever();  // a throw
    // 30 + 35 frames are 2.17 s, more than the 2 s duration, so the mode has ended. The two
    // seconds of invincibility it leaves are still running.
    Step(35, dt);
    EXPECT_EQ(Gameplay->CurrentGameplay(), GameplayType::DEFAULT);
    EXPECT_FALSE(std::isinf(Chisel->InvincibilityStopTime));
    EXPECT_TRUE(Chisel->InvincibilityON());
}

TEST_F(GameplayModesTest, TheTurningLogPacesTheChiselByItsSpinAndNeverAtZero) {
    MakeChisel(1.0f);
    PathElementScript* element = LayKinds({static_cast<int>(PathElementType::TURNING_LOG)});
    Step();  // the chisel has entered the element
    TestLog& log = World.CreateObject("Log").AddComponent<TestLog>();
    log.Width = 0.5f;
    // The pace is the groove width times the turns a second, without sign: 1440 / 360 * 0.5 = 2
    // and 720 / 360 * 0.5 = 1. A spin of zero or NaN falls back to the minimum speed with a
    // warning, so the chisel never stands still on a log.
    const struct {
        float Spin;
        float Pace;
        bool Warned;
    } cases[] = {{1440.0f, 2.0f, false}, {-720.0f, 1.0f, false}, {0.0f, ChiselScript::c_MinimumSpeed, true},
                 {NAN, ChiselScript::c_MinimumSpeed, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Spin);
        // Set before the events, because raising the section starts the mode at once.
        log.RotationSpeed = c.Spin;
        engine::LogCapture capture;
        Chisel->OnPathElementChanged.Raise(element, nullptr);
        Chisel->OnSectionChanged.Raise(&log, nullptr);
        ASSERT_EQ(Gameplay->CurrentGameplay(), GameplayType::TURNING_LOG);
        Step();
        EXPECT_FLOAT_EQ(Chisel->Speed, c.Pace);
        // The chisel stays locked up for the start offset plus 1.5 units at the log's pace, less
        // the frame already run: at pace 2 that is 3.5 / 2 = 1.75 s minus c_Dt.
        EXPECT_NEAR(Chisel->TimerLockChiselUp, (log.StartOffset + 1.5f) / c.Pace - c_Dt, 1e-3f);
        EXPECT_FLOAT_EQ(Chisel->AngleY, -90.0f);
        EXPECT_EQ(capture.Contains(engine::LogLevel::Warning, "turning log"), c.Warned);
        // Leaving the mode must release the speed and turn the chisel back, and it also lets the
        // next row start the mode afresh.
        Gameplay->ChangeGameplay(GameplayType::DEFAULT);
        EXPECT_FALSE(Chisel->SpeedLocked);
        EXPECT_FLOAT_EQ(Chisel->AngleY, 0.0f);
    }
}

TEST_F(GameplayModesTest, TheGloveBreaksWhatItMeetsAndItsLevelFeedsTheCourseWhileItRuns) {
    MakeChisel(1.0f);
    Lay(Element("Start", {}));
    auto gloveStretch = Element("GloveStretch", {});
    BoxingGlove& glove = World.CreateObject("Glove").AddComponent<BoxingGlove>();
    glove.BoxingGlovePremadeLevel = std::make_shared<PremadeLevel>();
    glove.BoxingGlovePremadeLevel->ForceOrderElements = {gloveStretch};
    Step();
    EXPECT_EQ(glove.GetTransform().LocalScale().x, 0.0f) << "hidden at once when created";
    EXPECT_EQ(glove.Strength(), BoxingGlove::c_Strength);

    Gameplay->ChangeGameplay(GameplayType::BOXING_GLOVE);
    // The level is on offer as soon as the mode changes, without waiting for a frame.
    ASSERT_NE(glove.BoxingGloveLevel(), nullptr);
    PathElementScript* added = Path->AddPathElement(static_cast<ComingFrom>(-1), 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetObject().Name().rfind("GloveStretch", 0), 0u);
    Step(30);
    EXPECT_NEAR(glove.GetTransform().LocalScale().x, 1.0f, 1e-3f);

    // The mode is still the glove's here: the request alone already switches new elements back to
    // the normal course.
    Chisel->RequestStopFever = true;  // asked to end: the level's own course again
    added = Path->AddPathElement(static_cast<ComingFrom>(-1), 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetObject().Name().rfind("Plain", 0), 0u);
    Gameplay->ChangeGameplay(GameplayType::DEFAULT);
    // The level is withdrawn at once, while the glove itself takes some frames to shrink away.
    EXPECT_EQ(glove.BoxingGloveLevel(), nullptr);
    Step(30);
    EXPECT_NEAR(glove.GetTransform().LocalScale().x, 0.0f, 1e-3f);
}

}  // namespace
