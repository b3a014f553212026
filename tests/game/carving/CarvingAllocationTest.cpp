// Counts heap allocations while a trench and a shaving grow: none once they are under way. This binary links
// engine_diagnostics, which replaces the global operator new for that (harmlessly for every other test in it).

#include "engine/core/Object.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/SpiralScrit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class CarvingAllocationTest : public testing_support::WorldTest {};

TEST_F(CarvingAllocationTest, GrowingTrenchAndShavingAllocateNothing) {
    World.BeginBuild();
    engine::Object& trench = World.CreateObject("DugWave");
    trench.AddComponent<engine::MeshFilter>();
    trench.AddComponent<engine::MeshRenderer>();
    DugWaveScript& wave = trench.AddComponent<DugWaveScript>();
    engine::Object& shaving = World.CreateObject("Spiral");
    shaving.AddComponent<engine::MeshFilter>();
    shaving.AddComponent<engine::MeshRenderer>();
    shaving.AddComponent<SpiralMesh>();
    shaving.AddComponent<engine::RigidBody>().IsKinematic = true;
    auto& collider = shaving.AddComponent<engine::MeshCollider>();
    collider.Convex = true;
    collider.IsTrigger = true;
    SpiralScrit& spiral = shaving.AddComponent<SpiralScrit>();
    spiral.RadiusByAngle = engine::Curve::Linear(0.0f, 0.3f, 3600.0f, 2.0f);
    World.EndBuild();
    wave.Init();

    // Under way: past the start of the groove and past the shaving's first turn.
    float z = 0.5f;
    auto dig = [&] {
        wave.AddPortion(0.3f, z);
        spiral.AddToSpiral(0.15f, 1.0f, 0.3f);
        z += 0.1f;
    };
    while (spiral.Angle < 720.0f) dig();

    const engine::diagnostics::AllocationScope allocations;
    for (int i = 0; i < 100; ++i) dig();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_LT(z, wave.LenghtMax);  // the trench was still growing
}

}  // namespace
