#pragma once
// Plays an AnimatorController on an object and the objects below it.
//
//     animator.SetTrigger("Open");              // or SetTrigger(c_OpenId) with an id computed once
//     animator.SetBool("Floor", true);
//     animator.Play("Die");                     // jump straight to a state
//     animator.ResetToDefaultPose();            // pose, parameters and state as they were at the start
//
// Timing: animators advance in the world's animate phase (after Update and routines, before LateUpdate), so
// triggers set in any Update act the same frame and LateUpdate sees the animated pose. Each frame the current
// state's time moves on by the frame time (scaled, or unscaled with UnscaledTime) times Speed times the
// state's speed; events the clip passes fire; then one transition may be taken (entering its state at time
// 0); then the pose of the current state is written.
//
// Enabling the animator (or activating its object) starts it over in the default state with parameters at
// their defaults; disabling it stops it where it is and leaves the pose alone (a ragdoll takes over).
// The default pose is what the animated properties were when the animator first saw its controller.
//
// Events call every IAnimationEventReceiver on the animator's object with the event's function name. An event
// handler may change the animator's state or destroy it; the remaining events of that frame are then skipped.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/animation/IColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    static constexpr uint32_t ParameterId(std::string_view name) { return AnimatorParameterId(name); }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_Controller; }

    // Enters `state` at once, at a fraction of its clip (0 = start). An unknown name is a warning.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    // Parameters by name or by id. An unknown parameter is a warning (once per name per animator).
    void SetTrigger(std::string_view name) { SetParameter(ParameterId(name), true, name); }
    void SetTrigger(uint32_t id) { SetParameter(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetParameter(ParameterId(name), false, name); }
    void ResetTrigger(uint32_t id) { SetParameter(id, false, {}); }
    void SetBool(std::string_view name, bool value) { SetParameter(ParameterId(name), value, name); }
    void SetBool(uint32_t id, bool value) { SetParameter(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }
    // Also whether a trigger is set. False for an unknown parameter.
    bool GetBool(uint32_t id) const;

    // Writes the default pose back, returns to the default state at its start and resets the parameters.
    void ResetToDefaultPose();

    float Speed() const { return m_Speed; }
    // Negative and non-finite speeds are refused (0 is kept).
    void SetSpeed(float speed);
    bool UnscaledTime() const { return m_UnscaledTime; }
    void SetUnscaledTime(bool unscaled) { m_UnscaledTime = unscaled; }

    // Empty without a controller.
    std::string_view CurrentState() const;
    bool IsInState(std::string_view state) const { return m_Controller && CurrentState() == state; }
    // Time in the current state over its clip's duration: 0 at the start, 1 after one full play (and on).
    float NormalizedTime() const;

    // Moves the animator on by `seconds` of its own time (before Speed). The animate phase calls it; tests
    // and tools may too.
    void Advance(float seconds);

    template <class V>
    void Visit(V& v) {
        v.Field("Controller", m_Controller);
        v.Field("Speed", m_Speed);
        v.Field("UnscaledTime", m_UnscaledTime);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorDriverAccess;

    struct Binding {
        const AnimationClip::Track* Track = nullptr;
        Handle<Object> Target;
        Handle<IColorTarget> ColorTarget;
    };
    struct PoseValue {
        Handle<Object> Target;
        Handle<IColorTarget> ColorTarget;
        AnimationClip::Property Kind = AnimationClip::Property::LocalPosition;
        std::string_view ColorName;  // into the controller's data
        Vector3 Vector{0.0f};
        Color Colour;
        bool Active = true;
    };

    void Bind();
    void CapturePose(const Binding& binding);
    void ResetParameters();
    void EnterState(int index, float normalizedTime);
    // False when an event handler changed the state or stopped the animator.
    bool FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
    void CallReceivers(const AnimationClip::Event& event);
    bool TryTransition();
    void WritePose();
    void SetParameter(uint32_t id, bool value, std::string_view name);
    float FrameTime() const;

    std::shared_ptr<const AnimatorController> m_Controller;
    float m_Speed = 1.0f;
    bool m_UnscaledTime = false;

    // Held, not just compared: bindings point into the controller's tracks, and a freed controller's address
    // could come back as a new one.
    std::shared_ptr<const AnimatorController> m_Bound;      // the controller the bindings were made for
    std::vector<std::vector<Binding>> m_Bindings;           // per clip
    std::shared_ptr<const AnimatorController> m_PoseOwner;  // the controller whose default pose was captured
    std::vector<PoseValue> m_DefaultPose;
    std::vector<uint8_t> m_Values;  // per parameter
    std::vector<IAnimationEventReceiver*> m_Receivers;
    std::vector<uint32_t> m_WarnedParameters;  // reported once each
    std::vector<const void*> m_WarnedEvents;
    int m_State = -1;
    double m_Time = 0.0;           // seconds in the current state (keeps growing in loops)
    bool m_FireFromStart = false;  // the state was just entered: events at its start time fire
    uint64_t m_StateSerial = 0;    // bumps on every state change
    size_t m_DriverSlot = ~size_t{0};
};

}  // namespace engine
