// The wheel of fortune's spin and the chisel's upgrade multipliers, frame after frame at 30 a second: nothing is
// allocated once warm. The wheel is the shipped screen of "Main"; its first spin warms what a spin uses once
// (the particle burst, the result panel's texts, the sequence records).

#include "engine/diagnostics/AllocationCounter.h"
#include "engine/platform/Haptics.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Score/Constant.h"
#include "game/progression/IncrementalManager.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/screens/WheelScreenFixture.h"

namespace {

constexpr float c_FrameDt = 1.0f / 30.0f;

class WheelAllocationTest : public game_testing::WheelScreenFixture, public testing::WithParamInterface<bool> {};

// Inside a level, so each spin is asked for with the respin button; counted from the frame after the tap (the
// video's bookkeeping and the choice's log line) to the end of the 1 s pause, before the result panel fills.
TEST_P(WheelAllocationTest, FramesOfATurningWheelAllocateNothing) {
    const bool use3D = GetParam();
    ABTestLoader::Wheel().Use3DWheel = use3D;
    OpenWheel(false);
    WOF2DView* screen = Screen;
    RunFor(1.0f);
    screen->CALLBACK_SpinWheelClicked();
    RunFor(6.6f);

    for (int spin = 0; spin < 2; ++spin) {
        screen->CALLBACK_SpinAgainClicked();
        ASSERT_TRUE(screen->Spinning());
        Step(1, c_FrameDt);
        const int buzzes = engine::Haptics::RequestCount();
        const engine::diagnostics::AllocationScope scope;
        int frames = 0;
        for (; frames < 190 && screen->Spinning(); ++frames) Step(1, c_FrameDt);
        EXPECT_EQ(scope.Count(), 0u) << (use3D ? "3D" : "2D") << " wheel, spin " << spin;
        EXPECT_GE(frames, 185);  // the whole turn and the pause were counted
        // The 3D wheel flashes, and buzzes, the segment under the pointer on every frame of its turn.
        if (use3D) {
            EXPECT_GT(engine::Haptics::RequestCount() - buzzes, 100);
        }
        RunFor(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Wheels, WheelAllocationTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wheel3D" : "Wheel2D"; });

// What the chisel and its shaving ask of the upgrades each frame (spiral size, throw speed, the speed trails'
// share) in the cohort that has them, at a level read from the settings.
class UpgradeAllocationTest : public game_testing::GameTest {};

TEST_F(UpgradeAllocationTest, TheChiselsMultiplierReadsAllocateNothing) {
    OstrelVeyra::SetCohortOverride(std::string(Constant::AB::c_FIRST_Incremental));
    Store().SetInt("SpiralSizeLevel", 5);
    Make<GameStateManager>("GameStateManager");
    IncrementalManager& upgrades = Make<IncrementalManager>("IncrementalManager");
    Step(1, c_FrameDt);
    const IncrementalType read[] = {IncrementalType::SPIRAL_SIZE, IncrementalType::SPIRAL_THROW_SPEED,
                                    IncrementalType::SPEED};
    float sum = 0.0f;
    for (IncrementalType type : read) sum += IncrementalManager::Multiplicator(type);  // first reads write the keys

    const engine::diagnostics::AllocationScope scope;
    for (int frame = 0; frame < 300; ++frame) {
        for (IncrementalType type : read) sum += IncrementalManager::Multiplicator(type);
        Step(1, c_FrameDt);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_FLOAT_EQ(upgrades.GetMultiplicator(IncrementalType::SPIRAL_SIZE), 0.25f + 1.75f * 4.0f / 19.0f);
    EXPECT_GT(sum, 0.0f);
}

}  // namespace
