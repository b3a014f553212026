#pragma once
// A wreck piece (a brick of a broken wall, a piece of a broken saw) that the wreck magnet pulls to the chisel
// under the cohort "MagnetWrecks". Asked with StartMagnet, the piece leaves the ground after the delay: it
// levitates with gravity and colliders off, trails, gets attracted 0.2 s later, speeds up toward a point above
// and ahead of the chisel, shrinks as it gets close and, within reach, vanishes in a small burst (its object is
// switched off, which gives it back to whoever pooled it). Outside the cohort the request is only noted and the
// piece stays plain physics debris.
//
// `Magnet` and `MagnetFx` are markers without behaviour; the effects manager's magnet effect carries MagnetFx.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class Material;
class RigidBody;
class TrailRenderer;
}  // namespace engine

enum class MagnetState { Waiting = 0, Levitate = 1, Attracted = 2 };

class MagnetCollectable : public engine::Component {
public:
    static constexpr float c_MaxSpeed = 35.0f;
    static constexpr float c_StartSpeed = 25.0f;
    static constexpr float c_Acceleration = 3.0f;
    // A piece is caught only once it has flown this long: it first rises clear of where it broke.
    static constexpr float c_LevitateSeconds = 0.2f;

    std::shared_ptr<engine::Material> m_TrailMaterial;
    engine::Color m_ColorStart{1.0f, 1.0f, 1.0f, 0.5f};
    engine::Color m_ColorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float m_CollectionSqrDistance = 5.0f;
    float m_StartShrinkSqrDistance = 50.0f;

    MagnetState State() const { return m_State; }
    float Speed() const { return m_Speed; }
    // Every write is kept in [0, 35].
    void SetSpeed(float speed);
    // Engine time since the pull started.
    float TimeSinceStart() const;
    // The piece takes part in the wreck magnet (the player's cohort was "MagnetWrecks" when it was made).
    bool Active() const { return m_AbActif; }

    // With a target, it replaces the one the piece flies to (the chisel by default); the pull starts `_Delay`
    // seconds later (scaled time).
    void StartMagnet(float _Delay, engine::Transform* _Target);

    bool MagnetRequested() const { return m_MagnetRequested; }
    float MagnetDelay() const { return m_MagnetDelay; }
    // The target given to StartMagnet; none while the piece flies to the chisel.
    engine::Transform* Target() const {
        engine::Object* target = m_Target.Get();
        return target ? &target->GetTransform() : nullptr;
    }

    template <class V>
    void Visit(V& v) {
        v.Field("m_TrailMaterial", m_TrailMaterial);
        v.Field("m_ColorStart", m_ColorStart);
        v.Field("m_ColorEnd", m_ColorEnd);
        v.Field("m_CollectionSqrDistance", m_CollectionSqrDistance);
        v.Field("m_StartShrinkSqrDistance", m_StartShrinkSqrDistance);
    }

protected:
    void Awake() override;
    // A piece taken from its pool again waits for a new request, falling and solid as built.
    void OnEnable() override;
    void Update() override;

private:
    void StartPull();
    void Pull(float dt);
    void Collect();
    void StopTrail();
    // What the piece flies to: the given target, else the running chisel's body.
    engine::Transform* AimedAt() const;

    engine::Handle<engine::RigidBody> m_Rigidbody;
    std::vector<engine::Handle<engine::Collider>> m_Colliders;
    engine::Handle<engine::TrailRenderer> m_TrailRenderer;
    engine::Handle<engine::Object> m_Target;
    bool m_AbActif = false;
    MagnetState m_State = MagnetState::Waiting;
    float m_Speed = c_StartSpeed;
    engine::Vector3 m_OriginalScale{1.0f};
    double m_MagnetStartTimer = 0.0;
    float m_MagnetDelay = 0.0f;
    // Seconds left before a requested pull starts; below 0 when none is pending.
    float m_PendingPull = -1.0f;
    bool m_MagnetRequested = false;
};

class Magnet : public engine::Component {
public:
    template <class V>
    void Visit(V&) {}
};

class MagnetFx : public engine::Component {
public:
    template <class V>
    void Visit(V&) {}
};
