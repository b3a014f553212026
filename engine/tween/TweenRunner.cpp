#include "engine/tween/TweenRunner.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

std::vector<TweenRunner*> s_Runners;
uint32_t s_LastSerial = 0;

// A sequence whose cycles are tiny next to a frame would otherwise walk thousands of cycles in one step.
constexpr int c_MaxCyclesPerStep = 256;

Vector4 Blend(TweenBlend blend, const Vector4& from, const Vector4& to, float share) {
    if (blend == TweenBlend::Slerp) {
        const Quaternion q = glm::normalize(
            glm::slerp(TweenValue<Quaternion>::Unpack(from), TweenValue<Quaternion>::Unpack(to), share));
        return TweenValue<Quaternion>::Pack(q);
    }
    return {std::lerp(from.x, to.x, share), std::lerp(from.y, to.y, share), std::lerp(from.z, to.z, share),
            std::lerp(from.w, to.w, share)};
}

}  // namespace

// ---- Runners and handles ---------------------------------------------------------------------------------

TweenRunner& TweenRunner::Of(World& world) {
    for (TweenRunner* runner : s_Runners)
        if (&runner->m_World == &world) return *runner;
    // The hook owns the runner, so the runner is destroyed with the world's hooks: no runner outlives its world
    // and no world address, reused later, finds a stale one.
    std::shared_ptr<TweenRunner> runner(new TweenRunner(world));
    TweenRunner& result = *runner;
    world.AddHook(FramePhase::Animate, [runner] {
        const TimeState& time = runner->m_World.GetTime();
        runner->Advance(time.DeltaTime, time.UnscaledDeltaTime);
    });
    return result;
}

TweenRunner& TweenRunner::Current() { return Of(World::Current()); }

TweenRunner::TweenRunner(World& world) : m_World(world), m_Serial(++s_LastSerial) {
    s_Runners.push_back(this);
    // The first block of records now, so the first tween of a run (made mid-play) allocates nothing.
    Grow();
}

TweenRunner::~TweenRunner() { std::erase(s_Runners, this); }

TweenRunner* TweenRunner::Find(uint32_t serial) {
    for (TweenRunner* runner : s_Runners)
        if (runner->m_Serial == serial) return runner;
    return nullptr;
}

TweenRunner::Node* TweenRunner::Resolve(const TweenRef& ref, TweenRunner** runnerOut) {
    if (ref.Runner == 0) return nullptr;
    TweenRunner* runner = Find(ref.Runner);
    if (!runner || ref.Index >= runner->Capacity() || !runner->IsLive(ref.Index, ref.Generation)) return nullptr;
    if (runnerOut) *runnerOut = runner;
    return &runner->At(ref.Index);
}

TweenRunner::BusyScope::~BusyScope() {
    if (--m_Runner.m_Busy == 0) m_Runner.FlushRetired();
}

void TweenRunner::SetTimeFactor(float factor) {
    if (!std::isfinite(factor) || factor < 0.0f) {
        Log::Error("Tween time factor {} is not a finite number >= 0; keeping {}", factor, m_TimeFactor);
        return;
    }
    m_TimeFactor = factor;
}

// ---- Creation ----------------------------------------------------------------------------------------------

void TweenRunner::Grow() {
    const auto base = static_cast<uint32_t>(m_Blocks.size() * c_BlockSize);
    m_Blocks.push_back(std::make_unique<Node[]>(c_BlockSize));
    // Every list of records holds at most one entry a record: sized with the pool, none grows mid-run.
    m_Free.reserve(Capacity());
    m_Roots.reserve(Capacity());
    m_Retired.reserve(Capacity());
    m_SpareItems.reserve(Capacity());
    // Lowest index on top, so a fresh pool hands out records in order.
    for (uint32_t i = c_BlockSize; i-- > 0;) m_Free.push_back(base + i);
}

uint32_t TweenRunner::Allocate(NodeKind kind, const Instance* target) {
    if (m_Free.empty()) Grow();
    const uint32_t index = m_Free.back();
    m_Free.pop_back();
    Node& n = At(index);
    n.Alive = true;
    n.Kind = kind;
    if (target) {
        n.HasTarget = true;
        n.TargetSlot = target->InstanceId();
        n.TargetGeneration = target->Generation();
    }
    m_Roots.push_back({index, n.Generation});
    ++m_Active;
    return index;
}

