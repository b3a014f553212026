// Counts heap allocations while a trench and a shaving grow: none once they are under way. This binary links
// engine_diagnostics, which replaces the global operator new for that (harmlessly for every other test in it).

#include "engine/audio/AudioSynth.h"
#include "engine/core/Object.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Effects/SoundManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class CarvingAllocationTest : public testing_support::WorldTest {
protected:
    // A held shaving as the chisel makes it.
    SpiralScrit& MakeShaving() {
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
        return spiral;
    }
};

// The frames of a growing shaving, at 30 a second, with the wood knocks the chisel plays as it grows: the
// knocks' players come from the sound manager's kept ones, so nothing is allocated even as players come and go.
TEST_F(CarvingAllocationTest, GrowingShavingWithItsKnocksAllocatesNothing) {
    World.BeginBuild();
    SoundManager& sounds = World.CreateObject("SoundManager").AddComponent<SoundManager>();
    engine::ToneSettings knock;
    knock.Seconds = 0.05f;
    sounds.LightWoodImpactClip = engine::AudioSynth::Tone("Knock", knock);
    SpiralScrit& spiral = MakeShaving();
    engine::Object& shaving = spiral.GetObject();
    World.EndBuild();

    int frame = 0;
    auto frameOfDigging = [&] {
        spiral.AddToSpiral(0.15f, 1.0f, 0.3f);
        if (++frame % 3 == 0) sounds.PlaySound(Sounds::WOOD_IMPACT_LIGHT, shaving.GetTransform().Position(), 1.0f, 2.0f);
        World.Frame(1.0f / 30.0f);
    };
    while (spiral.Angle < 720.0f) frameOfDigging();

    const engine::diagnostics::AllocationScope allocations;
    for (int i = 0; i < 300; ++i) frameOfDigging();  // 10 s: players end and are taken again
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(sounds.PlayerCount(), SoundManager::c_Players);
}

TEST_F(CarvingAllocationTest, GrowingTrenchAndShavingAllocateNothing) {
    World.BeginBuild();
    engine::Object& trench = World.CreateObject("DugWave");
    trench.AddComponent<engine::MeshFilter>();
    trench.AddComponent<engine::MeshRenderer>();
    DugWaveScript& wave = trench.AddComponent<DugWaveScript>();
    SpiralScrit& spiral = MakeShaving();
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
