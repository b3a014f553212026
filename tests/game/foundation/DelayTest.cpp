/*
 * Drives delayers through simulated frames and checks when they time out, which events they raise
 * and when their objects disappear. A delayer comes from DelayManager, or from ExtendedAction
 * together with an action; options such as Frequency, Timescale, SkipIf and CancelIf are chained
 * onto it before Begin starts the count. Time advances only through Step, so a test controls both
 * the frame length and the amount of time that passes. Tests that outlast a delayer watch its
 * object through a handle, since references to it are no use once the object is destroyed.
 */
#include "game/foundation/Delay/Delay.h"
#include "game/foundation/Delay/DelayAction.h"
#include "game/foundation/Delay/DelayManager.h"
#include "game/foundation/Delay/ExtendedAction.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using namespace OstrelPackages::Tool;

class DelayTest : public testing_support::WorldTest {
protected:
    // Frames of `dt` until the delayer's object is gone, or `limit` seconds. With `jitter`, frames alternate
    // between that much shorter and longer, as real frames do.
    float SecondsUntilGone(const engine::Handle<engine::Object>& object, float limit = 10.0f, float dt = 0.02f,
                           float jitter = 0.0f) {
        // The sum is kept in double so that adding up hundreds of short frames does not drift by
        // an amount the tight limits below would notice.
        double t = 0.0;
        for (int frame = 0; object.Get() && t < limit; ++frame) {
            // With dt 0.02 and jitter 0.2 the frames last 0.016 and 0.024 s in turn, so each pair
            // still adds up to 0.04 s.
            const float frameDt = dt * (frame % 2 == 0 ? 1.0f - jitter : 1.0f + jitter);
            Step(1, frameDt);
            t += frameDt;
        }
        return static_cast<float>(t);
    }
};

TEST_F(DelayTest, NeverBegunStaysPending) {
    Delay& delay = DelayManager::CreateDelayer(0.1f);
    // The handle gives null once the object has been destroyed, which is how the tests see that a
    // delayer is gone.
    const engine::Handle<engine::Object> object(&delay.GetObject());
    Step(20);
    ASSERT_TRUE(object.Get());
    EXPECT_EQ(object->Name(), "Delayer : Pending");
    EXPECT_EQ(delay.State(), DelayState::WaitToStart);
}

TEST_F(DelayTest, ZeroDelayTimesOutAtBegin) {
    int completed = 0;
    DelayAction& delay = ExtendedAction::Delay([&] { ++completed; }, 0.0f);
    // A zero delay completes inside Begin: no frame is stepped, and for the same reason the
    // delayer can still be queried on the line below.
    delay.Begin();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(delay.IsFinished());
}

TEST_F(DelayTest, TimesOutAtTheFirstTickAfterTheDelay) {
    std::vector<float> ticks;
    int completed = 0;
    DelayAction& delay = ExtendedAction::Delay([&] { ++completed; }, 2.5f);
    engine::Connection running = delay.OnDelayRunning.Connect([&](float remaining) { ticks.push_back(remaining); });
    const engine::Handle<engine::Object> object(&delay.GetObject());
    delay.Begin();
    EXPECT_EQ(object->Name(), "Delayer Running : 2.5");
    // The time is compared with the tick grid and not with the delay: ticks fall at 1, 2 and 3 s,
    // and 2.5 has not passed until the third.
    const float took = SecondsUntilGone(object);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(took, 3.0f, 0.1f) << "noticed at the tick of 3 s with the default interval of 1 s";
    EXPECT_EQ(ticks.size(), 3u);
}

