#pragma once
// Owns and advances every tween and sequence of one world.
//
// Each world gets one runner, made and hooked into the world's Animate phase (after Update and routines, before
// LateUpdate) the first time anything asks for it: creating a tween does, and so does TweenRunner::Of(world),
// which an app may call once at start-up to fix the hook's place among the other Animate hooks. The runner lives
// inside that hook, so it goes when its world goes; handles to its tweens then read as inactive.
//
// Time. A tween advances each frame by
//     Time::DeltaTime() x TimeFactor()           (the default: scaled time; DeltaTime already carries TimeScale)
//     Time::UnscaledDeltaTime()                  (tweens set unscaled: real time, neither scale nor factor)
// so slow motion that sets TimeScale to s and the factor to 1/s keeps every scaled tween in real time.
//
// Storage. Tweens are records in a pool of fixed blocks with a free list; handles carry a generation, so a handle
// to a finished or killed tween reads as inactive even after its record serves a new tween. Running tweens cost
// no allocation per frame; creating one allocates only when the pool grows or a callback is too big for
// std::function's inline buffer.
//
// Order. Tweens advance in creation order, so two tweens on one property created in the same frame apply in that
// order (a zero-length one created first lands before the second captures its start). A tween made before the
// runner's pass advances by that frame's delta; one made during or after it (from a tween callback, LateUpdate)
// starts with the next frame.

#include "engine/core/Curve.h"
#include "engine/core/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Instance;
class World;

enum class LoopMode : uint8_t {
    Restart,  // every cycle plays from the start
    Yoyo,     // every other cycle plays backwards
};

// Where a tween lives in its runner. Reads as inactive once the tween has finished or been killed.
struct TweenRef {
    uint32_t Runner = 0;
    uint32_t Index = 0;
    uint32_t Generation = 0;
    bool operator==(const TweenRef&) const = default;
};

class TweenRunner {
public:
    // The runner of that world, attached to its Animate phase on first use.
    static TweenRunner& Of(World& world);
    // The runner of World::Current().
    static TweenRunner& Current();

    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    World& GetWorld() const { return m_World; }

    // Multiplies the scaled time of every tween that is not unscaled. Must be finite and >= 0; anything else is
    // logged and ignored.
    void SetTimeFactor(float factor);
    float TimeFactor() const { return m_TimeFactor; }

    // Kills every tween and sequence aimed at target (see Tween::SetTarget; transform shortcuts aim at the
    // transform's object), or carrying that id; complete = true first plays each to its end. Returns how many.
    int KillAll(const Instance& target, bool complete = false);
    int KillById(const void* id, bool complete = false);
    // Kills every tween and sequence of this world: each one's OnKill runs; tweens nested in a sequence go
    // silently with it.
    int KillAll();

    // Tweens and sequences alive, nested ones included; and how many records the pool holds.
    size_t ActiveCount() const { return m_Active; }
    size_t Capacity() const { return m_Blocks.size() * c_BlockSize; }

    // One frame: called by the world's Animate hook with the frame's scaled and real deltas. Benchmarks and tools
    // may call it directly.
    void Advance(float scaledDelta, float realDelta);

private:
    friend class Tween;
    friend class Sequence;

    static constexpr uint32_t c_None = UINT32_MAX;
    static constexpr size_t c_BlockSize = 256;

    enum class NodeKind : uint8_t { Property, Sequence };

    // One entry of a sequence's timeline: a nested tween, or a callback when Child is c_None.
    struct Item {
        float Start = 0.0f;
        float End = 0.0f;  // last known end, kept when the child is killed so the timeline does not shrink
        uint32_t Child = c_None;
        uint32_t ChildGeneration = 0;
        bool Due = false;  // a callback added where the head already stood: it runs at the next walk
        std::function<void()> Callback;
    };

    struct Node {
        uint32_t Generation = 1;
        bool Alive = false;
        NodeKind Kind = NodeKind::Property;
        uint32_t Parent = c_None;  // the sequence that drives it; c_None for tweens the runner drives

        // Timing. One cycle lasts Duration (a sequence's is its timeline's length); Loops < 0 repeats without end.
        float Delay = 0.0f;
        float Duration = 0.0f;
        int Loops = 1;
        LoopMode Mode = LoopMode::Restart;
        Ease Easing = c_DefaultEase;
        bool UseCurve = false;
        Curve EasingCurve;

