/*
 * Plays a controller's states on the objects at and below the animator: tracks are bound to
 * objects, then each step moves time on, fires events, tries one transition and writes the pose.
 * Advance does nothing until Bind has run for the current controller and a state is entered, which
 * OnEnable and SetController on an enabled animator both do. Event handlers and SetActive can run
 * code that changes, disables or destroys the animator, so its condition is checked again after
 * them. m_StateSerial shows whether a state was entered meanwhile.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Limits how far back FireEvents looks: a step that ends in loop 100 starts no earlier than loop
// 84.
constexpr int64_t c_MaxLoopsPerFrame = 16;
// Frame times are floats: ten steps of 0.02 fall just short of 0.2. Times this close count as reached.
constexpr double c_TimeTolerance = AnimationClip::c_TimeTolerance;

using Property = AnimationClip::Property;

// An axis without a curve keeps what is in v, so the caller fills v first.
void ApplyCurves(const AnimationClip::Track& track, float t, Vector3& v) {
    if (!track.X.Empty()) v.x = track.X.Evaluate(t);
    if (!track.Y.Empty()) v.y = track.Y.Evaluate(t);
    if (!track.Z.Empty()) v.z = track.Z.Evaluate(t);
}

// Time within the clip for `time` seconds into the state.
float ClipTime(const AnimationClip& clip, double time) {
    const double duration = clip.Duration();
    // A clip without length is sampled at its start, which also keeps a zero divisor out of fmod.
    if (duration <= 0.0) return 0.0f;
    // At 1.25 s, a 0.5 s clip is sampled at 0.25 if it loops; otherwise at 0.5, holding its last
    // frame.
    return static_cast<float>(clip.Loop ? std::fmod(time, duration) : std::min(time, duration));
}

}  // namespace

// On a disabled animator this stores the controller and resets the parameters; binding and the
// default state wait for OnEnable. Until then the state of -1 keeps Advance and WritePose idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    ResetParameters();
    m_State = -1;
    if (!IsActiveAndEnabled() || !m_Controller) return;
    Bind();
    EnterState(m_Controller->DefaultStateIndex(), 0.0f);
}

// Enabling starts over: parameters return to their defaults and the default state begins at 0,
// whatever was playing before. Without a controller the animator is still added to the driver, but
// Advance returns at once.
void Animator::OnEnable() {
    AnimatorDriver::Add(*this);
    if (!m_Controller) return;
    Bind();
    ResetParameters();
    EnterState(m_Controller->DefaultStateIndex(), 0.0f);
}

void Animator::OnDisable() { AnimatorDriver::Remove(*this); }

// Finds the target of each used track and keeps one list of bindings per clip index, so playing
// needs no path lookups. A track whose object or colour is missing is warned about and left out;
// the others still bind.
void Animator::Bind() {
    if (m_Bound == m_Controller) return;
    m_Bound = m_Controller;
    const AnimatorController* controller = m_Controller.get();
    // Rebinding to the controller that owns the stored pose keeps that pose, since the objects may
    // have been animated meanwhile and would give the wrong defaults.
    const bool capture = m_PoseOwner != m_Controller;
    if (capture) m_DefaultPose.clear();
    m_Bindings.assign(controller->Clips.size(), {});
    Transform& root = GetTransform();
    for (size_t c = 0; c < controller->Clips.size(); ++c) {
        const AnimationClip& clip = controller->Clips[c];
        for (const AnimationClip::Track& track : clip.Tracks) {
            if (!track.Kind) continue;
            Transform* found = track.Path.empty() ? &root : root.Find(track.Path);
            if (!found) {
                Log::Warning("Animator on '{}': clip '{}' animates '{}', which is not below it", GetObject().Name(),
                             clip.Name, track.Path);
                continue;
            }
            Binding binding;
            // Points into the controller's own data, so a binding is valid only while that
            // controller lives.
            binding.Track = &track;
            binding.Target = &found->GetObject();
            if (*track.Kind == Property::Color) {
                auto* target = found->GetObject().GetComponent<IColorTarget>();
                if (!target) {
                    Log::Warning("Animator on '{}': clip '{}' animates the colour of '{}', which has none",
                                 GetObject().Name(), clip.Name, found->GetObject().Name());
                    continue;
                }
                binding.ColorTarget = target;
            }
            m_Bindings[c].push_back(binding);
            if (capture) CapturePose(binding);
        }
    }
    m_PoseOwner = m_Controller;
}

// Stores the target's present value so that ResetToDefaultPose can restore it. Tracks of several
// clips may drive the same property; the first one records it and the rest find the entry. Colours
// also compare by name, as one object can have several.
void Animator::CapturePose(const Binding& binding) {
    const Property kind = *binding.Track->Kind;
    const std::string_view colorName =
        kind == Property::Color ? std::string_view(binding.Track->Name) : std::string_view();
    for (const PoseValue& p : m_DefaultPose)
        if (p.Target == binding.Target && p.Kind == kind && p.ColorName == colorName) return;
    Object& target = *binding.Target.Get();
    PoseValue pose;
    pose.Target = binding.Target;
    pose.ColorTarget = binding.ColorTarget;
    pose.Kind = kind;
    pose.ColorName = colorName;
    switch (kind) {
        case Property::LocalPosition: pose.Vector = target.GetTransform().LocalPosition(); break;
        case Property::LocalEulerAngles: pose.Vector = target.GetTransform().LocalEulerAngles(); break;
        case Property::LocalScale: pose.Vector = target.GetTransform().LocalScale(); break;
        case Property::Color: binding.ColorTarget->GetAnimatedColor(colorName, pose.Colour); break;
        case Property::Active: pose.Active = target.ActiveSelf(); break;
    }
    m_DefaultPose.push_back(pose);
}

void Animator::ResetParameters() {
    if (!m_Controller) {
        m_Values.clear();
        return;
    }
    const auto& parameters = m_Controller->Parameters;
    m_Values.resize(parameters.size());
    // Values match the controller's parameters index for index. A trigger starts unset even if its
    // Default is true.
    for (size_t i = 0; i < parameters.size(); ++i)
        m_Values[i] = parameters[i].Kind == AnimatorController::ParameterType::Bool && parameters[i].Default;
}

// Restores the stored values, skipping targets that are gone, then resets the parameters and
// restarts the default state.
void Animator::ResetToDefaultPose() {
    for (const PoseValue& p : m_DefaultPose) {
        Object* target = p.Target.Get();
        if (!target) continue;
        Transform& t = target->GetTransform();
        switch (p.Kind) {
            case Property::LocalPosition: t.SetLocalPosition(p.Vector); break;
            case Property::LocalEulerAngles: t.SetLocalEulerAngles(p.Vector); break;
            case Property::LocalScale: t.SetLocalScale(p.Vector); break;
            case Property::Color:
                if (IColorTarget* color = p.ColorTarget.Get()) color->SetAnimatedColor(p.ColorName, p.Colour);
                break;
            case Property::Active: target->SetActive(p.Active); break;
        }
        // The setters can run other components' code; once this animator is destroyed its members
        // must not be touched.
        if (IsDestroyed()) return;
    }
    ResetParameters();
    if (m_Controller) EnterState(m_Controller->DefaultStateIndex(), 0.0f);
}

// Starts a state at a fraction of its clip: 0.5 in a 2 s clip begins at 1 s. Negative or
// non-finite fractions, and states without a clip, begin at 0. The flag lets an event exactly at
// the starting time fire on the next step, and the new serial tells a running FireEvents to stop,
// even if the same state is entered again.
void Animator::EnterState(int index, float normalizedTime) {
    m_State = index;
    m_Time = 0.0;
    m_FireFromStart = true;
    ++m_StateSerial;
    if (index < 0 || !m_Controller) return;
    const AnimatorController::State& state = m_Controller->States[static_cast<size_t>(index)];
    if (state.ClipIndex >= 0 && std::isfinite(normalizedTime))
        m_Time = std::max(normalizedTime, 0.0f) * m_Controller->Clips[static_cast<size_t>(state.ClipIndex)].Duration();
}

// The state changes at once, while its events and pose wait for the next Advance. Naming the
// current state restarts it; an unknown name leaves playback as it was.
void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = m_Controller ? m_Controller->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator on '{}': no state '{}' to play", GetObject().Name(), state);
        return;
    }
    EnterState(index, normalizedTime);
}

void Animator::SetParameter(uint32_t id, bool value, std::string_view name) {
    const int index = m_Controller ? m_Controller->FindParameter(id) : -1;
    if (index >= 0 && static_cast<size_t>(index) < m_Values.size()) {
        // A trigger stays set until a transition uses it or the parameters are reset.
        m_Values[static_cast<size_t>(index)] = value;
        return;
    }
    if (index >= 0) return;  // not started yet: parameters begin at their defaults when it is enabled
    // Remembers ids already reported, so a call repeated every frame does not flood the log.
    if (std::find(m_WarnedParameters.begin(), m_WarnedParameters.end(), id) != m_WarnedParameters.end()) return;
    m_WarnedParameters.push_back(id);
    if (name.empty())
        Log::Warning("Animator on '{}': no parameter with id {}", GetObject().Name(), id);
    else
        Log::Warning("Animator on '{}': no parameter '{}'", GetObject().Name(), name);
}

// Reads false for an unknown id or before the values are set up, and true for a trigger still
// waiting to be used.
bool Animator::GetBool(uint32_t id) const {
    const int index = m_Controller ? m_Controller->FindParameter(id) : -1;
    return index >= 0 && static_cast<size_t>(index) < m_Values.size() && m_Values[static_cast<size_t>(index)] != 0;
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::Warning("Animator on '{}': speed {} refused (it must be 0 or more)", GetObject().Name(), speed);
        return;
    }
    m_Speed = speed;
}

std::string_view Animator::CurrentState() const {
    if (!m_Controller || m_State < 0) return {};
    return m_Controller->States[static_cast<size_t>(m_State)].Name;
}

// Neither wrapped nor clamped: 3 s into a 2 s clip gives 1.5, looping or not. A state without a
// clip or length reports 1, as if finished.
float Animator::NormalizedTime() const {
    if (!m_Controller || m_State < 0) return 0.0f;
    const int clip = m_Controller->States[static_cast<size_t>(m_State)].ClipIndex;
    const float duration = clip >= 0 ? m_Controller->Clips[static_cast<size_t>(clip)].Duration() : 0.0f;
    return duration > 0.0f ? static_cast<float>(m_Time / duration) : 1.0f;
}

float Animator::FrameTime() const {
    const TimeState& time = GetWorld().GetTime();
    return m_UnscaledTime ? time.UnscaledDeltaTime : time.DeltaTime;
}

void Animator::Advance(float seconds) {
    // Held for the whole step: an event handler may swap the controller.
    const std::shared_ptr<const AnimatorController> controller = m_Controller;
    // If m_Bound differs, the bindings belong to another controller's clips and must not be used
    // with this one.
    if (!controller || m_State < 0 || m_Bound != controller) return;
    const AnimatorController::State& state = controller->States[static_cast<size_t>(m_State)];
    const double speed = (std::isfinite(m_Speed) ? std::max(m_Speed, 0.0f) : 0.0f) * state.Speed;
    const double from = m_Time;
    // Counts on from the state's start without wrapping at loops; FireEvents and TryTransition
    // work out loops from this total.
    m_Time += std::max(seconds, 0.0f) * speed;
    // Cleared before any handler runs, because a handler that enters a state sets it again for the
    // following step.
    const bool includeFrom = std::exchange(m_FireFromStart, false);
    if (state.ClipIndex >= 0 &&
        !FireEvents(controller->Clips[static_cast<size_t>(state.ClipIndex)], from, m_Time, includeFrom)) {
        // A handler moved the animator elsewhere: show where it is now, unless it stopped.
        if (!IsDestroyed() && IsActiveAndEnabled() && m_Controller == controller) WritePose();
        return;
    }
    // Comes after the events, so parameters set by handlers count in this step. If a transition is
    // taken, the pose written next is the new state's at time 0.
    TryTransition();
    WritePose();
}

// Fires the events that fall within the step, in time order. False means a handler entered a
// state, swapped the controller, or disabled or destroyed the animator, so the caller must drop
// the old state.
bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
    if (clip.Events.empty()) return true;
    const uint64_t serial = m_StateSerial;
    const AnimatorController* controller = m_Controller.get();
    // The window is (from, to] moved on by the tolerance, so an event early by a hair fires once, not twice.
    const auto due = [&](double t) {
        // For a step from 0.18 to 0.2, an event at 0.200005 fires now, as the limit is 0.20001;
        // the next step asks for more than 0.20001 and passes it by.
        return (includeFrom ? t >= from - c_TimeTolerance : t > from + c_TimeTolerance) && t <= to + c_TimeTolerance;
    };
    const auto fire = [&](const AnimationClip::Event& e) {
        CallReceivers(e);
        return !IsDestroyed() && IsActiveAndEnabled() && m_StateSerial == serial && m_Controller.get() == controller;
    };
    const double duration = clip.Duration();
    // Time runs on past the end of a clip that does not loop, so its events drop out of the window
    // and do not repeat.
    if (!clip.Loop || duration <= 0.0) {
        for (const AnimationClip::Event& e : clip.Events)
            if (due(e.Time) && !fire(e)) return false;
        return true;
    }
    // Each loop in the step is scanned. For a 0.5 s loop going from 0.45 to 1.1, loops 0 to 2 are
    // checked, and an event at 0.1 fires at 0.6 and 1.1.
    auto first = static_cast<int64_t>(std::floor(std::max(from - c_TimeTolerance, 0.0) / duration));
    const auto last = static_cast<int64_t>(std::floor((to + c_TimeTolerance) / duration));
    first = std::max(first, last - c_MaxLoopsPerFrame);  // a huge step plays each event a bounded number of times
    for (int64_t cycle = first; cycle <= last; ++cycle) {
        const double start = static_cast<double>(cycle) * duration;
        for (const AnimationClip::Event& e : clip.Events) {
            const double t = start + e.Time;
            // Events are sorted by Prepare, so the rest of this loop lies later still.
            if (t > to + c_TimeTolerance) break;
            if (due(t) && !fire(e)) return false;
        }
    }
    return true;
}

// Offers the event to the receivers on the animator's own object, and warns once per event if none
// handles it.
void Animator::CallReceivers(const AnimationClip::Event& event) {
    m_Receivers.clear();
    GetObject().GetComponents<IAnimationEventReceiver>(m_Receivers);
    bool handled = false;
    for (IAnimationEventReceiver* receiver : m_Receivers) {
        // The list was gathered before the calls, so an earlier handler may have destroyed this
        // receiver.
        if (const auto* component = dynamic_cast<const Component*>(receiver); component && component->IsDestroyed())
            continue;
        // The call stands left of the || so that it is made even when another receiver has handled
        // the event.
        handled = receiver->OnAnimationEvent(event.Function) || handled;
        if (IsDestroyed()) return;
    }
    if (handled) return;
    if (std::find(m_WarnedEvents.begin(), m_WarnedEvents.end(), &event) != m_WarnedEvents.end()) return;
    m_WarnedEvents.push_back(&event);
    Log::Warning("Animator on '{}': nothing on the object handles animation event '{}'", GetObject().Name(),
                 event.Function);
}

// Takes at most one transition. Those from the current state come first, in list order, then those
// with a negative FromIndex, which apply in whichever state is playing.
bool Animator::TryTransition() {
    const AnimatorController& controller = *m_Controller;
    const int clip = controller.States[static_cast<size_t>(m_State)].ClipIndex;
    const bool hasLength = clip >= 0 && controller.Clips[static_cast<size_t>(clip)].Duration() > 0.0f;
    const double duration = hasLength ? controller.Clips[static_cast<size_t>(clip)].Duration() : 1.0;
    // Exit times count clip lengths since the state began: 0.9 on a 2 s clip is reached at 1.8 s,
    // and 2.5 on a loop means two and a half rounds. Without a clip length the exit time is
    // ignored.
    const double played = (m_Time + c_TimeTolerance) / duration;
    const auto ready = [&](const AnimatorController::Transition& t) {
        if (t.HasExitTime && hasLength && played < t.ExitTime) return false;
        for (const AnimatorController::Condition& c : t.Conditions) {
            const bool value = m_Values[static_cast<size_t>(c.ParameterIndex)] != 0;
            const bool trigger = controller.Parameters[static_cast<size_t>(c.ParameterIndex)].Kind ==
                                 AnimatorController::ParameterType::Trigger;
            // A trigger just has to be set, whatever the condition's Value; a bool must equal it.
            if (trigger ? !value : value != c.Value) return false;
        }
        return true;
    };
    const AnimatorController::Transition* taken = nullptr;
    for (const auto& t : controller.Transitions)
        if (t.FromIndex == m_State && ready(t)) {
            taken = &t;
            break;
        }
    // The state already playing is ruled out as a target, or a condition that stays true would
    // restart it on every step.
    if (!taken)
        for (const auto& t : controller.Transitions)
            if (t.FromIndex < 0 && t.ToIndex != m_State && ready(t)) {
                taken = &t;
                break;
            }
    if (!taken) return false;
    // Uses up the triggers of the taken transition; other triggers stay set for later steps.
    for (const AnimatorController::Condition& c : taken->Conditions)
        if (controller.Parameters[static_cast<size_t>(c.ParameterIndex)].Kind ==
            AnimatorController::ParameterType::Trigger)
            m_Values[static_cast<size_t>(c.ParameterIndex)] = 0;
    EnterState(taken->ToIndex, 0.0f);
    return true;
}

void Animator::WritePose() {
    if (!m_Controller || m_State < 0) return;
    const int clipIndex = m_Controller->States[static_cast<size_t>(m_State)].ClipIndex;
    // A state without a clip leaves the objects as they are.
    if (clipIndex < 0) return;
    const float t = ClipTime(m_Controller->Clips[static_cast<size_t>(clipIndex)], m_Time);
    for (const Binding& b : m_Bindings[static_cast<size_t>(clipIndex)]) {
        Object* target = b.Target.Get();
        if (!target) continue;
        const AnimationClip::Track& track = *b.Track;
        Transform& transform = target->GetTransform();
        switch (*track.Kind) {
            case Property::LocalPosition: {
                Vector3 v = transform.LocalPosition();
                ApplyCurves(track, t, v);
                transform.SetLocalPosition(v);
                break;
            }
            case Property::LocalEulerAngles: {
                // With all three curves the present angles would be overwritten anyway, so they
                // are read only when an axis has to be kept.
                const bool all = !track.X.Empty() && !track.Y.Empty() && !track.Z.Empty();
                Vector3 v = all ? Vector3(0.0f) : transform.LocalEulerAngles();
                ApplyCurves(track, t, v);
                transform.SetLocalEulerAngles(v);
                break;
            }
            case Property::LocalScale: {
                Vector3 v = transform.LocalScale();
                ApplyCurves(track, t, v);
                transform.SetLocalScale(v);
                break;
            }
            case Property::Color: {
                IColorTarget* target = b.ColorTarget.Get();
                if (!target) break;
                // White is the starting point for parts without a curve, should the target leave c
                // untouched.
                Color c = Color::White();
                target->GetAnimatedColor(track.Name, c);
                if (!track.R.Empty()) c.r = track.R.Evaluate(t);
                if (!track.G.Empty()) c.g = track.G.Evaluate(t);
                if (!track.B.Empty()) c.b = track.B.Evaluate(t);
                if (!track.A.Empty()) c.a = track.A.Evaluate(t);
                target->SetAnimatedColor(track.Name, c);
                break;
            }
            case Property::Active: {
                const bool on = AnimationClip::StepValue(track.Value, t) > 0.5f;
                // Calls SetActive on a change only, not on every step.
                if (target->ActiveSelf() == on) break;
                target->SetActive(on);
                // Switching an ancestor off stops this animator too.
                if (IsDestroyed() || !IsActiveAndEnabled()) return;
                break;
            }
        }
    }
}

}  // namespace engine