// At real frame rates the frame clock and the fixed-step clock part by a fraction of a step; a delayer that
// waited on one and read the other timed out a whole interval late.
TEST_F(DelayTest, TimesOutOnTimeAtRealFrameRates) {
    struct Case {
        float Dt;
        float Jitter;
        TimeScale Scale;
        float Delay;
        float Expected;  // the first tick at or after the delay, with the default interval of 1 s
    };
    const Case cases[] = {
        {1.0f / 30.0f, 0.0f, TimeScale::Scaled, 1.0f, 1.0f},  {1.0f / 30.0f, 0.0f, TimeScale::Unscaled, 1.0f, 1.0f},
        {1.0f / 20.0f, 0.0f, TimeScale::Scaled, 3.0f, 3.0f},  {1.0f / 20.0f, 0.0f, TimeScale::Unscaled, 3.0f, 3.0f},
        {1.0f / 30.0f, 0.0f, TimeScale::Scaled, 2.5f, 3.0f},  {1.0f / 20.0f, 0.0f, TimeScale::Unscaled, 2.5f, 3.0f},
        {1.0f / 30.0f, 0.2f, TimeScale::Scaled, 1.0f, 1.0f},  {1.0f / 30.0f, 0.2f, TimeScale::Unscaled, 1.0f, 1.0f},
        {1.0f / 20.0f, 0.2f, TimeScale::Scaled, 3.0f, 3.0f},  {1.0f / 50.0f, 0.0f, TimeScale::Scaled, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        // Begun at the start of a fixed step and part-way through one.
        for (const int lead : {0, 1, 2, 7}) {
            SCOPED_TRACE(testing::Message() << "frame " << c.Dt << " s, jitter " << c.Jitter << ", "
                                            << (c.Scale == TimeScale::Scaled ? "scaled" : "unscaled") << ", delay "
                                            << c.Delay << ", after " << lead << " frames");
            // Stepping before the delayer is created shifts the moment of Begin relative to the
            // fixed steps, which bring the two clocks to different offsets.
            Step(lead, c.Dt);
            int completed = 0;
            DelayAction& delay = ExtendedAction::Delay([&] { ++completed; }, c.Delay);
            delay.Timescale(c.Scale).Begin();
            const engine::Handle<engine::Object> object(&delay.GetObject());
            const float took = SecondsUntilGone(object, 10.0f, c.Dt, c.Jitter);
            EXPECT_EQ(completed, 1);
            // Noticed in the first frame whose clock has reached the tick: within a frame (and, scaled, a fixed
            // step) of it, never an interval later.
            EXPECT_GE(took, c.Expected - 1e-3f);
            // For frames of 1/30 s with jitter 0.2 the margin is 0.04 + 0.02 + 0.001 = 0.061 s, so
            // a delay of 1 s must end by 1.061 s. A timeout noticed one interval late would come
            // near 2 s and fail.
            EXPECT_LE(took, c.Expected + c.Dt * (1.0f + c.Jitter) + 0.02f + 1e-3f);
        }
    }
}

TEST_F(DelayTest, UnscaledCountsThroughTimeScaleZeroScaledDoesNot) {
    int unscaledDone = 0, scaledDone = 0;
    DelayAction& unscaled = ExtendedAction::Delay([&] { ++unscaledDone; }, 0.5f);
    // No time scale is set here, so the default, unscaled, applies. Frequency takes the seconds
    // between ticks; at 0.1 a delay of 0.5 s is noticed well within the stepped second.
    unscaled.Frequency(0.1f).Begin();
    DelayAction& scaled = ExtendedAction::Delay([&] { ++scaledDone; }, 0.5f);
    scaled.Timescale(TimeScale::Scaled).Frequency(0.1f).Begin();
    engine::Time::SetTimeScale(0.0f);
    // Fifty frames of 0.02 s make one second, twice the delay, so the scaled delayer would have
    // finished if it ran on real time.
    Step(50);
    EXPECT_EQ(unscaledDone, 1) << "real time passes while the game is stopped";
    EXPECT_EQ(scaledDone, 0);
    engine::Time::SetTimeScale(1.0f);
    Step(50);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(DelayTest, PauseTimeDoesNotCount) {
    int completed = 0;
    DelayAction& delay = ExtendedAction::Delay([&] { ++completed; }, 3.0f);
    // A tick in every frame keeps the remaining time exact to a frame; with the default interval
    // the timeout would be noticed only at a later whole second.
    delay.Frequency(0.02f).Begin();
    const engine::Handle<engine::Object> object(&delay.GetObject());
    Step(60);  // 1.2 s
    delay.Pause();
    EXPECT_NEAR(delay.TotalElapsedTime(), 1.2f, 0.03f);
    // rfind with position 0 tests for a prefix. The digits after "1." are left open because the
    // elapsed time may differ slightly from 1.2.
    EXPECT_EQ(object->Name().rfind("Delayer Paused At : 1.", 0), 0u) << object->Name();
    delay.Pause();  // a second pause must not count the stretch twice
    // The stretch is long enough to tell: if it counted, 1.2 + 2 = 3.2 s would exceed the delay of
    // 3 s and the action would run.
    Step(100);      // 2 s paused
    EXPECT_EQ(completed, 0);
    delay.Resume();
    EXPECT_NEAR(delay.RemainingTime(), 1.8f, 0.03f);
    const float rest = SecondsUntilGone(object);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(rest, 1.8f, 0.05f);
}

TEST_F(DelayTest, PauseBeforeBeginIsRefused) {
    int completed = 0;
    Step(100);  // two seconds of clock before the delayer exists
    DelayAction& delay = ExtendedAction::Delay([&] { ++completed; }, 1.0f);
    engine::LogCapture capture;
    delay.Pause();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(delay.State(), DelayState::WaitToStart);
    delay.Resume();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Delayer can't resume, it's not paused)"));
    // After the refused Pause and Resume the delayer must still start normally. Only 0.2 s follow
    // Begin, while the two earlier seconds would be enough to end a delay of 1 s if they were
    // counted.
    delay.Frequency(0.02f).Begin();
    Step(10);
    EXPECT_EQ(completed, 0) << "nothing of the clock before Begin counts";
}

TEST_F(DelayTest, RefusedRequests) {
    Delay& delay = DelayManager::CreateDelayer(1.0f);
    delay.Begin();
    engine::LogCapture capture;
    delay.Begin();
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "Delayer can't start (it's either ended or already running)"));
    delay.Timescale(TimeScale::Scaled);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Can't modify Delay's timescale while timer is running."));
    EXPECT_EQ(delay.GetTimeScale(), TimeScale::Unscaled);
    delay.End();
    // The object is still there to be asked for its name because no frame has been stepped since
    // End.
    EXPECT_EQ(delay.GetObject().Name(), "Delayer Ended");
    delay.Begin();
    // The three errors are the second Begin, the change of time scale while running and the Begin
    // after End; End itself adds none.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 3);
}

