// The haptics of digging, at 30 frames a second: a tick when a shaving starts and ticks while it grows, a
// heavy jolt with a quiet time for a wrong dig, and digging frames that allocate nothing with the front
// playing. This binary links engine_diagnostics, which counts allocations.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/core/Time.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/platform/Haptics.h"
#include "game/core/Effects/VibrationsScript.h"

namespace chisel_testing {
namespace {

using engine::Haptics;

constexpr float c_Frame = 1.0f / 30.0f;

class ChiselHapticsTest : public ChiselTest {
protected:
    ChiselHapticsTest() {
        for (int i = 0; i < 4; ++i) Lay(Element("Trunk", {{}}));
        World.CreateObject("Vibrations").AddComponent<VibrationsScript>();
        Haptics::ResetCounts();
    }

    void HoldFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Chisel->RequestMoveDown();
            Step(1, c_Frame);
        }
    }

    // The strength of the last haptic's pulse (the impacts are one off time and one pulse).
    static int LastStrength() { return Haptics::LastRequest().Amplitudes[1]; }
};

TEST_F(ChiselHapticsTest, DiggingTicksLightlyWithoutAllocating) {
    MakeChisel(1.0f);
    for (int i = 0; i < 30 && !Chisel->CurrentSpiral; ++i) HoldFrames(1);
    ASSERT_TRUE(Chisel->CurrentSpiral);
    EXPECT_EQ(Haptics::RequestCount(), 1);  // the shaving starts with a tick
    EXPECT_EQ(LastStrength(), 40);

    HoldFrames(15);  // under way
    const int ticksBefore = Haptics::RequestCount();
    const engine::diagnostics::AllocationScope allocations;
    HoldFrames(30);
    EXPECT_EQ(allocations.Count(), 0u);
    ASSERT_TRUE(Chisel->CurrentSpiral);
    EXPECT_GE(Haptics::RequestCount() - ticksBefore, 3);
    EXPECT_EQ(LastStrength(), 40);
}

TEST_F(ChiselHapticsTest, AWrongDigJoltsHeavilyAndQuietsTheNextRequests) {
    MakeChisel(1.0f);
    Chisel->SetSpeed(15.0f);
    Body().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
    HoldFrames(2);  // a shaving starts, and its first stretch is far too deep
    ASSERT_FALSE(Chisel->CurrentSpiral);
    EXPECT_EQ(Haptics::RequestCount(), 2);
    EXPECT_EQ(LastStrength(), 255);
    EXPECT_NEAR(VibrationsScript::Instance()->TimeToWait, engine::Time::GameTime() + 0.2f, 1e-4f);
    VibrationsScript::LightImpact();
    EXPECT_EQ(Haptics::RequestCount(), 2);
}

}  // namespace
}  // namespace chisel_testing