TweenRef TweenRunner::CreateProperty(TweenBlend blend, const Instance* target, std::function<Vector4()> read,
                                     std::function<void(const Vector4&)> write, const Vector4& end,
                                     float duration) {
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Error("Tween duration {} is not a finite number >= 0; using 0", duration);
        duration = 0.0f;
    }
    const uint32_t index = Allocate(NodeKind::Property, target);
    Node& n = At(index);
    n.Blend = blend;
    n.Read = std::move(read);
    n.Write = std::move(write);
    n.Given = end;
    n.Duration = duration;
    return RefOf(index);
}

TweenRef TweenRunner::CreateSequence() {
    const uint32_t index = Allocate(NodeKind::Sequence, nullptr);
    Node& n = At(index);
    // Records are handed out whatever they were before, so a timeline's buffer follows sequences, not records:
    // an endless loop rebuilt every cycle (a boss's flight) then grows nothing once a few have run.
    if (n.Items.capacity() == 0 && !m_SpareItems.empty()) {
        n.Items = std::move(m_SpareItems.back());
        m_SpareItems.pop_back();
    }
    if (n.Items.capacity() < c_SequenceItems) n.Items.reserve(c_SequenceItems);
    n.Easing = Ease::Linear;
    n.Position = -1.0f;
    return RefOf(index);
}

// ---- Sequences -----------------------------------------------------------------------------------------------

bool TweenRunner::Adopt(uint32_t sequence, uint32_t child) {
    Node& c = At(child);
    if (c.Parent != c_None) {
        Log::Error("A tween can belong to one sequence only; it stays where it is");
        return false;
    }
    if (c.Begun || c.Clock > 0.0) {
        Log::Error("A tween that has already played cannot be added to a sequence; it keeps playing on its own");
        return false;
    }
    for (uint32_t p = sequence; p != c_None; p = At(p).Parent) {
        if (p == child) {
            Log::Error("A sequence cannot contain itself");
            return false;
        }
    }
    if (c.Loops < 0) {
        Log::Warning("An endless tween plays once inside a sequence");
        c.Loops = 1;
    }
    c.Parent = sequence;
    c.Paused = false;
    return true;
}

void TweenRunner::InsertItem(uint32_t sequence, Item item) {
    Node& s = At(sequence);
    // Time the head has already passed is not replayed: the item plays from where the head stands.
    if (s.Begun && item.Start <= s.Position) {
        item.Start = s.Position;
        item.Due = item.Child == c_None;
    }
    item.End = item.Child == c_None ? item.Start : item.Start + SpanOf(item.Child);
    s.LastStart = item.Start;
    if (s.InPlay) {
        s.Pending.push_back(std::move(item));
        return;
    }
    const auto at = std::upper_bound(s.Items.begin(), s.Items.end(), item.Start,
                                     [](float start, const Item& i) { return start < i.Start; });
    s.Items.insert(at, std::move(item));
}

void TweenRunner::MergePending(Node& s) {
    for (Item& item : s.Pending) {
        const auto at = std::upper_bound(s.Items.begin(), s.Items.end(), item.Start,
                                         [](float start, const Item& i) { return start < i.Start; });
        s.Items.insert(at, std::move(item));
    }
    s.Pending.clear();
}

bool TweenRunner::HasDue(const Node& s) {
    for (const Item& item : s.Items)
        if (item.Due) return true;
    return false;
}

float TweenRunner::ItemEnd(Item& item) {
    if (item.Child != c_None && IsLive(item.Child, item.ChildGeneration)) item.End = item.Start + SpanOf(item.Child);
    return item.End;
}

float TweenRunner::SequenceLength(uint32_t sequence) {
    Node& s = At(sequence);
    float length = s.Cursor;
    for (Item& item : s.Items) length = std::max(length, ItemEnd(item));
    for (Item& item : s.Pending) length = std::max(length, ItemEnd(item));
    return length;
}

float TweenRunner::SpanOf(uint32_t index) {
    const Node& n = At(index);
    return n.Delay + CycleLength(index) * static_cast<float>(std::max(PlayedLoops(n), 1));
}

// ---- Playing -------------------------------------------------------------------------------------------------

float TweenRunner::CycleLength(uint32_t index) {
    const Node& n = At(index);
    return n.Kind == NodeKind::Property ? n.Duration : SequenceLength(index);
}

int TweenRunner::PlayedLoops(const Node& n) const {
    if (n.Loops < 0) return n.Parent != c_None ? 1 : -1;
    return std::max(n.Loops, 1);
}

float TweenRunner::EasedShare(const Node& n, float progress) const {
    progress = std::clamp(progress, 0.0f, 1.0f);
    return n.UseCurve ? n.EasingCurve.Evaluate(progress) : EaseValue(n.Easing, progress);
}