        // Play state.
        double Clock = 0.0;      // seconds advanced so far, delay included (tweens the runner drives)
        int Cycle = 0;           // the cycle last shown
        float Position = 0.0f;   // property: time into that cycle; sequence: its play head (-1: before the start)
        bool Begun = false;      // the delay is over, start values are captured, OnStart ran
        bool Completed = false;  // resting at its end
        bool AtStart = false;    // resting at its start
        bool Paused = false;
        bool Unscaled = false;
        bool Relative = false;
        bool FromGiven = false;
        bool InPlay = false;     // a sequence walking its timeline: additions wait in Pending
        bool Completing = false;

        // Target and id.
        bool HasTarget = false;
        uint32_t TargetSlot = 0;
        uint32_t TargetGeneration = 0;
        const void* Id = nullptr;

        // Property.
        TweenBlend Blend = TweenBlend::Lerp;
        Vector4 Given{0.0f};
        Vector4 From{0.0f};
        Vector4 To{0.0f};
        std::function<Vector4()> Read;
        std::function<void(const Vector4&)> Write;

        // Sequence.
        std::vector<Item> Items;    // by start time
        std::vector<Item> Pending;  // added during the sequence's own walk; merged in after it
        float Cursor = 0.0f;      // end of appended content, intervals included
        float LastStart = 0.0f;   // where Join inserts

        std::function<void()> OnStart;
        std::function<void()> OnUpdate;
        std::function<void()> OnLoop;
        std::function<void()> OnComplete;
        std::function<void()> OnKill;
    };

    struct RootEntry {
        uint32_t Index;
        uint32_t Generation;
    };

    // Keeps records alive while callbacks may still be running on them; frees killed ones when the last ends.
    class BusyScope {
    public:
        explicit BusyScope(TweenRunner& runner) : m_Runner(runner) { ++m_Runner.m_Busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenRunner& m_Runner;
    };

    explicit TweenRunner(World& world);

    // Handles.
    static TweenRunner* Find(uint32_t serial);
    // The live record a handle refers to, with its runner; null when the handle is none, finished or killed.
    static Node* Resolve(const TweenRef& ref, TweenRunner** runner = nullptr);
    TweenRef RefOf(uint32_t index) const { return {m_Serial, index, At(index).Generation}; }
    Node& At(uint32_t index) const { return m_Blocks[index / c_BlockSize][index % c_BlockSize]; }
    bool IsLive(uint32_t index, uint32_t generation) const {
        const Node& n = At(index);
        return n.Alive && n.Generation == generation;
    }

    // Creation.
    uint32_t Allocate(NodeKind kind, const Instance* target);
    TweenRef CreateProperty(TweenBlend blend, const Instance* target, std::function<Vector4()> read,
                            std::function<void(const Vector4&)> write, const Vector4& end, float duration);
    TweenRef CreateSequence();

    // Sequences.
    bool Adopt(uint32_t sequence, uint32_t child);
    void InsertItem(uint32_t sequence, Item item);
    void MergePending(Node& sequence);
    static bool HasDue(const Node& sequence);
    float SequenceLength(uint32_t sequence);
    float ItemEnd(Item& item);
    float SpanOf(uint32_t index);

    // Playing.
    float CycleLength(uint32_t index);
    int PlayedLoops(const Node& n) const;
    float EasedShare(const Node& n, float progress) const;
    bool GoTo(uint32_t index, double time);
    bool Begin(uint32_t index);
    void Show(Node& n, float progress);
    bool PlayHead(uint32_t sequence, float head);
    bool Visit(uint32_t sequence, uint32_t generation, size_t item, float from, float to);
    void Rewind(uint32_t index);
    void RewindItems(uint32_t sequence);
    bool Fire(const std::function<void()>& callback, uint32_t index, uint32_t generation);
    bool TargetLost(const Node& n) const;

    // Ending.
    void Complete(uint32_t index);
    void Kill(uint32_t index, bool complete);
    void Finish(uint32_t index);          // done or killed: OnKill runs, then the record goes
    void Discard(uint32_t index);         // gone without a word (its target died, or its sequence did)
    void Retire(uint32_t index);
    void Grow();  // one more block of records
    void FlushRetired();
    static void Reset(Node& n);

    World& m_World;
    uint32_t m_Serial;
    float m_TimeFactor = 1.0f;
    std::vector<std::unique_ptr<Node[]>> m_Blocks;
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Retired;
    std::vector<std::vector<Item>> m_SpareItems;  // item lists of finished sequences, for the next ones
    std::vector<RootEntry> m_Roots;  // creation order
    size_t m_Active = 0;
    int m_Busy = 0;
};

}  // namespace engine
