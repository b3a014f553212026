#pragma once
// The course's traps and fittings that act on their own: the skull box that ends the run, a gate whose doors a
// floor button blows open, a pad that damps what lands on it, the water surface and a position marker. Each
// lives on a course element; those play changes are ReusableParts and come back as built.
//
// Designers wire the skull box and the marker (a TriggerRelay's event, an animation): the game calls none of
// their operations itself.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "game/carving/ReusablePart.h"
#include "game/core/Flow/GameState.h"
#include "game/course/Obstacles/ObstacleFx.h"

#include <memory>

namespace engine {
class MeshRenderer;
class RigidBody;
}  // namespace engine

// Starts a defeat: 1 s later the camera leaves the chisel and closes on it, 2.5 s later the run is lost (the
// revive point at the end of the chisel's element) and the chisel shatters. A revive (the game back in PLAY)
// before then cancels both steps; a second call while they are pending changes nothing.
class SkullBox : public engine::Component, public ReusablePart {
public:
    static constexpr float c_CameraDelay = 1.0f;
    static constexpr float c_DefeatDelay = 2.5f;
    static constexpr float c_CameraSmoothTime = 0.5f;
    static constexpr float c_BreakForce = 10.0f;

    void KillChisel();
    bool Pending() const { return m_CameraIn >= 0.0f || m_DefeatIn >= 0.0f; }

    void ResetForReuse() override;

    template <class V>
    void Visit(V&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state);
    void CloseOnTheChisel();
    void LoseTheRun();

    float m_CameraIn = -1.0f;
    float m_DefeatIn = -1.0f;
};

// Two doors that swing open: free bodies pushed forward.
class GateScript : public engine::Component, public ReusablePart {
public:
    static constexpr float c_OpenSpeed = 10.0f;

    engine::Handle<engine::RigidBody> Door1;
    engine::Handle<engine::RigidBody> Door2;

    void Open();

    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("Door1", Door1);
        v.Field("Door2", Door2);
    }

protected:
    void Awake() override;

private:
    obstacles::BuiltPoses m_Built;
};

// A floor button: every contact sinks it 0.75 further, leaves its explosion for 2 s and opens its gate.
class ButtonDoorScript : public engine::Component, public ReusablePart {
public:
    static constexpr float c_PushDepth = 0.75f;
    static constexpr float c_PushSmoothTime = 0.1f;

    engine::Handle<GateScript> Gate;
    obstacles::TemplateRef ExplosionRef;

    void PushButton();
    void OnTriggerEnter(engine::Collider& other) override;

    void ReserveForReuse() override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("Gate", Gate);
        v.Field("ExplosionRef", ExplosionRef);
    }

protected:
    void Awake() override;

private:
    engine::Vector3 m_BuiltPosition{0.0f};
};

// A damping pad: takes the share `StopFactors` of each velocity component from what collides with it.
class StopCollisionVelocity : public engine::Component {
public:
    engine::Vector3 StopFactors{0.0f};

    void OnCollisionEnter(const engine::Collision& collision) override;

    template <class V>
    void Visit(V& v) {
        v.Field("StopFactors", StopFactors);
    }
};

// The water surface: its renderer takes the low-performance material when it starts.
class Water : public engine::Component {
public:
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;
    std::shared_ptr<engine::Material> m_WaterMatLowPerf;

    template <class V>
    void Visit(V& v) {
        v.Field("m_WaterMatLowPerf", m_WaterMatLowPerf);
    }

protected:
    void Awake() override;
    void Start() override;
};

// A marker of a target position: hidden (scale 0) when made, shown and hidden by designer wiring, its centre
// (first child) sized on its own. The last marker made is `Instance`.
class TargetPositionMarkerScript : public engine::Component, public ReusablePart {
public:
    static constexpr float c_CenterSmoothTime = 0.1f;
    static constexpr float c_ShowSmoothTime = 0.2f;

    static TargetPositionMarkerScript* Instance() { return s_Instance.Get(); }
    static inline engine::Handle<TargetPositionMarkerScript> s_Instance;

    engine::Handle<engine::Object> Center;
    engine::Vector3 CenterInitScale{1.0f};
    engine::Vector3 InitScale{1.0f};
    bool CenterHidden = false;

    void Show();
    void Hide();
    void ShowCenter();
    void HideCenter();
    void SetCenterScale(float Scale);

    void OnReturnedToPool() override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V&) {}

protected:
    void Awake() override;

private:
    void Hidden();
};
