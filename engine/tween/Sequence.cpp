/*
 * Builds a timeline by resolving the sequence's handle to its node in the runner and adding items
 * or moving times there. Append and Join only work out a start time and go through Insert, as
 * AppendCallback does through InsertCallback. A handle that no longer resolves makes a call do
 * nothing, yet it still returns the sequence, so chains need no checks.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {
namespace {

float CheckedTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Error("Sequence {} {} is not a finite number >= 0; using 0", what, seconds);
    return 0.0f;
}

}  // namespace

Sequence Sequence::Create() { return Sequence(TweenRunner::Current().CreateSequence()); }

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    TweenRunner* runner = nullptr;
    if (!TweenRunner::Resolve(m_Ref, &runner)) return *this;
    TweenRunner* tweenRunner = nullptr;
    // An inactive tween (one made on a destroyed object, say) has nothing to add.
    if (!TweenRunner::Resolve(tween.Ref(), &tweenRunner)) return *this;
    // Must come before Adopt, which takes bare indices: an index from another runner would name an
    // unrelated node in this one.
    if (tweenRunner != runner) {
        Log::Error("A tween of another world cannot join this sequence");
        return *this;
    }
    // A refused tween gets no item, so the timeline stays as it was.
    if (!runner->Adopt(m_Ref.Index, tween.Ref().Index)) return *this;
    TweenRunner::Item item;
    item.Start = CheckedTime(atTime, "insertion time");
    item.Child = tween.Ref().Index;
    item.ChildGeneration = tween.Ref().Generation;
    runner->InsertItem(m_Ref.Index, std::move(item));
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    TweenRunner* runner = nullptr;
    if (!TweenRunner::Resolve(m_Ref, &runner)) return *this;
    return Insert(runner->SequenceLength(m_Ref.Index), tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    auto* n = TweenRunner::Resolve(m_Ref);
    if (!n) return *this;
    return Insert(n->LastStart, tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRunner* runner = nullptr;
    auto* n = TweenRunner::Resolve(m_Ref, &runner);
    if (!n) return *this;
    const float length = runner->SequenceLength(m_Ref.Index);
    // Adds no item and leaves LastStart alone: a length of 2 and an interval of 0.5 put Cursor at
    // 2.5, while a following Join still uses the earlier start.
    n->Cursor = length + CheckedTime(seconds, "interval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* n = TweenRunner::Resolve(m_Ref);
    if (!n) return *this;
    if (n->Begun) {
        Log::Warning("A sequence that has begun cannot be shifted; the interval is ignored");
        return *this;
    }
    const float shift = CheckedTime(seconds, "interval");
    // Both lists, Cursor and LastStart must shift by the same amount, or later Append and Join
    // calls would land out of step with the items. With a shift of 0.5, an item at 1 to 2 moves to
    // 1.5 to 2.5.
    for (std::vector<TweenRunner::Item>* items : {&n->Items, &n->Pending}) {
        for (TweenRunner::Item& item : *items) {
            item.Start += shift;
            item.End += shift;
        }
    }
    n->Cursor += shift;
    n->LastStart += shift;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenRunner* runner = nullptr;
    if (!TweenRunner::Resolve(m_Ref, &runner)) return *this;
    return InsertCallback(runner->SequenceLength(m_Ref.Index), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    TweenRunner* runner = nullptr;
    // An empty callback is dropped here, since calling an empty std::function throws.
    if (!TweenRunner::Resolve(m_Ref, &runner) || !callback) return *this;
    TweenRunner::Item item;
    item.Start = CheckedTime(atTime, "callback time");
    item.Callback = std::move(callback);
    runner->InsertItem(m_Ref.Index, std::move(item));
    return *this;
}

}  // namespace engine