bool TweenRunner::TargetLost(const Node& n) const {
    return n.HasTarget && !InstanceRegistry::Resolve(n.TargetSlot, n.TargetGeneration);
}

bool TweenRunner::Fire(const std::function<void()>& callback, uint32_t index, uint32_t generation) {
    // Records killed meanwhile are only freed once the runner is idle, so the callback stays valid while it runs.
    if (callback) callback();
    return IsLive(index, generation);
}

bool TweenRunner::Begin(uint32_t index) {
    Node& n = At(index);
    const uint32_t generation = n.Generation;
    n.Begun = true;
    if (n.Kind == NodeKind::Property) {
        const Vector4 current = n.Read();
        Vector4 given = n.Given;
        if (n.Relative) {
            given = n.Blend == TweenBlend::Slerp
                        ? TweenValue<Quaternion>::Pack(TweenValue<Quaternion>::Unpack(current) *
                                                       TweenValue<Quaternion>::Unpack(given))
                        : current + given;
        }
        n.From = n.FromGiven ? given : current;
        n.To = n.FromGiven ? current : given;
    } else {
        n.Position = -1.0f;
    }
    if (!Fire(n.OnStart, index, generation)) return false;
    if (TargetLost(n)) {
        Discard(index);
        return false;
    }
    return true;
}

void TweenRunner::Show(Node& n, float progress) {
    n.Write(Blend(n.Blend, n.From, n.To, EasedShare(n, progress)));
}

bool TweenRunner::GoTo(uint32_t index, double time) {
    Node& n = At(index);
    const uint32_t generation = n.Generation;
    if (TargetLost(n)) {
        Discard(index);
        return false;
    }
    if (!n.Begun) {
        if (time < n.Delay) return true;
        if (!Begin(index)) return false;
    }

    // Where this time falls: which cycle, how far into it, and whether the whole tween is over.
    const double length = CycleLength(index);
    const int loops = PlayedLoops(n);
    const double t = time - n.Delay;
    int cycle = 0;
    double local = 0.0;     // time into the cycle
    double fraction = 0.0;  // the same as a share of the cycle
    bool atEnd = false;
    if (length <= 0.0) {
        // Zero length: at its end as soon as it has begun, all its cycles passed at once.
        atEnd = t >= 0.0;
        if (atEnd) cycle = std::max(loops, 1) - 1;
    } else if (t <= 0.0) {
        // Before its start: only a parent playing backwards brings a begun tween here.
        if (n.Kind == NodeKind::Sequence && t < 0.0 && n.Cycle == 0 && n.Position < 0.0f) return true;
    } else if (loops > 0 && t >= length * loops) {
        cycle = loops - 1;
        local = length;
        atEnd = true;
    } else {
        const double cycles = t / length;
        const double whole = std::floor(cycles);
        cycle = whole >= std::numeric_limits<int>::max() - 1 ? std::numeric_limits<int>::max() - 1
                                                             : static_cast<int>(whole);
        fraction = cycles - whole;
        local = fraction * length;
    }
    if (atEnd && n.Completed) return true;
    if (!atEnd && cycle == 0 && local <= 0.0 && n.AtStart) return true;

    float progress = atEnd || length <= 0.0 ? 1.0f : static_cast<float>(fraction);
    if (n.Mode == LoopMode::Yoyo && cycle % 2 == 1) progress = 1.0f - progress;

    if (n.Kind == NodeKind::Property) {
        const int finishedBefore = n.Completed ? n.Cycle + 1 : n.Cycle;
        Show(n, progress);
        n.Cycle = cycle;
        n.Position = static_cast<float>(local);
        n.AtStart = !atEnd && cycle == 0 && local <= 0.0;
        if (!Fire(n.OnUpdate, index, generation)) return false;
        for (int i = finishedBefore, finished = atEnd ? cycle + 1 : cycle; i < finished; ++i)
            if (!Fire(n.OnLoop, index, generation)) return false;
    } else {
        // Cross each cycle boundary by playing to it, so nothing close to the end of a cycle is skipped.
        for (int crossed = 0; n.Cycle < cycle; ++crossed) {
            if (crossed == c_MaxCyclesPerStep) {
                n.Cycle = cycle;
                if (n.Mode == LoopMode::Restart) RewindItems(index);
                break;
            }
            const bool backwards = n.Mode == LoopMode::Yoyo && n.Cycle % 2 == 1;
            if (!PlayHead(index, backwards ? 0.0f : static_cast<float>(length))) return false;
            ++n.Cycle;
            if (!Fire(n.OnLoop, index, generation)) return false;
            if (n.Mode == LoopMode::Restart) RewindItems(index);
        }
        if (n.Cycle > cycle) {
            // A parent playing backwards took it into an earlier cycle: start that cycle over.
            n.Cycle = cycle;
            RewindItems(index);
        }
        const float head = std::clamp(static_cast<float>(length) * EasedShare(n, progress), 0.0f,
                                      static_cast<float>(length));
        if (!PlayHead(index, head)) return false;
        // Items added during the walk may lie beyond the old end, or be callbacks still to run: not over yet.
        if (atEnd && (HasDue(n) || SequenceLength(index) > length)) atEnd = false;
        n.AtStart = false;
        if (!Fire(n.OnUpdate, index, generation)) return false;
        if (atEnd && !n.Completed && !Fire(n.OnLoop, index, generation)) return false;
    }

    if (!atEnd) {
        n.Completed = false;
        return true;
    }
    if (!n.Completed) {
        n.Completed = true;
        if (!Fire(n.OnComplete, index, generation)) return false;
    }
    return true;
}

