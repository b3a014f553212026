/*
 * Steps coroutines frame by frame. Start files a RoutineState, takes over the coroutine's frame
 * and resumes it; each wait it then awaits writes its kind and data into that state and suspends.
 * ResumeFrame and ResumeEndOfFrame later test the recorded wait and resume Leaf, the innermost
 * coroutine of a chain of nested ones that all share one state. Stopping, failing and finishing
 * merely set flags. Sweep destroys the flagged frames at the end of a phase, when no routine is on
 * the call stack.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// Coroutine frames in size classes of 64 bytes up to 2 KB, each class a free list threaded through its
// blocks. Larger frames (none in the game) go to the heap every time.
constexpr std::size_t c_FrameGranule = 64;
constexpr std::size_t c_FrameClasses = 32;
void* s_FreeFrames[c_FrameClasses] = {};

// Rounds up to a class: 1 to 64 bytes give 0, 65 gives 1, 2048 gives 31. 2049 gives 32, which is
// past the table and means the heap.
std::size_t FrameClass(std::size_t size) { return (size + c_FrameGranule - 1) / c_FrameGranule - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= c_FrameClasses) return ::operator new(size);
    // A free block holds the pointer to the next free one in its first bytes, so popping must read
    // it before the coroutine overwrites the block.
    if (void* frame = s_FreeFrames[c]) {
        s_FreeFrames[c] = *static_cast<void**>(frame);
        return frame;
    }
    // Allocates the whole class size, so the block can later serve any frame of that class: 100
    // bytes take a 128-byte block.
    return ::operator new((c + 1) * c_FrameGranule);
}

// The size must be the one given to operator new, since it alone decides between the heap and a
// list. Blocks put on a list are not returned to the heap.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c >= c_FrameClasses) {
        ::operator delete(frame);
        return;
    }
    *static_cast<void**>(frame) = s_FreeFrames[c];
    s_FreeFrames[c] = frame;
}

// A finished child hands control straight to the routine awaiting it, which becomes the leaf
// again. from_address is valid here because Routine::await_suspend stored a Handle in
// Continuation.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.Continuation) {
        if (p.State) p.State->Leaf = Routine::Handle::from_address(p.Continuation.address());
        return p.Continuation;
    }
    // The root has ended. Its frame stays suspended at its final point until Sweep destroys it,
    // and the no-op coroutine returns control to Resume.
    if (p.State) p.State->Done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled so the clauses below can tell its type; nothing
        // escapes to the scheduler.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
    if (State) State->Cancelled = true;
}

// The child inherits the parent's state, so its waits are recorded where the scheduler looks for
// them. Returning its handle starts it at once, without waiting for a frame.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    m_Handle.promise().State = parent.promise().State;
    m_Handle.promise().Continuation = parent;
    if (parent.promise().State) parent.promise().State->Leaf = m_Handle;
    return m_Handle;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().State;
    if (!s) return;
    // Leaf has to be the coroutine that is waiting, not the root: resuming a parent while its
    // child waits would skip the rest of the child.
    s->Leaf = h;
    s->Wait = Kind;
    s->Remaining = Seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().State;
    if (!s) return;
    s->Leaf = h;
    s->Wait = WaitKind::Predicate;
    // The condition can be moved out because await_ready has already tested it and await_resume
    // does not use it.
    s->Predicate = std::move(Condition);
    s->ResumeWhen = ResumeWhen;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    // An empty Routine gives a handle with Id 0, which tests false; real ids start at 1.
    if (!routine.Valid()) return {};
    std::unique_ptr<RoutineState> state;
    if (m_Spare.empty()) {
        state = std::make_unique<RoutineState>();
    } else {
        state = std::move(m_Spare.back());
        m_Spare.pop_back();
    }
    state->Id = ++m_NextId;
    // Takes the frame away from the parameter, whose destructor would otherwise destroy it when
    // Start returns.
    state->Root = routine.Release();
    state->Leaf = state->Root;
    // The promise keeps a raw pointer to the state. It stays valid when m_Routines grows, since
    // the vector moves the unique_ptrs and not the states.
    state->Root.promise().State = state.get();
    if (owner) {
        state->OwnerSlot = owner->InstanceId();
        state->OwnerGeneration = owner->Generation();
    }
    RoutineState& s = *state;
    m_Routines.push_back(std::move(state));
    if (OwnerGone(s)) {
        s.Cancelled = true;
    } else if (OwnerPaused(s)) {
        // An inactive owner's routine begins once the object is active again.
        s.Wait = WaitKind::NextFrame;
        s.SuspendedFrame = m_Frame;
    } else {
        Resume(s);
    }
    return RoutineHandle{s.Id};
}

// Sets a flag and leaves the frame alone, because a routine may stop itself and a running frame
// must not be destroyed. Its locals live on until the next Sweep.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : m_Routines)
        if (s->Id == handle.Id) s->Cancelled = true;
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    for (auto& s : m_Routines)
        if (s->OwnerSlot == owner->InstanceId()) s->Cancelled = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : m_Routines)
        if (s->Id == handle.Id) return !s->Cancelled && !s->Done;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& s : m_Routines) n += (s->Cancelled || s->Done) ? 0 : 1;
    return n;
}

// Slot 0 marks a routine without an owner, which is neither gone nor paused.
bool RoutineScheduler::OwnerGone(const RoutineState& s) const {
    return s.OwnerSlot != 0 && !InstanceRegistry::Resolve(s.OwnerSlot, s.OwnerGeneration);
}

bool RoutineScheduler::OwnerPaused(const RoutineState& s) const {
    if (s.OwnerSlot == 0) return false;
    auto* owner = static_cast<Component*>(InstanceRegistry::Resolve(s.OwnerSlot, s.OwnerGeneration));
    return !owner || !owner->GetObject().ActiveInHierarchy();
}

// Wait and Predicate are cleared before resuming because the coroutine writes its next wait during
// the call. m_Depth counts nested calls, as when a routine starts another, and keeps Sweep away
// until the outermost has returned. Awaiting something that records no wait leaves WaitKind::None,
// which neither phase resumes.
void RoutineScheduler::Resume(RoutineState& s) {
    s.Wait = WaitKind::None;
    s.Predicate = nullptr;
    s.Running = true;
    ++m_Depth;
    s.Leaf.resume();
    --m_Depth;
    s.Running = false;
    s.SuspendedFrame = m_Frame;
    if (s.Wait == WaitKind::None && !s.Done) s.Done = s.Root.done();
}

void RoutineScheduler::ResumeFrame(float scaledDelta, float unscaledDelta, uint64_t frame) {
    m_Frame = frame;
    // The count is fixed up front: routines started during the loop are appended and have already
    // run to their first wait. Indexing is needed because such an append may reallocate the
    // vector.
    const size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *m_Routines[i];
        if (s.Cancelled || s.Done || s.Running) continue;
        if (OwnerGone(s)) {
            s.Cancelled = true;
            continue;
        }
        // Tested before the timers are touched, so a paused routine's remaining seconds stand
        // still. The frame test keeps a wait recorded under frame 10 from being met by a call that
        // also passes 10.
        if (OwnerPaused(s) || s.SuspendedFrame == frame) continue;
        bool ready = false;
        switch (s.Wait) {
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::ScaledSeconds:
                // Waiting 0.5 s with steps of 0.2 leaves 0.3, 0.1, then -0.1, so it resumes on the
                // third step. The overshoot is not carried into the next wait.
                s.Remaining -= scaledDelta;
                ready = s.Remaining <= 0.0f;
                break;
            case WaitKind::RealSeconds:
                s.Remaining -= unscaledDelta;
                ready = s.Remaining <= 0.0f;
                break;
            // An empty predicate counts as met. WaitWhile comes here with ResumeWhen false, so it
            // resumes once the condition returns false.
            case WaitKind::Predicate: ready = !s.Predicate || s.Predicate() == s.ResumeWhen; break;
            case WaitKind::EndOfFrame:
            case WaitKind::None: break;
        }
        if (ready) Resume(*m_Routines[i]);
    }
    if (m_Depth == 0) Sweep();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    m_Frame = frame;
    const size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *m_Routines[i];
        // SuspendedFrame is not tested here: a routine that reached EndOfFrame during this frame
        // must resume in this same frame.
        if (s.Cancelled || s.Done || s.Running || s.Wait != WaitKind::EndOfFrame) continue;
        if (OwnerGone(s)) {
            s.Cancelled = true;
            continue;
        }
        if (OwnerPaused(s)) continue;
        Resume(s);
    }
    if (m_Depth == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    // Destroying a frame runs its locals' destructors, which may start or stop routines: detach first.
    for (size_t i = 0; i < m_Routines.size();) {
        RoutineState& s = *m_Routines[i];
        if ((s.Cancelled || s.Done) && !s.Running) {
            std::unique_ptr<RoutineState> dead = std::move(m_Routines[i]);
            // The next entry slides into position i, so i stays put. erase keeps the others in
            // start order, and routines started by the destructors below land at the end, where
            // this loop still reaches them.
            m_Routines.erase(m_Routines.begin() + static_cast<std::ptrdiff_t>(i));
            if (dead->Root) dead->Root.destroy();
            Recycle(std::move(dead));
        } else {
            ++i;
        }
    }
}

// The reset matters to Start, which sets just the id, handles and owner and relies on defaults for
// the rest.
void RoutineScheduler::Recycle(std::unique_ptr<RoutineState> state) {
    *state = RoutineState{};  // drops a predicate's captures now, not when the state serves again
    // As many spares as routines have run at once, so a steady rhythm of starts and ends allocates nothing.
    if (m_Spare.capacity() < m_Routines.capacity()) m_Spare.reserve(m_Routines.capacity());
    m_Spare.push_back(std::move(state));
}

// Flags everything first, so destructors that ask see no old routine running, then repeats until
// routines started by those destructors are gone too. Running is not consulted, so call it from
// outside any routine.
void RoutineScheduler::Clear() {
    for (auto& s : m_Routines) s->Cancelled = true;
    while (!m_Routines.empty()) {
        std::unique_ptr<RoutineState> dead = std::move(m_Routines.back());
        m_Routines.pop_back();
        if (dead->Root) dead->Root.destroy();
    }
}

}  // namespace engine
