// The chisel's motion: pressing and lifting on the sections under it, the automatic lifts at section changes,
// the deepest cut, and the speed model with its lock.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/core/Log.h"
#include "game/carving/SectionStraight.h"

namespace chisel_testing {
namespace {

// Laid elements are 24 units long, so B begins at z = 24 and C at z = 48. A and B share x = 0 and
// the press carries over; C lies 1.5 to the side, which forces a lift.
TEST_F(ChiselTest, StaysDownFromOneSectionToTheNextInLineAndLiftsAtASideStep) {
    Lay(Element("A", {{}}));
    Lay(Element("B", {{}}));
    Lay(Element("C", {{Vector3(1.5f, 0.0f, 0.0f)}}));
    MakeChisel(20.0f);

    HoldUntil(24.5f);
    ASSERT_EQ(Chisel->CurrentPathElement.Get(), Path->PathElements[1].Get());
    EXPECT_TRUE(Chisel->ChiselIsDown);

    // Stopping just past z = 48 matters: the lock runs for at most 0.1 seconds, and the refused
    // press below has to fall inside it.
    HoldUntil(48.1f);
    ASSERT_EQ(Chisel->CurrentSection.Get(), Path->PathElements[2].Get()->GetFirstSection());
    EXPECT_FALSE(Chisel->ChiselIsDown);
    EXPECT_GT(Chisel->TimerLockChiselUp, 0.0f);
    EXPECT_LE(Chisel->TimerLockChiselUp, 0.1f);
    // Pressing is refused while the lock runs, then works again.
    StepHeld(1);
    EXPECT_FALSE(Chisel->ChiselIsDown);
    StepHeld(5);
    EXPECT_TRUE(Chisel->ChiselIsDown);
}

TEST_F(ChiselTest, OnParallelLogsThePressedChiselDigsTheLogItWasSteeredTo) {
    // The log at +1.5 is listed first; the chisel is steered over the one at -1.5.
    const std::vector<Trunk> parallel{{Vector3(1.5f, 0.0f, 0.0f)}, {Vector3(-1.5f, 0.0f, 0.0f)}};
    for (int i = 0; i < 3; ++i) Lay(Element("Parallel", parallel));
    MakeChisel(1.0f);
    // Looks the section up in the element under the chisel at the moment of the call. Exact float
    // comparison works because 1.5 and -1.5 are represented exactly.
    const auto sectionAt = [&](float x) {
        for (const auto& section : Chisel->CurrentPathElement.Get()->Sections)
            if (section->GetTransform().Position().x == x) return section.Get();
        // The cast gives both returns the same pointer type, which the lambda's deduced return
        // type requires.
        return static_cast<Section*>(nullptr);
    };
    // Returns the largest sideways distance from x over all the held frames, not the last one, so
    // a brief pull towards the other log, 3 units away, also fails the test.
    const auto holdOver = [&](float x, int frames) {
        float drift = 0.0f;
        for (int frame = 0; frame < frames; ++frame) {
            Chisel->RequestMoveDown();
            Step(1, 1.0f / 30.0f);
            drift = std::max(drift, std::abs(Body().Position().x - x));
        }
        return drift;
    };

    Chisel->TargetPositionX = -1.5f;
    Step(10, 1.0f / 30.0f);  // lifted, the body eases over the log
    EXPECT_LT(holdOver(-1.5f, 30), 0.05f);
    ASSERT_TRUE(Chisel->ChiselIsDown);
    EXPECT_EQ(Chisel->CurrentSection.Get(), sectionAt(-1.5f));
    ASSERT_TRUE(Chisel->CurrentSpiral);
    EXPECT_EQ(Chisel->CurrentSpiral->Section.Get(), sectionAt(-1.5f));

    // Lifted and steered across, it digs the other log.
    Chisel->RequestMoveUp();
    // Set only after the lift, so the body crosses between the logs while it is not digging.
    Chisel->TargetPositionX = 1.5f;
    Step(10, 1.0f / 30.0f);
    EXPECT_LT(holdOver(1.5f, 30), 0.05f);
    EXPECT_EQ(Chisel->CurrentSection.Get(), sectionAt(1.5f));
    EXPECT_TRUE(Chisel->CurrentSpiral);
}

TEST_F(ChiselTest, EnteringASectionPressedStaysDownOnlyWithinHalfAUnitOfItsStart) {
    Lay(Element("Gap", {}));
    Lay(Element("Flush", {{}}));                                 // its section starts where the chisel enters
    Lay(Element("Gap", {}));
    // The element is entered at z = 72 but its section runs from 71 to 96, so the chisel meets it
    // a full unit past its start, beyond the half unit that keeps a press.
    Lay(Element("Early", {{Vector3(0.0f, 0.0f, -1.0f), 25.0f}}));  // its section began a unit before
    MakeChisel(22.0f);

    HoldUntil(24.3f);
    EXPECT_TRUE(Chisel->CurrentSection);
    EXPECT_TRUE(Chisel->ChiselIsDown);
    HoldUntil(48.3f);  // out at the far end: still down
    EXPECT_FALSE(Chisel->CurrentSection);
    EXPECT_TRUE(Chisel->ChiselIsDown);
    HoldUntil(72.3f);
    EXPECT_TRUE(Chisel->CurrentSection);
    EXPECT_FALSE(Chisel->ChiselIsDown);
}

TEST_F(ChiselTest, LeavingTheWoodAtItsEndKnocksTheCapOffStaysDownAndThrowsTheShaving) {
    Lay(Element("Capped", {{Vector3(0.0f), 24.0f, true}}));
    Lay(Element("Gap", {}));
    auto* section = dynamic_cast<SectionStraight*>(Path->PathElements[0].Get()->GetFirstSection());
    ASSERT_TRUE(section && section->EndExtremity);
    // Kept as a plain pointer before the cap is knocked off, so the checks below can still reach
    // the object once it has left the section.
    engine::Object* cap = section->EndExtremity.Get();

    MakeChisel(18.0f);
    HoldUntil(23.5f);
    // A shaving must exist before the end of the wood, or its absence afterwards would prove
    // nothing.
    ASSERT_TRUE(Chisel->CurrentSpiral);
    HoldUntil(24.3f);

    EXPECT_TRUE(Chisel->ChiselIsDown);
    // Knocked off means detached from its parent and no longer kinematic, so physics moves it from
    // here on.
    EXPECT_EQ(cap->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(cap->GetComponent<engine::RigidBody>()->IsKinematic);
    EXPECT_FALSE(Chisel->CurrentSpiral);
    // The shaving still exists but is no longer held: it was thrown, not destroyed.
    ASSERT_EQ(Shavings().size(), 1u);
    EXPECT_FALSE(Shavings()[0]->IsHeld());
}

TEST_F(ChiselTest, AChangeOfDiggingHeightLiftsWithAHalfSecondPressLock) {
    Lay(Element("Low", {{}}));
    Lay(Element("High", {{Vector3(0.0f, 0.3f, 0.0f)}}));
    MakeChisel(22.0f);
    HoldUntil(24.1f);
    EXPECT_FLOAT_EQ(Chisel->DiggingHeight, 0.3f);
    EXPECT_FALSE(Chisel->ChiselIsDown);
    // The margin below half a second leaves room for the time that passes between the crossing at
    // z = 24 and this check.
    EXPECT_GT(Chisel->TimerLockChiselUp, 0.45f);
    // The lifted height is measured from the new digging height, so a log raised by 0.3 raises the
    // resting chisel by the same amount.
    EXPECT_FLOAT_EQ(Chisel->SmoothPosition.y, 0.3f + Chisel->DefaultHeight);
}

TEST_F(ChiselTest, APressedBodyNeverSinksBelowTheDeepestCut) {
    Trunk shallow;
    shallow.Lenght = 24.0f;
    shallow.MaxDepth = 0.15f;
    Lay(Element("Shallow", {shallow}));
    // A second log of the same depth keeps the limit at 0.15 if the run carries the chisel past z
    // = 24.
    Lay(Element("Shallow", {shallow}));
    MakeChisel(0.2f);
    float lowest = 0.0f;
    for (int frame = 0; frame < 110; ++frame) {
        StepHeld(1);
        lowest = std::min(lowest, Chisel->SmoothPosition.y);
    }
    ASSERT_TRUE(Chisel->ChiselIsDown);
    // Equality checks both sides: the target does reach the full 0.15 depth, and in no frame goes
    // below it.
    EXPECT_FLOAT_EQ(lowest, -0.15f);
    EXPECT_GT(Body().LocalPosition().y, -0.15f - 1e-3f);
}

TEST_F(ChiselTest, SpeedStaysWithinItsBoundsUnlessLocked) {
    ChiselScript& chisel = MakeChisel(0.0f);
    // Holds the chisel in place, so stepping frames advances the lock without travelling along a
    // course.
    chisel.StopMoving = true;
    EXPECT_FLOAT_EQ(chisel.Speed, ChiselScript::SpeedMin());
    // With bounds of 12 and 18, -5 and 0 become 12, 15 is kept and 100 becomes 18.
    for (float asked : {-5.0f, 0.0f, 15.0f, 100.0f}) {
        chisel.SetSpeed(asked);
        EXPECT_FLOAT_EQ(chisel.Speed, std::clamp(asked, 12.0f, 18.0f)) << asked;
    }
    chisel.SetSpeed(15.0f);
    // 30 is above the normal maximum of 18, which shows that a locked speed bypasses the clamp.
    chisel.LockSpeed(30.0f, 0.0f);
    EXPECT_FALSE(chisel.SpeedLocked);  // at the earliest the next frame
    Step();
    EXPECT_TRUE(chisel.SpeedLocked);
    EXPECT_FLOAT_EQ(chisel.Speed, 30.0f);
    chisel.SetSpeed(13.0f);
    chisel.AddToSpeed(1.0f);
    EXPECT_FLOAT_EQ(chisel.Speed, 30.0f);
    // Unlike the two calls above, a reset does take effect after a lock and drops the speed to the
    // minimum.
    chisel.ResetSpeed();
    EXPECT_FLOAT_EQ(chisel.Speed, 12.0f);
    chisel.UnLockSpeed();
    EXPECT_FALSE(chisel.SpeedLocked);
    // Unlocking restores the 15 set before the lock, not the 12 from the reset or the ignored 13.
    EXPECT_FLOAT_EQ(chisel.Speed, 15.0f);
}

TEST(ChiselTuningTest, SpeedsThatWouldStallTheChiselAreRaisedWithAWarning) {
    struct Case {
        float Min, Max, Delay;
        float WantMin, WantMax, WantDelay;
        bool Warned;
    };
    const float floor = ChiselScript::c_MinimumSpeed;
    // A minimum under the floor is raised to it, and a maximum under the resulting minimum is
    // raised to match: 0..0 becomes floor..floor and 15..10 becomes 15..15. A negative delay
    // becomes 0. Only the first case is valid and must stay silent.
    for (const Case c : {Case{12, 18, 3, 12, 18, 3, false}, Case{0, 0, 3, floor, floor, 3, true},
                         Case{-5, 18, 3, floor, 18, 3, true}, Case{15, 10, 3, 15, 15, 3, true},
                         Case{12, 18, -1, 12, 18, 0, true}}) {
        // Created anew for each case, so a warning from one case is not counted in the next.
        engine::LogCapture log;
        ChiselScript::Tuning raw;
        raw.SpeedMin = c.Min;
        raw.SpeedMax = c.Max;
        raw.FeverTriggerDelay = c.Delay;
        const ChiselScript::Tuning valid = ChiselScript::ValidTuning(raw);
        EXPECT_FLOAT_EQ(valid.SpeedMin, c.WantMin) << c.Min << ".." << c.Max;
        EXPECT_FLOAT_EQ(valid.SpeedMax, c.WantMax) << c.Min << ".." << c.Max;
        EXPECT_FLOAT_EQ(valid.FeverTriggerDelay, c.WantDelay);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, c.Warned) << c.Min << ".." << c.Max;
    }
}

TEST_F(ChiselTest, ALockRequestedInTheFrameOfItsUnlockDoesNotStick) {
    ChiselScript& chisel = MakeChisel(0.0f);
    chisel.StopMoving = true;
    // A mode that starts and stops in the same frame: the lock is still waiting for its delay.
    chisel.LockSpeed(40.0f, 0.2f);
    // Unlocking has to cancel the waiting request as well as an active lock; otherwise the speed
    // would jump to 40 once the delay ran out, with nothing left to release it.
    chisel.UnLockSpeed();
    Step(30);
    EXPECT_FALSE(chisel.SpeedLocked);
    // 16 is within the normal bounds, so it is taken only if no lock is in force.
    chisel.SetSpeed(16.0f);
    EXPECT_FLOAT_EQ(chisel.Speed, 16.0f);
}

}  // namespace
}  // namespace chisel_testing