TEST_F(DelayTest, SkipAndCancel) {
    int skipped = 0, cancelled = 0, completed = 0, actions = 0;
    DelayAction& skipping = ExtendedAction::Delay([&] { ++actions; }, 5.0f);
    engine::Connection s1 = skipping.OnDelaySkipped.Connect([&] { ++skipped; });
    engine::Connection s2 = skipping.OnDelayCompleted.Connect([&] { ++completed; });
    skipping.SkipIf([] { return true; }).Begin();
    // One frame is far short of the 5 s delay, so the end can only come from the predicate. A skip
    // counts as completion: it raises both events and runs the action.
    Step();
    EXPECT_EQ(skipped, 1) << "a predicate true from the start skips in the first frame";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(actions, 1);

    Delay& cancelling = DelayManager::CreateDelayer(0.5f);
    const engine::Handle<engine::Object> object(&cancelling.GetObject());
    engine::Connection c1 = cancelling.OnDelayCancelled.Connect([&] { ++cancelled; });
    engine::Connection c2 = cancelling.OnDelayCompleted.Connect([&] { ++completed; });
    cancelling.Begin();
    cancelling.Cancel();
    // The repeated Cancel must have no effect, so the event is counted once. The completed counter
    // is shared with the first half and has to stay at 1.
    cancelling.Cancel();
    Step();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(completed, 1) << "a cancelled delayer never completes";
    EXPECT_FALSE(object.Get());
}

TEST_F(DelayTest, SkipAndCancelInTheSameFrameEndOnce) {
    int skipped = 0, cancelled = 0, actions = 0;
    DelayAction& delay = ExtendedAction::Delay([&] { ++actions; }, 5.0f);
    engine::Connection s = delay.OnDelaySkipped.Connect([&] { ++skipped; });
    engine::Connection c = delay.OnDelayCancelled.Connect([&] { ++cancelled; });
    // Both predicates hold from the first frame. The skip wins and ends the delayer, and the
    // further frames give a late cancel the chance to show itself.
    delay.SkipIf([] { return true; }).CancelIf([] { return true; }).Begin();
    Step(3);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(DelayTest, ActionOfADestroyedOwnerIsNotRun) {
    engine::Object& owner = World.CreateObject("Owner");
    int actions = 0;
    DelayAction& delay = ExtendedAction::Delay(
        &owner, [&] { ++actions; }, 0.1f);
    int completed = 0;
    engine::Connection done = delay.OnDelayCompleted.Connect([&] { ++completed; });
    delay.Frequency(0.02f).Begin();
    // The owner is destroyed after Begin, while the delay is running. The delayer lives on and
    // raises its completion event, and only the action tied to the owner is dropped.
    World.Destroy(&owner);
    Step(20);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(completed, 1);
}

}  // namespace