bool TweenRunner::PlayHead(uint32_t sequence, float head) {
    Node& s = At(sequence);
    const uint32_t generation = s.Generation;
    // Completing a sequence from one of its own callbacks walks it again from inside the walk: the inner walk
    // must leave the items where the outer one expects them.
    const bool nested = s.InPlay;
    if (!nested && !s.Pending.empty()) MergePending(s);
    const float from = s.Position;
    const size_t count = s.Items.size();
    s.InPlay = true;
    if (head >= from) {
        for (size_t i = 0; i < count; ++i)
            if (!Visit(sequence, generation, i, from, head)) return false;
    } else {
        for (size_t i = count; i-- > 0;)
            if (!Visit(sequence, generation, i, from, head)) return false;
    }
    s.InPlay = nested;
    s.Position = head;
    if (!nested && !s.Pending.empty()) MergePending(s);
    return true;
}

bool TweenRunner::Visit(uint32_t sequence, uint32_t generation, size_t i, float from, float to) {
    // Items cannot move while the sequence walks them (additions wait in Pending), so the reference holds.
    Item& item = At(sequence).Items[i];
    if (item.Child == c_None) {
        const bool passed = item.Due || (to >= from ? (from < item.Start && item.Start <= to)
                                                    : (to <= item.Start && item.Start < from));
        if (!passed) return true;
        item.Due = false;
        // The head stands on the callback while it runs: a walk started from inside it (completing the sequence)
        // goes on from here rather than passing the callback again.
        At(sequence).Position = item.Start;
        return Fire(item.Callback, sequence, generation);
    }
    if (IsLive(item.Child, item.ChildGeneration)) GoTo(item.Child, static_cast<double>(to) - item.Start);
    return IsLive(sequence, generation);
}

void TweenRunner::Rewind(uint32_t index) {
    Node& n = At(index);
    if (!n.Begun) return;
    if (n.Kind == NodeKind::Property) {
        Show(n, 0.0f);
        n.AtStart = true;
    } else {
        RewindItems(index);
        n.AtStart = false;
    }
    n.Cycle = 0;
    n.Completed = false;
}

void TweenRunner::RewindItems(uint32_t sequence) {
    Node& s = At(sequence);
    for (size_t i = s.Items.size(); i-- > 0;) {
        const Item& item = s.Items[i];
        if (item.Child != c_None && IsLive(item.Child, item.ChildGeneration)) Rewind(item.Child);
    }
    s.Position = -1.0f;
}

void TweenRunner::Advance(float scaledDelta, float realDelta) {
    BusyScope busy(*this);
    const double scaled = static_cast<double>(std::max(scaledDelta, 0.0f)) * m_TimeFactor;
    const double real = std::max(realDelta, 0.0f);
    // Tweens made from callbacks during this pass are appended past `count`: they start next frame.
    const size_t count = m_Roots.size();
    for (size_t i = 0; i < count; ++i) {
        const RootEntry entry = m_Roots[i];
        if (!IsLive(entry.Index, entry.Generation)) continue;
        Node& n = At(entry.Index);
        if (n.Parent != c_None) continue;
        if (TargetLost(n)) {
            Discard(entry.Index);
            continue;
        }
        if (n.Paused) continue;
        n.Clock += n.Unscaled ? real : scaled;
        if (GoTo(entry.Index, n.Clock) && n.Completed) Finish(entry.Index);
    }
    std::erase_if(m_Roots, [this](const RootEntry& e) {
        return !IsLive(e.Index, e.Generation) || At(e.Index).Parent != c_None;
    });
}

