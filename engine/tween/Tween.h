#pragma once
// A tween eases one property from the value it has when the tween begins to an end value over a duration.
//
//     Tween::Scale(icon, 1.2f, 0.25f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([this] { Settle(); });
//     Tween::Value(0.0f, 120.0f, 0.8f, [this](float x) { ShowCount(x); });
//
// A tween plays as soon as it is made (in the world's Animate phase, see TweenRunner.h) and is gone once it has
// completed or been killed; its handle then reads as inactive and every call on it does nothing.
//
// Life of a tween:
// - It waits its delay (once, not per loop), then begins: the start value is read from the property now, not
//   when the tween was made, and OnStart runs.
// - Each frame it sets the property and runs OnUpdate. A zero-length tween sets its end value at its first frame.
// - Each finished cycle runs OnLoop; after the last one (loops < 0: never) it runs OnComplete, then OnKill.
// - Kill() stops it where it is: OnKill runs, OnComplete does not. Kill(true) and Complete() first play it to its
//   end at once (an endless tween ends its current cycle): the value lands on its end, callbacks still ahead run,
//   then OnComplete and OnKill.
// - A tween with a target (transform shortcuts aim at the transform's object; others at what SetTarget names)
//   is killed silently, without any callback, once the target is destroyed.
//
// Options are set right after creation, before the first frame; changing the timing of a running tween is
// allowed but takes effect from where it stands.
//
// Shortcuts for the properties of other modules (image colour and fill, group alpha, anchors, materials) are
// one line each in those modules' own headers, through the target overload of To:
//
//     inline Tween TweenColor(Graphic& graphic, const Color& to, float duration) {
//         return Tween::To(graphic, [](Graphic& g) { return g.GetColor(); },
//                          [](Graphic& g, const Color& c) { g.SetColor(c); }, to, duration);
//     }
//
// That keeps the tween tied to the component: it dies with it, and KillAll(component) finds it.

#include "engine/core/Curve.h"
#include "engine/core/Instance.h"
#include "engine/core/Types.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/TweenValue.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Transform;

enum class Axis : uint8_t { X, Y, Z };

// How a rotation given as Euler angles is reached.
enum class RotationPath : uint8_t {
    Shortest,  // along the shortest arc to the same orientation
    Raw,       // each angle runs numerically from its start to the value given, past 360 and back as written
};

class Tween {
public:
    // None: inactive, and every call on it is harmless.
    Tween() = default;

