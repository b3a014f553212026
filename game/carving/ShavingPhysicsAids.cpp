/*
 * Applies buoyancy and water drag to a free body at the corners of its mesh, and changes the
 * motion of bodies that enter a trigger zone. In a physics step Floater turns the part of the
 * world bounds below Level into one total push, PlaceBuoys shares it among the submerged corners
 * by depth, and push and drag then act at those corners, so an uneven dip also turns the body. The
 * zones act on entry: one rewrites velocity, heading and spin, the other adds a lasting
 * acceleration.
 */
#include "game/carving/ShavingPhysicsAids.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Motion/ConstantAcceleration.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

// ---- Floater ---------------------------------------------------------------------------------------------

void Floater::Awake() {
    Buoys.reserve(8);
    m_BuiltDensity = Density;
    m_BuiltImmersionControl = ImmersionControl;
}

// FixedUpdate overwrites Density while ImmersionControl is above 0, so the designed value has to
// come back here. Clearing IsBuoyInit makes the next free step place the buoys anew.
void Floater::ResetForReuse() {
    Density = m_BuiltDensity;
    ImmersionControl = m_BuiltImmersionControl;
    Buoys.clear();
    IsBuoyInit = false;
    ArchimedesPush = VolumeTotal = VolumeInWater = ImmersionRate = 0.0f;
    m_WarnedMissing = false;
    // Its handles to the shaving's parts were renewed in the pool.
    MF = GetComponent<engine::MeshFilter>();
    MR = GetComponent<engine::MeshRenderer>();
    RB = GetComponent<engine::RigidBody>();
}

void Floater::FixedUpdate() {
    engine::MeshFilter* filter = MF.Get();
    engine::MeshRenderer* renderer = MR.Get();
    engine::RigidBody* body = RB.Get();
    if (!filter || !filter->SharedMesh || !renderer || !body) {
        if (!MF) MF = GetComponent<engine::MeshFilter>();
        if (!MR) MR = GetComponent<engine::MeshRenderer>();
        if (!RB) RB = GetComponent<engine::RigidBody>();
        const engine::MeshFilter* found = MF.Get();
        // A held shaving (kinematic) has its mesh made as it grows: only a free body without one is wrong.
        const engine::RigidBody* held = RB.Get();
        const bool waiting = held && held->IsKinematic && MR && found && !found->SharedMesh;
        if ((!found || !found->SharedMesh || !MR || !RB) && !waiting && !m_WarnedMissing) {
            engine::Log::Warning("Floater on '{}' has no {}: it does not float", GetObject().Name(),
                                 !RB ? "rigid body" : !MR ? "mesh renderer" : "mesh");
            m_WarnedMissing = true;
        }
        return;
    }
    if (body->IsKinematic) return;

    // This first placement measures Speed from a zero position. The second call further down finds
    // the corners unmoved, so Speed is zero and a fresh throw meets no drag in its first step.
    if (!IsBuoyInit) {
        Buoys.assign(8, Buoy{});
        PlaceBuoys();
        for (Buoy& buoy : Buoys) {
            buoy.PreviousPosition = buoy.WorldPosition;
            buoy.IsInit = true;
        }
        IsBuoyInit = true;
    }

    const float gravity = engine::PhysicsWorld::Of(GetWorld()).Gravity().y;
    const engine::Bounds bounds = renderer->WorldBounds();
    const float bottom = bounds.Center.y - bounds.Extents.y;
    const float top = bounds.Center.y + bounds.Extents.y;
    // The share of the box's height below Level: bottom -1, top 3 and Level 0 give 0.25. A box
    // without height counts as wholly in or wholly out.
    ImmersionRate = top > bottom ? engine::Math::Clamp01(engine::Math::InverseLerp(bottom, top, Level))
                                 : (Level > bottom ? 1.0f : 0.0f);
    const Vector3 size = bounds.Size();
    VolumeTotal = size.x * size.y * size.z;
    VolumeInWater = VolumeTotal * ImmersionRate;
    // Gravity is negative along y, hence the minus: volume 2, density 1 and gravity -10 push up
    // with 20. A density changed just below reaches this push in the next step.
    ArchimedesPush = -(VolumeInWater * Density * gravity);

    // A flat box has no volume to balance the body with: the designer's density stays.
    if (ImmersionControl > 0.0f && VolumeTotal > c_MinimumVolume && gravity != 0.0f)
        Density = body->Mass * gravity / (VolumeTotal * ImmersionControl * gravity);

    PlaceBuoys();
    const Vector3 up(0.0f, 1.0f, 0.0f);
    // With mass 2, VolumeTotal 4 and ImmersionControl 0.5 the density is 1, so push and weight
    // balance with half the box under water.
    const float water = VolumeInWater * Density;
    for (const Buoy& buoy : Buoys) {
        if (!buoy.InWater) continue;
        const Vector3 v = buoy.Speed;
        // Multiplying by the absolute value keeps the sign, so this drag opposes the motion: -3
        // becomes -9. Speed is a distance per step, so the drag depends on the step's length.
        const Vector3 squared(v.x * std::abs(v.x), v.y * std::abs(v.y), v.z * std::abs(v.z));
        const Vector3 force = up * ArchimedesPush * buoy.ForceFactor -
                              v * water * LowViscosity * buoy.ForceFactor -
                              squared * water * HighViscosity * buoy.ForceFactor;
        body->AddForceAtPosition(force, buoy.WorldPosition);
    }
}

