#pragma once
// Behaviour attached to an object. The world calls the lifecycle methods in a fixed order (see World.h):
// Awake and OnEnable synchronously when the component comes alive in an active object, Start before its first
// Update (in the frame after it was added), then FixedUpdate / Update / LateUpdate while it is enabled and its
// object is active in the hierarchy, OnDisable when either stops being true, OnDestroy once, at the end of the
// frame in which it was destroyed.

#include "engine/core/Instance.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Instance {
public:
    Component() = default;
    ~Component() override = default;

    Object& GetObject() const { return *m_Object; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and OnEnable delivered.
    bool IsActiveAndEnabled() const { return m_Live; }

    // Look-ups on the same object and its hierarchy (see Object for the search orders).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Routines owned by this component: paused while the object is inactive, stopped when it is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls `fn` after `delay` scaled seconds, then every `interval` seconds (every frame for 0) until stopped.
    RoutineHandle InvokeRepeating(std::function<void()> fn, float delay, float interval);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults note that they were reached, and the world stops calling them: most components tick in
    // one phase or none, and a frame walks thousands.
    virtual void FixedUpdate() { m_DefaultCalls |= c_TicksFixed; }
    virtual void Update() { m_DefaultCalls |= c_TicksUpdate; }
    virtual void LateUpdate() { m_DefaultCalls |= c_TicksLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // For engine registries that keep their live members apart: called with true just before OnEnable and
    // with false just before OnDisable (and on destruction while live).
    virtual void OnLiveChanged(bool live) {}

public:
    // Contact callbacks, delivered by the physics layer after each fixed step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

private:
    friend class Object;
    friend class World;

    static constexpr uint8_t c_TicksFixed = 1, c_TicksUpdate = 2, c_TicksLate = 4, c_TicksAny = 8;
    static constexpr uint8_t c_TicksPhases = c_TicksFixed | c_TicksUpdate | c_TicksLate;

    Object* m_Object = nullptr;
    size_t m_TickIndex = 0;
    uint8_t m_DefaultCalls = 0;  // the phases whose default this component reached
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Live = false;
    bool m_StartQueued = false;
    bool m_DestroyNotified = false;
};

}  // namespace engine
