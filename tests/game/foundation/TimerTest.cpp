#include "game/foundation/Time/TimeManager.h"
#include "game/foundation/Time/Timer.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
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

// Events land in the step where the counted time first passes (ticks: strictly) or reaches (loops, the stop)
// each threshold, counted as exact multiples of the step: the float value of a step is a little off the step
// meant, which must not move an event by a step either way.
TEST(Timer, TickLoopAndStopStepsFollowTheExactCount) {
    struct Case {
        const char* Name;
        float Duration, TickRate;
        bool Loop;
        float Delta;
        int Steps;
        std::vector<int> TickSteps, LoopSteps;
        int StopStep;  // 0: never stops
    };
    const Case cases[] = {
        {"tick rate 0.5, duration 2, 0.02 s steps", 2.0f, 0.5f, false, 0.02f, 120, {26, 51, 76}, {}, 100},
        {"looping, duration 0.5, tick rate 1, 0.02 s steps", 0.5f, 1.0f, true, 0.02f, 110, {51, 101},
         {25, 50, 75, 100}, 0},
        {"tick rate 0.1, duration 0.5, 1/30 s steps", 0.5f, 0.1f, false, 1.0f / 30.0f, 30, {4, 7, 10, 13}, {}, 15},
        {"tick rate 0.25, duration 1, 1/20 s steps", 1.0f, 0.25f, false, 1.0f / 20.0f, 30, {6, 11, 16}, {}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Timer timer(c.Duration, 0.0f, c.TickRate, c.Loop, 7);
        int step = 0;
        std::vector<int> ticks, loops, stops;
        engine::Connection t = timer.Ticked.Connect([&](Timer&) { ticks.push_back(step); });
        engine::Connection l = timer.Looped.Connect([&](Timer&) { loops.push_back(step); });
        engine::Connection s = timer.Stopped.Connect([&](Timer&) { stops.push_back(step); });
        timer.Start();
        for (step = 1; step <= c.Steps && timer.IsRunning(); ++step) timer.Update(c.Delta);
        EXPECT_EQ(ticks, c.TickSteps);
        EXPECT_EQ(loops, c.LoopSteps);
        EXPECT_EQ(stops, c.StopStep ? std::vector<int>{c.StopStep} : std::vector<int>{});
        if (c.Loop) {
            EXPECT_TRUE(timer.IsRunning());
            EXPECT_GT(timer.Past(), c.Duration) << "a looping timer's counted time keeps growing";
        }
        EXPECT_EQ(timer.Context(), 7);
    }
}

// A long timer counts its steps without drifting: 5 minutes of 0.02 s steps end in step 15000.
TEST(Timer, LongTimerStopsInTheStepThatReachesItsDuration) {
    Timer timer(300.0f, false);
    int step = 0, stoppedAt = 0;
    engine::Connection s = timer.Stopped.Connect([&](Timer&) { stoppedAt = step; });
    timer.Start();
    for (step = 1; step <= 16000 && timer.IsRunning(); ++step) timer.Update(0.02f);
    EXPECT_EQ(stoppedAt, 15000);
}

// Owners dispose of a timer from its own events; nothing of it may be touched afterwards (the sanitizer
// build reads freed memory otherwise).
TEST(Timer, DeletedFromItsOwnHandlers) {
    using TimerEvent = engine::Event<Timer&> Timer::*;
    const std::pair<const char*, TimerEvent> events[] = {
        {"Started", &Timer::Started},
        {"Ticked", &Timer::Ticked},
        {"Looped", &Timer::Looped},
        {"Stopped", &Timer::Stopped},
    };
    for (const auto& [name, event] : events) {
        SCOPED_TRACE(name);
        const bool loop = event == &Timer::Looped;
        auto timer = std::make_unique<Timer>(0.1f, 0.0f, 0.0f, loop, 0);
        int later = 0;
        engine::Connection dispose = ((*timer).*event).Connect([&](Timer&) { timer.reset(); });
        engine::Connection next = ((*timer).*event).Connect([&](Timer&) { ++later; });
        timer->Start();
        for (int i = 0; i < 10 && timer; ++i) timer->Update(0.02f);
        EXPECT_EQ(timer, nullptr);
        EXPECT_EQ(later, 0) << "the next handler of the event does not run on the freed timer";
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