// ---- Ending --------------------------------------------------------------------------------------------------

void TweenRunner::Complete(uint32_t index) {
    Node& n = At(index);
    // Completing from a callback that completing runs (OnUpdate on the way to the end) has nothing more to do.
    if (n.Completing) return;
    BusyScope busy(*this);
    n.Completing = true;
    const uint32_t generation = n.Generation;
    // An endless tween ends with the cycle it is in.
    if (n.Loops < 0) n.Loops = n.Begun ? n.Cycle + 1 : 1;
    const double end = n.Delay + static_cast<double>(CycleLength(index)) * PlayedLoops(n);
    if (n.Parent == c_None) n.Clock = std::max(n.Clock, end);
    if (GoTo(index, end) && IsLive(index, generation)) Finish(index);
}

void TweenRunner::Kill(uint32_t index, bool complete) {
    // No callback runs for a tween whose target is gone, even when it is killed by hand (from the target's
    // OnDestroy, say).
    if (TargetLost(At(index))) {
        BusyScope busy(*this);
        Discard(index);
    } else if (complete) {
        Complete(index);
    } else {
        Finish(index);
    }
}

void TweenRunner::Finish(uint32_t index) {
    Node& n = At(index);
    if (!n.Alive) return;
    // Busy until OnKill has run, so the record is not recycled under it.
    BusyScope busy(*this);
    Discard(index);
    if (n.OnKill) n.OnKill();
}

void TweenRunner::Discard(uint32_t index) {
    Node& n = At(index);
    if (!n.Alive) return;
    n.Alive = false;
    ++n.Generation;
    --m_Active;
    for (const std::vector<Item>* items : {&n.Items, &n.Pending})
        for (const Item& item : *items)
            if (item.Child != c_None && IsLive(item.Child, item.ChildGeneration)) Discard(item.Child);
    Retire(index);
}

void TweenRunner::Retire(uint32_t index) { m_Retired.push_back(index); }

void TweenRunner::FlushRetired() {
    // Destroying a callback may destroy what it captured, which may kill more tweens: those join this flush.
    ++m_Busy;
    for (size_t i = 0; i < m_Retired.size(); ++i) {
        const uint32_t index = m_Retired[i];
        Node& n = At(index);
        Reset(n);
        m_Free.push_back(index);
    }
    m_Retired.clear();
    --m_Busy;
}

void TweenRunner::Reset(Node& n) {
    // Keep the buffers a recycled record will want again.
    const uint32_t generation = n.Generation;
    std::vector<Item> items = std::move(n.Items);
    std::vector<Item> pending = std::move(n.Pending);
    Curve curve = std::move(n.EasingCurve);
    items.clear();
    pending.clear();
    curve.Clear();
    n = Node{};
    n.Generation = generation;
    // At most one timeline a record, so the spares never outgrow the room Grow reserved.
    if (items.capacity() > 0) m_SpareItems.push_back(std::move(items));
    n.Pending = std::move(pending);
    n.EasingCurve = std::move(curve);
}

int TweenRunner::KillAll(const Instance& target, bool complete) {
    BusyScope busy(*this);
    const auto slot = target.InstanceId();
    const auto generation = target.Generation();
    const auto capacity = static_cast<uint32_t>(Capacity());
    int killed = 0;
    for (uint32_t i = 0; i < capacity; ++i) {
        const Node& n = At(i);
        if (!n.Alive || !n.HasTarget || n.TargetSlot != slot || n.TargetGeneration != generation) continue;
        Kill(i, complete);
        ++killed;
    }
    return killed;
}

int TweenRunner::KillById(const void* id, bool complete) {
    if (!id) return 0;
    BusyScope busy(*this);
    const auto capacity = static_cast<uint32_t>(Capacity());
    int killed = 0;
    for (uint32_t i = 0; i < capacity; ++i) {
        const Node& n = At(i);
        if (!n.Alive || n.Id != id) continue;
        Kill(i, complete);
        ++killed;
    }
    return killed;
}

int TweenRunner::KillAll() {
    BusyScope busy(*this);
    int killed = 0;
    const size_t count = m_Roots.size();
    for (size_t i = 0; i < count; ++i) {
        const RootEntry entry = m_Roots[i];
        if (!IsLive(entry.Index, entry.Generation) || At(entry.Index).Parent != c_None) continue;
        Finish(entry.Index);
        ++killed;
    }
    return killed;
}

}  // namespace engine
