#pragma once
// Frame-stepped routines on C++20 coroutines.
//
//   engine::Routine Blink(Light& light) {
//       for (;;) { light.Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   m_Blink = StartRoutine(Blink(*m_Light));   // from a component; StopRoutine(m_Blink) cancels
//
// A started routine runs at once up to its first wait. Waits resume in the routine phase of a later frame, in
// the order the routines were started: NextFrame, WaitSeconds (scaled time: none pass at time scale 0; zero
// seconds means the next frame), WaitRealSeconds (unscaled), WaitUntil / WaitWhile (checked once per frame);
// EndOfFrame resumes after rendering of the current frame. Awaiting another Routine runs it inside this one.
// A routine is paused while its owning object is inactive and is destroyed with its owner.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* State = nullptr;
        std::coroutine_handle<> Continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from recycled blocks, so starting a routine mid-play allocates nothing once a routine of
        // about that size has ended before. Main thread only, like the scheduler.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    Handle Release() { return std::exchange(m_Handle, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle m_Handle;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Predicate };

struct RoutineState {
    uint64_t Id = 0;
    Routine::Handle Root;
    Routine::Handle Leaf;
    WaitKind Wait = WaitKind::None;
    float Remaining = 0.0f;
    std::function<bool()> Predicate;
    bool ResumeWhen = true;
    uint32_t OwnerSlot = 0;
    uint32_t OwnerGeneration = 0;
    uint64_t SuspendedFrame = 0;
    bool Cancelled = false;
    bool Done = false;
    bool Running = false;
};

namespace detail {
struct WaitAwaiter {
    WaitKind Kind;
    float Seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{WaitKind::NextFrame} {}
};
struct WaitSeconds : detail::WaitAwaiter {
    explicit WaitSeconds(float seconds) : WaitAwaiter{WaitKind::ScaledSeconds, seconds} {}
};
struct WaitRealSeconds : detail::WaitAwaiter {
    explicit WaitRealSeconds(float seconds) : WaitAwaiter{WaitKind::RealSeconds, seconds} {}
};
struct EndOfFrame : detail::WaitAwaiter {
    EndOfFrame() : WaitAwaiter{WaitKind::EndOfFrame} {}
};

struct WaitUntil {
    std::function<bool()> Condition;
    bool ResumeWhen = true;
    explicit WaitUntil(std::function<bool()> condition, bool resumeWhen = true)
        : Condition(std::move(condition)), ResumeWhen(resumeWhen) {}
    bool await_ready() const { return Condition && Condition() == ResumeWhen; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> condition) : WaitUntil(std::move(condition), false) {}
};

struct RoutineHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs every routine of one world. Owned by World; components reach it through StartRoutine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, const Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Frame phases, called by World.
    void ResumeFrame(float scaledDelta, float unscaledDelta, uint64_t frame);
    void ResumeEndOfFrame(uint64_t frame);
    void Clear();

private:
    void Resume(RoutineState& state);
    bool OwnerGone(const RoutineState& state) const;
    bool OwnerPaused(const RoutineState& state) const;
    void Sweep();
    void Recycle(std::unique_ptr<RoutineState> state);

    std::vector<std::unique_ptr<RoutineState>> m_Routines;
    // States of ended routines, kept for the next ones to start.
    std::vector<std::unique_ptr<RoutineState>> m_Spare;
    uint64_t m_NextId = 0;
    uint64_t m_Frame = 0;
    int m_Depth = 0;
};

}  // namespace engine
