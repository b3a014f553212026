// Counts heap allocations while a trench and a shaving grow: none once they are under way. This binary
// replaces the global operator new for that (harmlessly for every other test in it).

#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/SpiralScrit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// GCC pairs the replaced operators with malloc/free once inlined and takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
size_t g_Allocations = 0;
bool g_Counting = false;
}  // namespace

void* operator new(std::size_t size) {
    if (g_Counting) ++g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

    g_Allocations = 0;
    g_Counting = true;
    for (int i = 0; i < 100; ++i) dig();
    g_Counting = false;
    EXPECT_EQ(g_Allocations, 0u);
    EXPECT_LT(z, wave.LenghtMax);  // the trench was still growing
}

}  // namespace
