// A steady-state frame allocates nothing. This binary links engine_diagnostics, which replaces the global
// allocation functions to count every heap allocation.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;
using diagnostics::AllocationScope;

Event<float> s_Tick;

// Typical per-frame work: moves, turns, reads time, raises and hears an event.
class Mover final : public Component {
public:
    float Heard = 0.0f;
    int Fixed = 0;
    void OnTick(float dt) { Heard += dt; }

protected:
    void OnEnable() override { s_Tick.Add<&Mover::OnTick>(this); }
    void OnDisable() override { s_Tick.Remove<&Mover::OnTick>(this); }
    void FixedUpdate() override { ++Fixed; }
    void Update() override {
        GetTransform().Translate({0.0f, 0.0f, Time::DeltaTime()});
        GetTransform().Rotate({0.0f, 1.0f, 0.0f}, 30.0f * Time::DeltaTime());
    }
    void LateUpdate() override { m_Seen = GetTransform().Position(); }

private:
    Vector3 m_Seen{0.0f};
};

// Waits of every kind, again and again.
class Waiter final : public Component {
public:
    int Laps = 0;

protected:
    void Start() override {
        StartRoutine(Loop());
        InvokeRepeating([this] { ++m_Repeats; }, 0.0f, 0.05f);
    }

private:
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            co_await WaitSeconds{0.03f};
            co_await WaitRealSeconds{0.02f};
            co_await EndOfFrame{};
            co_await WaitUntil{[this] { return m_Repeats > 0; }};
            ++Laps;
        }
    }
    int m_Repeats = 0;
};

// Starts short routines all through play, as game code does (a delayed lock, a fever's timers): each one's
// frame and state are those of one that ended before.
class Starter final : public Component {
public:
    int Ended = 0;

protected:
    void Update() override {
        StartRoutine(Short(0.05f));
        if (Time::FrameCount() % 3 == 0) StartRoutine(Longer(0.1f, 2));
    }

private:
    Routine Short(float seconds) {
        co_await WaitSeconds{seconds};
        ++Ended;
    }
    Routine Longer(float seconds, int laps) {
        for (int i = 0; i < laps; ++i) co_await WaitSeconds{seconds};
        ++Ended;
    }
};

class FrameAllocationTest : public testing_support::WorldTest {
protected:
    void Populate(int count, bool withWaiters) {
        for (int i = 0; i < count; ++i) {
            Object& object = World.CreateObject("Mover");
            object.AddComponent<Mover>();
            if (withWaiters && i % 10 == 0) object.AddComponent<Waiter>();
            if (i % 4 == 0) World.CreateObject("Child", &object.GetTransform()).AddComponent<Mover>();
        }
        World.AddHook(FramePhase::Animate, [] { s_Tick.Raise(Time::DeltaTime()); });
        World.AddHook(FramePhase::EndOfFrame, [] {});
    }

    // Frames of varying length: none, one and several fixed steps.
    void Frames(int count) {
        static constexpr float c_Lengths[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.001f, 0.1f, 1.0f / 50.0f};
        for (int i = 0; i < count; ++i) World.Frame(c_Lengths[i % 5]);
    }
};

}  // namespace

TEST_F(FrameAllocationTest, SteadyFrameOverAThousandBehavioursAllocatesNothing) {
    Populate(1000, false);
    Frames(10);
    {
        AllocationScope counter;
        Frames(120);
        EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_GT(World.FindObjectOfType<Mover>()->Fixed, 0);
}

TEST_F(FrameAllocationTest, RoutinesAndRepeatingCallsAllocateNothingOnceRunning) {
    Populate(1000, true);
    Frames(10);
    {
        AllocationScope counter;
        Frames(120);
        EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_GT(World.FindObjectOfType<Waiter>()->Laps, 3);
}

TEST_F(FrameAllocationTest, RoutinesStartedEveryFrameAllocateNothingOnceSomeHaveEnded) {
    Starter& starter = World.CreateObject("Starter").AddComponent<Starter>();
    Frames(60);
    ASSERT_GT(starter.Ended, 0);
    const int ended = starter.Ended;
    {
        AllocationScope counter;
        Frames(120);
        EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_GT(starter.Ended, ended + 100);
}

TEST_F(FrameAllocationTest, PausedFramesAllocateNothing) {
    Populate(1000, true);
    Frames(10);
    Time::SetTimeScale(0.0f);
    Frames(3);
    {
        AllocationScope counter;
        Frames(30);
        EXPECT_EQ(counter.Count(), 0u);
    }
    // The scale is the process's: later tests in this binary play at full speed.
    Time::SetTimeScale(1.0f);
}

// A course's pooled elements wait switched off and come on in play: more of them live at once than ever before
// must still take nothing.
TEST_F(FrameAllocationTest, SwitchingOnPooledRenderersAllocatesNothing) {
    struct Spinner final : Component {
        void Update() override { GetTransform().Rotate({0.0f, 1.0f, 0.0f}, 1.0f); }
    };
    std::vector<Object*> pooled;
    for (int i = 0; i < 300; ++i) {
        Object& o = World.CreateObject("Pooled");
        o.SetActive(false);
        o.AddComponent<MeshRenderer>();
        o.AddComponent<Spinner>();
        pooled.push_back(&o);
    }
    Populate(100, false);
    // Each has been out once, alone, so all of them have started.
    for (Object* o : pooled) {
        o->SetActive(true);
        Frames(1);
        o->SetActive(false);
    }
    Frames(10);
    {
        AllocationScope counter;
        for (Object* o : pooled) o->SetActive(true);
        Frames(2);
        for (Object* o : pooled) o->SetActive(false);
        Frames(2);
        EXPECT_EQ(counter.Count(), 0u);
    }
}

TEST(AllocationCounterTest, CountsAllocations) {
    AllocationScope counter;
    int* volatile p = new int(3);
    delete p;
    EXPECT_EQ(counter.Count(), 1u);
}