    // ---- Transform shortcuts. Positions and rotations are world ones unless the name says local; scale is local.
    static Tween Move(Transform& transform, const Vector3& to, float duration);
    static Tween MoveLocal(Transform& transform, const Vector3& to, float duration);
    static Tween MoveLocalAxis(Transform& transform, Axis axis, float to, float duration);
    static Tween Rotate(Transform& transform, const Quaternion& to, float duration);
    static Tween Rotate(Transform& transform, const Vector3& eulerDegrees, float duration,
                        RotationPath path = RotationPath::Shortest);
    static Tween RotateLocal(Transform& transform, const Quaternion& to, float duration);
    static Tween RotateLocal(Transform& transform, const Vector3& eulerDegrees, float duration,
                             RotationPath path = RotationPath::Shortest);
    static Tween Scale(Transform& transform, const Vector3& to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    static Tween ScaleAxis(Transform& transform, Axis axis, float to, float duration);

    // ---- A plain value from `from` to `to`, handed to onValue every frame.
    template <Tweenable V>
    static Tween Value(const V& from, const V& to, float duration,
                       std::type_identity_t<std::function<void(const V&)>> onValue);

    // ---- Any property, through a getter and a setter. Tie it to an object with SetTarget when the functions
    // reach into one.
    template <Tweenable V>
    static Tween To(std::type_identity_t<std::function<V()>> get,
                    std::type_identity_t<std::function<void(const V&)>> set, const V& to, float duration);

    // ---- A property of a target object or component: get(target) -> V and set(target, value). The functions
    // receive the target only while it is alive; the tween dies with it.
    template <class T, Tweenable V, class Get, class Set>
        requires std::is_base_of_v<Instance, T>
    static Tween To(T& target, Get get, Set set, const V& to, float duration);

    // ---- Options.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // The curve maps progress 0..1 (its time) to the share of the change (its value). A curve without keys
    // falls back to Linear.
    Tween& SetEase(const Curve& curve);
    // count: plays in all (0 is taken as 1); < 0 repeats without end. Inside a sequence an endless tween plays once.
    Tween& SetLoops(int count, LoopMode mode = LoopMode::Restart);
    // Real time: ignores both the time scale and the tween time factor.
    Tween& SetUnscaled(bool unscaled = true);
    // The end is an offset from the start value (for rotations: a further turn, in the start rotation's frame).
    Tween& SetRelative(bool relative = true);
    // Plays the other way round: from the value given to the value the property has when the tween begins.
    Tween& SetFrom(bool from = true);
    // Killed silently when the target is destroyed; found by TweenRunner::KillAll(target).
    Tween& SetTarget(const Instance* target);
    // Any key for TweenRunner::KillById (the owner's address, for instance).
    Tween& SetId(const void* id);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnLoop(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // ---- Control.
    void Kill(bool complete = false);
    void Complete();
    // Tweens inside a sequence follow it: pausing one of them is ignored with a warning.
    void Pause();
    void Play();

    // Not yet completed or killed (and its world still exists).
    bool IsActive() const;
    // Active and not paused (nor inside a paused sequence); true while it waits its delay.
    bool IsPlaying() const;
    // One cycle, in seconds (a sequence's timeline length).
    float Duration() const;

    const TweenRef& Ref() const { return m_Ref; }
    bool operator==(const Tween& other) const { return m_Ref == other.m_Ref; }

protected:
    explicit Tween(const TweenRef& ref) : m_Ref(ref) {}

    TweenRef m_Ref;

private:
    static Tween Create(TweenBlend blend, const Instance* target, std::function<Vector4()> read,
                        std::function<void(const Vector4&)> write, const Vector4& to, float duration);
};

template <Tweenable V>
Tween Tween::Value(const V& from, const V& to, float duration,
                   std::type_identity_t<std::function<void(const V&)>> onValue) {
    const Vector4 start = TweenValue<V>::Pack(from);
    return Create(
        TweenValue<V>::Blend, nullptr, [start] { return start; },
        [onValue = std::move(onValue)](const Vector4& v) {
            if (onValue) onValue(TweenValue<V>::Unpack(v));
        },
        TweenValue<V>::Pack(to), duration);
}

template <Tweenable V>
Tween Tween::To(std::type_identity_t<std::function<V()>> get,
                std::type_identity_t<std::function<void(const V&)>> set, const V& to, float duration) {
    if (!get || !set) return {};
    return Create(
        TweenValue<V>::Blend, nullptr, [get = std::move(get)] { return TweenValue<V>::Pack(get()); },
        [set = std::move(set)](const Vector4& v) { set(TweenValue<V>::Unpack(v)); }, TweenValue<V>::Pack(to),
        duration);
}

template <class T, Tweenable V, class Get, class Set>
    requires std::is_base_of_v<Instance, T>
Tween Tween::To(T& target, Get get, Set set, const V& to, float duration) {
    static_assert(std::is_invocable_v<Get&, T&>, "get must take the target");
    static_assert(std::is_invocable_v<Set&, T&, const V&>, "set must take the target and a value");
    // The runner only calls these while the target is alive, so holding its address is safe.
    T* t = &target;
    return Create(
        TweenValue<V>::Blend, &target, [t, get] { return TweenValue<V>::Pack(static_cast<V>(get(*t))); },
        [t, set](const Vector4& v) { set(*t, TweenValue<V>::Unpack(v)); }, TweenValue<V>::Pack(to), duration);
}

}  // namespace engine
