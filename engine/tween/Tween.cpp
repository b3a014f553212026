/*
 * Creates tweens and forwards what is done to their handles. The transform shortcuts pair a getter
 * with a setter and pass them through To into Create, which registers them with the current
 * runner. Options and controls resolve the handle afresh on each call and act on the runner's
 * node, so a Tween holds no animation state itself and copies of it steer the same node. When the
 * handle does not resolve, setters and controls do nothing and queries give false or 0.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {
namespace {

// Relies on Axis numbering X, Y, Z from 0, as the result indexes straight into a vector.
int AxisIndex(Axis axis) { return static_cast<int>(axis); }

// NaN, infinity and negative delays all become 0, so the tween starts without waiting instead of
// never starting.
float CheckedDelay(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Log::Error("Tween delay {} is not a finite number >= 0; using 0", seconds);
    return 0.0f;
}

}  // namespace

// The template factories end here too, with their values packed into a Vector4. A null target is
// allowed and means no lifetime tie. For a destroyed target the result is an empty handle, on
// which chained options have no effect.
Tween Tween::Create(TweenBlend blend, const Instance* target, std::function<Vector4()> read,
                    std::function<void(const Vector4&)> write, const Vector4& to, float duration) {
    // Nothing to animate on a target that is already gone.
    if (target && target->IsDestroyed()) return {};
    return Tween(TweenRunner::Current().CreateProperty(blend, target, std::move(read), std::move(write), to, duration));
}

// ---- Transform shortcuts ---------------------------------------------------------------------------------------

Tween Tween::Move(Transform& transform, const Vector3& to, float duration) {
    // The object is the target, so the tween ends with it. The functions fetch the transform from
    // the object they are handed and do not capture the reference passed in; the other shortcuts
    // do the same.
    return To(
        transform.GetObject(), [](Object& o) { return o.GetTransform().Position(); },
        [](Object& o, const Vector3& p) { o.GetTransform().SetPosition(p); }, to, duration);
}

Tween Tween::MoveLocal(Transform& transform, const Vector3& to, float duration) {
    return To(
        transform.GetObject(), [](Object& o) { return o.GetTransform().LocalPosition(); },
        [](Object& o, const Vector3& p) { o.GetTransform().SetLocalPosition(p); }, to, duration);
}

Tween Tween::MoveLocalAxis(Transform& transform, Axis axis, float to, float duration) {
    const int i = AxisIndex(axis);
    return To(
        transform.GetObject(), [i](Object& o) { return o.GetTransform().LocalPosition()[i]; },
        [i](Object& o, const float& v) {
            // Reads the whole position again at each write and replaces one component, so tweens
            // on X and Y can run side by side without undoing each other.
            Vector3 p = o.GetTransform().LocalPosition();
            p[i] = v;
            o.GetTransform().SetLocalPosition(p);
        },
        to, duration);
}

Tween Tween::Rotate(Transform& transform, const Quaternion& to, float duration) {
    return To(
        transform.GetObject(), [](Object& o) { return o.GetTransform().Rotation(); },
        [](Object& o, const Quaternion& q) { o.GetTransform().SetRotation(q); }, to, duration);
}

Tween Tween::Rotate(Transform& transform, const Vector3& eulerDegrees, float duration, RotationPath path) {
    // As a quaternion, 360 degrees is the same orientation as 0, so a full turn would not move.
    // The raw path below tweens the three angles as plain numbers, so going from 0 to 360 about
    // one axis sweeps the whole circle.
    if (path == RotationPath::Shortest) return Rotate(transform, Math::FromEuler(eulerDegrees), duration);
    return To(
        transform.GetObject(), [](Object& o) { return o.GetTransform().EulerAngles(); },
        [](Object& o, const Vector3& e) { o.GetTransform().SetEulerAngles(e); }, eulerDegrees, duration);
}

Tween Tween::RotateLocal(Transform& transform, const Quaternion& to, float duration) {
    return To(
        transform.GetObject(), [](Object& o) { return o.GetTransform().LocalRotation(); },
        [](Object& o, const Quaternion& q) { o.GetTransform().SetLocalRotation(q); }, to, duration);
}

Tween Tween::RotateLocal(Transform& transform, const Vector3& eulerDegrees, float duration, RotationPath path) {
    // Same choice as in Rotate, but on the local rotation and local angles.
    if (path == RotationPath::Shortest) return RotateLocal(transform, Math::FromEuler(eulerDegrees), duration);
    return To(
        transform.GetObject(), [](Object& o) { return o.GetTransform().LocalEulerAngles(); },
        [](Object& o, const Vector3& e) { o.GetTransform().SetLocalEulerAngles(e); }, eulerDegrees, duration);
}

Tween Tween::Scale(Transform& transform, const Vector3& to, float duration) {
    return To(
        transform.GetObject(), [](Object& o) { return o.GetTransform().LocalScale(); },
        [](Object& o, const Vector3& s) { o.GetTransform().SetLocalScale(s); }, to, duration);
}

Tween Tween::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vector3(to), duration);
}

Tween Tween::ScaleAxis(Transform& transform, Axis axis, float to, float duration) {
    const int i = AxisIndex(axis);
    return To(
        transform.GetObject(), [i](Object& o) { return o.GetTransform().LocalScale()[i]; },
        [i](Object& o, const float& v) {
            // Fresh read for the same reason as in MoveLocalAxis: the other two components keep
            // whatever they have at that moment.
            Vector3 s = o.GetTransform().LocalScale();
            s[i] = v;
            o.GetTransform().SetLocalScale(s);
        },
        to, duration);
}

// ---- Options ---------------------------------------------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->Delay = CheckedDelay(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) {
        n->Easing = ease;
        // The two SetEase overloads share this flag, so the last one called decides between the
        // named ease and the curve.
        n->UseCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) {
        // An empty curve also clears a curve set earlier; the tween does not fall back to that one
        // or to its former named ease.
        if (curve.Empty()) {
            Log::Warning("An ease curve without keys; easing linearly instead");
            n->Easing = Ease::Linear;
            n->UseCurve = false;
        } else {
            n->EasingCurve = curve;
            n->UseCurve = true;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopMode mode) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) {
        // Looks at the parent at the time of this call, so it covers only tweens that are already
        // inside a sequence.
        if (count < 0 && n->Parent != TweenRunner::c_None) {
            Log::Warning("An endless tween plays once inside a sequence");
            count = 1;
        }
        // Every negative count is stored as -1, and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        n->Loops = count < 0 ? -1 : std::max(count, 1);
        n->Mode = mode;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->Unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->Relative = relative;
    return *this;
}

Tween& Tween::SetFrom(bool from) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->FromGiven = from;
    return *this;
}

Tween& Tween::SetTarget(const Instance* target) {
    // Keeps the target's slot and generation, not its address. Passing null drops the tie. Only
    // the tie changes: the getter and setter still work on whatever they captured.
    if (auto* n = TweenRunner::Resolve(m_Ref)) {
        n->HasTarget = target != nullptr;
        n->TargetSlot = target ? target->InstanceId() : 0;
        n->TargetGeneration = target ? target->Generation() : 0;
    }
    return *this;
}

Tween& Tween::SetId(const void* id) {
    // Only the address is stored and nothing is read through it here, so it serves purely as a
    // key.
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->Id = id;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // There is one slot per event: a second call replaces the first callback, and an empty
    // function removes it. The other four setters work the same way.
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->OnStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->OnUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnLoop(std::function<void()> callback) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->OnLoop = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->OnComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->OnKill = std::move(callback);
    return *this;
}

// ---- Control ---------------------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    TweenRunner* runner = nullptr;
    if (TweenRunner::Resolve(m_Ref, &runner)) runner->Kill(m_Ref.Index, complete);
}

void Tween::Complete() {
    TweenRunner* runner = nullptr;
    if (TweenRunner::Resolve(m_Ref, &runner)) runner->Complete(m_Ref.Index);
}

void Tween::Pause() {
    auto* n = TweenRunner::Resolve(m_Ref);
    if (!n) return;
    // Only the outermost sequence's flag counts in IsPlaying, so a flag set on a nested tween
    // would have no say there.
    if (n->Parent != TweenRunner::c_None) {
        Log::Warning("A tween inside a sequence follows the sequence; pause the sequence instead");
        return;
    }
    n->Paused = true;
}

void Tween::Play() {
    // Needs no parent check, as it clears only this tween's own flag; it does not resume a paused
    // sequence around it.
    if (auto* n = TweenRunner::Resolve(m_Ref)) n->Paused = false;
}

bool Tween::IsActive() const {
    TweenRunner* runner = nullptr;
    const TweenRunner::Node* n = TweenRunner::Resolve(m_Ref, &runner);
    // A tween whose target has just been destroyed is as good as gone; the runner drops it next frame.
    return n && !runner->TargetLost(*n);
}

bool Tween::IsPlaying() const {
    // Also guarantees that the Resolve below finds a node, which is why n is used without a null
    // check.
    if (!IsActive()) return false;
    TweenRunner* runner = nullptr;
    const TweenRunner::Node* n = TweenRunner::Resolve(m_Ref, &runner);
    while (n->Parent != TweenRunner::c_None) n = &runner->At(n->Parent);
    // n is now the outermost node. For a tween in a sequence that is itself nested in another,
    // only the outer sequence's flag is read.
    return !n->Paused;
}

float Tween::Duration() const {
    TweenRunner* runner = nullptr;
    return TweenRunner::Resolve(m_Ref, &runner) ? runner->CycleLength(m_Ref.Index) : 0.0f;
}

}  // namespace engine
