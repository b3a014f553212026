#include "game/foundation/Time/TimeManager.h"
#include "game/foundation/Time/Timer.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using OstrelPackages::Tech::TimeManager;
using OstrelPackages::Tech::Timer;

struct TimerLog {
    std::vector<float> ticks, loops, stops;
    int started = 0, paused = 0, resumed = 0;

    void Attach(Timer& timer) {
        links.push_back(timer.Ticked.Connect([this](Timer& t) { ticks.push_back(t.Past()); }));
        links.push_back(timer.Looped.Connect([this](Timer& t) { loops.push_back(t.Past()); }));
        links.push_back(timer.Stopped.Connect([this](Timer&) { stops.push_back(lastPast); }));
        links.push_back(timer.Started.Connect([this](Timer&) { ++started; }));
        links.push_back(timer.Paused.Connect([this](Timer&) { ++paused; }));
        links.push_back(timer.Resumed.Connect([this](Timer&) { ++resumed; }));
    }
    float lastPast = 0.0f;
    std::vector<engine::Connection> links;
};

// Steps a timer by hand the way the manager does, remembering the counted time before each stop.
void Advance(Timer& timer, TimerLog& log, int steps, float delta) {
    for (int i = 0; i < steps; ++i) {
        log.lastPast = timer.Past() + delta;
        timer.Update(delta);
    }
}

TEST(Timer, TickAndLoopArithmetic) {
    struct Case {
        const char* Name;
        float Duration, TickRate;
        bool Loop;
        int Steps;
        std::vector<float> TickThresholds;  // a tick in the first step where past exceeds each
        int Loops;
        bool Stopped;
    };
    const Case cases[] = {
        // The last threshold ticks only when the counted time passes it strictly, which rounding decides.
        {"tick rate 0.5, duration 2", 2.0f, 0.5f, false, 120, {0.5f, 1.0f, 1.5f, 2.0f}, 0, true},
        {"looping, duration 0.5, tick rate 1", 0.5f, 1.0f, true, 110, {1.0f, 2.0f}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Timer timer(c.Duration, 0.0f, c.TickRate, c.Loop, 7);
        TimerLog log;
        log.Attach(timer);
        timer.Start();
        float past = 0.0f;
        std::vector<int> tickSteps, expectedSteps;
        size_t next = 0;
        for (int i = 0; i < c.Steps && timer.IsRunning(); ++i) {
            const size_t before = log.ticks.size();
            past += 0.02f;
            log.lastPast = past;
            timer.Update(0.02f);
            if (log.ticks.size() > before) tickSteps.push_back(i);
            if (next < c.TickThresholds.size() && past > c.TickThresholds[next]) {
                expectedSteps.push_back(i);
                ++next;
            }
        }
        EXPECT_EQ(tickSteps, expectedSteps);
        EXPECT_EQ(static_cast<int>(log.loops.size()), c.Loops);
        EXPECT_EQ(!log.stops.empty(), c.Stopped);
        if (c.Stopped) {
            EXPECT_GE(log.stops.front(), c.Duration);
            EXPECT_LT(log.stops.front() - 0.02f, c.Duration) << "stopped in the step that reached the duration";
        } else {
            EXPECT_TRUE(timer.IsRunning());
            EXPECT_GT(timer.Past(), c.Duration) << "a looping timer's counted time keeps growing";
        }
        EXPECT_EQ(timer.Context(), 7);
    }
}

TEST(Timer, TickRateZeroTicksEveryUpdate) {
    Timer timer(1.0f, false);
    TimerLog log;
    log.Attach(timer);
    timer.Start();
    Advance(timer, log, 10, 0.02f);
    EXPECT_EQ(log.ticks.size(), 10u);
}

TEST(Timer, StartWithoutDurationOnlyStops) {
    Timer timer;
    TimerLog log;
    log.Attach(timer);
    timer.Start(0.0f);
    EXPECT_EQ(log.started, 0);
    EXPECT_EQ(log.stops.size(), 1u);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(Timer, RunningFlagRaisesPauseAndResumeOnChange) {
    Timer timer(1.0f, false);
    TimerLog log;
    log.Attach(timer);
    timer.Start();
    timer.SetIsRunning(true);
    timer.SetIsRunning(false);
    timer.SetIsRunning(false);
    timer.SetIsRunning(true);
    EXPECT_EQ(log.paused, 1);
    EXPECT_EQ(log.resumed, 1);
    timer.Dispose();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Past(), 0.0f);
}

class TimeManagerTest : public foundation_test::FoundationTest {
protected:
    TimeManager& Manager() {
        if (!m_Manager) m_Manager = &World.CreateObject("Time").AddComponent<TimeManager>();
        return *m_Manager;
    }
    TimeManager* m_Manager = nullptr;
};

TEST_F(TimeManagerTest, AdvancesRunningTimersAtFixedStepsOnly) {
    Manager();
    Timer timer(10.0f, false);
    timer.Start();
    Step(5);  // one fixed step of 0.02 s per frame
    EXPECT_NEAR(timer.Past(), 0.1f, 1e-5f);
    engine::Time::SetTimeScale(0.0f);
    Step(5);
    EXPECT_NEAR(timer.Past(), 0.1f, 1e-5f) << "no fixed step at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    timer.SetIsRunning(false);
    Step(2);
    EXPECT_NEAR(timer.Past(), 0.1f, 1e-5f) << "registered but not running: not advanced";
}

TEST_F(TimeManagerTest, LastRequestForATimerWins) {
    TimeManager& manager = Manager();
    Timer timer(10.0f, false);
    timer.Start();
    Step();
    ASSERT_TRUE(manager.IsRegistered(timer));
    // Stopped and restarted within one step: queues a removal, then an addition.
    timer.Stop();
    timer.Start(10.0f);
    Step(3);
    EXPECT_TRUE(manager.IsRegistered(timer));
    EXPECT_NEAR(timer.Past(), 0.06f, 1e-5f) << "the restarted timer is advanced";

    // Started and stopped within one step: never registered, never advanced.
    Timer brief(10.0f, false);
    brief.Start();
    brief.ForceStop();
    Step();
    EXPECT_FALSE(manager.IsRegistered(brief));

    // Stopped: stays registered until the next step, then goes.
    timer.Stop();
    EXPECT_TRUE(manager.IsRegistered(timer));
    Step();
    EXPECT_FALSE(manager.IsRegistered(timer));
}

TEST_F(TimeManagerTest, DestroyedTimerIsNeverAdvancedAgain) {
    TimeManager& manager = Manager();
    auto timer = std::make_unique<Timer>(10.0f, false);
    // A timer whose handler destroys another during the same step.
    Timer killer(10.0f, false);
    engine::Connection link = killer.Ticked.Connect([&](Timer&) { timer.reset(); });
    killer.Start();
    timer->Start();
    Step();
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(manager.RegisteredCount(), 1u);
    Step();  // would touch freed memory if the manager still held it
    EXPECT_EQ(manager.RegisteredCount(), 1u);
}

TEST_F(TimeManagerTest, TimersWithoutAManagerStartButNeverAdvance) {
    Timer timer(1.0f, false);
    timer.Start();
    Step(10);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.Past(), 0.0f);
}

}  // namespace