void Floater::PlaceBuoys() {
    if (Buoys.size() != 8) return;
    const engine::MeshFilter* filter = MF.Get();
    if (!filter || !filter->SharedMesh) return;
    const Vector3 e = filter->SharedMesh->GetBounds().Extents;
    static constexpr float c_Corners[8][3] = {{1, 1, 1},   {1, 1, -1},   {1, -1, 1},   {1, -1, -1},
                                              {-1, 1, 1},  {-1, 1, -1},  {-1, -1, 1},  {-1, -1, -1}};
    const engine::Transform& t = GetTransform();
    float submerged = 0.0f;
    for (size_t i = 0; i < Buoys.size(); ++i) {
        Buoy& buoy = Buoys[i];
        buoy.LocalPosition = Vector3(e.x * c_Corners[i][0], e.y * c_Corners[i][1], e.z * c_Corners[i][2]);
        buoy.PreviousPosition = buoy.WorldPosition;
        buoy.WorldPosition = t.TransformPoint(buoy.LocalPosition);
        buoy.Speed = buoy.WorldPosition - buoy.PreviousPosition;
        buoy.Depth = buoy.WorldPosition.y - Level;
        buoy.InWater = buoy.Depth < 0.0f;
        if (buoy.InWater) submerged += buoy.Depth;
    }
    // Depths under water and their sum are both negative, so the shares are positive and add up to
    // 1: depths -1 and -3 give 0.25 and 0.75.
    for (Buoy& buoy : Buoys)
        if (buoy.InWater) buoy.ForceFactor = buoy.Depth / submerged;
}

// ---- Trigger zones -----------------------------------------------------------------------------------------

void ForceAreaEffector::OnTriggerEnter(engine::Collider& other) {
    engine::RigidBody* body = other.AttachedBody();
    if (!body) return;
    // A body with several colliders, or one that returns, enters again; a second redirection would
    // speed it up further.
    for (const engine::Handle<engine::RigidBody>& touched : m_TouchedSpiral)
        if (touched.Get() == body) return;
    // Bodies gone since they came through need no remembering: the list stays as long as the shavings in play.
    std::erase_if(m_TouchedSpiral, [](const engine::Handle<engine::RigidBody>& touched) { return !touched.Get(); });
    m_TouchedSpiral.emplace_back(body);

    // Only the size of the old velocity survives: speed 10 becomes (-1.5, 3, 10), about 10.5 long.
    const float speed = glm::length(body->Velocity());
    body->SetVelocity(c_Direction * speed);
    body->SetRotation(engine::Math::LookRotation(c_Heading));
    const float spin = glm::length(body->AngularVelocity());
    body->SetAngularVelocity(body->GetTransform().Right() * c_SpinFactor * spin);
}

void MoveSpiralOutOfTheWay::OnTriggerEnter(engine::Collider& other) {
    engine::RigidBody* body = other.AttachedBody();
    if (!body || body->IsKinematic) return;
    engine::Object& shaving = body->GetObject();
    // A shaving that already has the acceleration is skipped, so a second entry does not add
    // another.
    if (!shaving.GetComponent<SpiralScrit>() || shaving.GetComponent<ConstantAcceleration>()) return;
    shaving.AddComponent<ConstantAcceleration>().Acceleration = c_Acceleration;
}

void MoveCameraBack::Awake() { GetWorld().Destroy(this); }
