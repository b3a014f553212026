#pragma once
// Small physics aids for thrown shavings and other bodies:
// - Floater floats a body on a flat water surface at world height Level, with a buoy at each corner of its mesh
//   sharing the buoyancy by depth, and linear and quadratic water drag;
// - ForceAreaEffector is a trigger zone that redirects every body entering it, once, along a fixed ramp;
// - MoveSpiralOutOfTheWay is a trigger zone that pushes shavings sideways for good;
// - MoveCameraBack removes itself as it is created: it has no effect.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/ReusablePart.h"

#include <vector>

namespace engine {
class Collider;
}  // namespace engine

// On a shaving: pooled with it, it floats its next one afresh.
class Floater : public engine::Component, public ReusablePart {
public:
    // Below this volume (a flat bounds box) the body's density is left alone: it cannot be balanced.
    static constexpr float c_MinimumVolume = 1e-6f;

    struct Buoy {
        engine::Vector3 LocalPosition{0.0f};
        engine::Vector3 WorldPosition{0.0f};
        engine::Vector3 PreviousPosition{0.0f};
        // Displacement over the last physics step.
        engine::Vector3 Speed{0.0f};
        bool InWater = false;
        // Height above the water surface; negative when submerged.
        float Depth = 0.0f;
        // This buoy's share of the submerged depth.
        float ForceFactor = 0.0f;
        bool IsInit = false;
    };

    // ---- Designer fields ----
    // World height of the water surface.
    float Level = 0.0f;
    float Density = 2.0f;
    float LowViscosity = 100.0f;
    float HighViscosity = 100.0f;
    // Above 0: the fraction of the body's height that ends up under water (Density follows); 0 leaves Density.
    float ImmersionControl = 0.0f;
    engine::Handle<engine::MeshFilter> MF;
    engine::Handle<engine::MeshRenderer> MR;
    engine::Handle<engine::RigidBody> RB;

    // ---- State ----
    std::vector<Buoy> Buoys;
    bool IsBuoyInit = false;
    float ArchimedesPush = 0.0f;
    float VolumeTotal = 0.0f;
    float VolumeInWater = 0.0f;
    float ImmersionRate = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Level", Level);
        v.Field("Density", Density);
        v.Field("LowViscosity", LowViscosity);
        v.Field("HighViscosity", HighViscosity);
        v.Field("ImmersionControl", ImmersionControl);
        v.Field("MF", MF);
        v.Field("MR", MR);
        v.Field("RB", RB);
    }

    void ResetForReuse() override;

protected:
    // The buoys' room is made with the shaving, not in the fixed step it is thrown.
    void Awake() override;
    void FixedUpdate() override;

private:
    void PlaceBuoys();
    bool m_WarnedMissing = false;
    // As designed: a throw changes both.
    float m_BuiltDensity = 2.0f;
    float m_BuiltImmersionControl = 0.0f;
};

// On a trigger of a course prop: pooled with its element, it forgets the bodies it redirected.
class ForceAreaEffector : public engine::Component, public ReusablePart {
public:
    // The ramp every entering body is sent along (not normalised: its speed grows by its length).
    static constexpr engine::Vector3 c_Direction{-0.15f, 0.3f, 1.0f};
    static constexpr engine::Vector3 c_Heading{-0.15f, 0.0f, 1.0f};
    static constexpr float c_SpinFactor = 0.6f;

    // The bodies already redirected.
    std::vector<engine::Handle<engine::RigidBody>> m_TouchedSpiral;

    void OnTriggerEnter(engine::Collider& other) override;
    void ReserveForReuse() override { m_TouchedSpiral.reserve(c_TouchedRoom); }
    void ResetForReuse() override { m_TouchedSpiral.clear(); }

private:
    static constexpr size_t c_TouchedRoom = 16;
};

class MoveSpiralOutOfTheWay : public engine::Component {
public:
    // In world axes; it stays on the shaving.
    static constexpr engine::Vector3 c_Acceleration{-0.5f, 0.0f, 0.0f};

    void OnTriggerEnter(engine::Collider& other) override;
};

class MoveCameraBack : public engine::Component {
public:
    float SmoothTime = 1.0f;
    float Factor = 1.0f;
    float InitPosZ = 0.0f;
    float Velocity = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("SmoothTime", SmoothTime);
        v.Field("Factor", Factor);
    }

protected:
    void Awake() override;
};
