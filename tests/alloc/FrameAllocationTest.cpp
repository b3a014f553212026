// A steady-state frame allocates nothing. This binary replaces the global allocation functions to count
// every heap allocation made while a test is measuring.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> s_Counting{false};
std::atomic<size_t> s_Allocations{0};

void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept {
    if (s_Counting.load(std::memory_order_relaxed)) s_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    void* p = Allocate(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

// Heap allocations made while it lives.
class AllocationCounter {
public:
    AllocationCounter() {
        s_Allocations.store(0);
        s_Counting.store(true);
    }
    ~AllocationCounter() { s_Counting.store(false); }
    size_t Count() const { return s_Allocations.load(); }
};

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace engine;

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
        AllocationCounter counter;
        Frames(120);
        EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_GT(World.FindObjectOfType<Mover>()->Fixed, 0);
}

TEST_F(FrameAllocationTest, RoutinesAndRepeatingCallsAllocateNothingOnceRunning) {
    Populate(1000, true);
    Frames(10);
    {
        AllocationCounter counter;
        Frames(120);
        EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_GT(World.FindObjectOfType<Waiter>()->Laps, 3);
}

TEST_F(FrameAllocationTest, PausedFramesAllocateNothing) {
    Populate(1000, true);
    Frames(10);
    Time::SetTimeScale(0.0f);
    Frames(3);
    {
        AllocationCounter counter;
        Frames(30);
        EXPECT_EQ(counter.Count(), 0u);
    }
}

TEST(AllocationCounterTest, CountsAllocations) {
    AllocationCounter counter;
    int* volatile p = new int(3);
    delete p;
    EXPECT_EQ(counter.Count(), 1u);
}
