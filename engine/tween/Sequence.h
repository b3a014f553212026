#pragma once
// A sequence is a timeline of tweens, nested sequences and callbacks, played as one tween.
//
//     auto s = Sequence::Create();
//     s.Append(Tween::Scale(icon, 0.0f, 0.1f))
//         .AppendCallback([this] { SwapIcon(); })
//         .Append(Tween::Scale(icon, 1.0f, 0.1f));
//
// - It plays as soon as it is made, like a tween, and is gone once complete; an empty one completes at its first
//   frame. Its length is the end of its last item (intervals included).
// - Items take their place when added: Append at the current end, Insert at a time, Join at the start of the
//   item added last. A tween's own delay and loops count inside its place. Only a tween that has not yet played
//   a frame can be added (others are refused with an error); an endless one plays once inside a sequence.
// - Each nested tween captures its start value when the play head reaches it. Items passed in one frame run in
//   time order: a callback at 0.5 runs after everything before it, before everything after it.
// - The sequence's ease (Linear unless set) bends the whole timeline's time; each tween keeps its own ease too.
// - Loops: Restart puts every nested tween back to its start value and plays again; Yoyo plays it backwards,
//   running callbacks as the head passes them either way. Nested tweens begin only once.
// - Items added while it plays are placed no earlier than the play head (time already passed is not replayed).
// - Killing a sequence kills everything in it silently; killing a nested tween leaves its place empty.

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    static Sequence Create();

    Sequence& Append(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already in the sequence later by seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The options of Tween, returning the sequence for chaining.
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetEase(const Curve& curve) { Tween::SetEase(curve); return *this; }
    Sequence& SetLoops(int count, LoopMode mode = LoopMode::Restart) { Tween::SetLoops(count, mode); return *this; }
    Sequence& SetUnscaled(bool unscaled = true) { Tween::SetUnscaled(unscaled); return *this; }
    Sequence& SetTarget(const Instance* target) { Tween::SetTarget(target); return *this; }
    Sequence& SetId(const void* id) { Tween::SetId(id); return *this; }
    Sequence& OnStart(std::function<void()> f) { Tween::OnStart(std::move(f)); return *this; }
    Sequence& OnUpdate(std::function<void()> f) { Tween::OnUpdate(std::move(f)); return *this; }
    Sequence& OnLoop(std::function<void()> f) { Tween::OnLoop(std::move(f)); return *this; }
    Sequence& OnComplete(std::function<void()> f) { Tween::OnComplete(std::move(f)); return *this; }
    Sequence& OnKill(std::function<void()> f) { Tween::OnKill(std::move(f)); return *this; }

private:
    explicit Sequence(const TweenRef& ref) : Tween(ref) {}
};

}  // namespace engine
