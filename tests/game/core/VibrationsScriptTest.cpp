// The haptics front: the player's setting, the quiet time a request with a wait sets, and the clearing at
// start, stepped at 30 frames a second.

#include "tests/game/core/GameTestSupport.h"

#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/core/Effects/VibrationsScript.h"

namespace game_testing {
namespace {

using engine::HapticKind;
using engine::Haptics;

constexpr float c_Frame = 1.0f / 30.0f;

class VibrationsScriptTest : public GameTest {
protected:
    VibrationsScriptTest() {
        Haptics::ResetCounts();
        Make<VibrationsScript>("Vibrations");
        Step(1, c_Frame);
    }

    // The last haptic the device played, by its strongest step.
    static int LastStrength() {
        const engine::HapticRequest& last = Haptics::LastRequest();
        return last.Steps > 1 ? last.Amplitudes[1] : last.Amplitudes[0];
    }
};

TEST_F(VibrationsScriptTest, ARequestWithAWaitBlocksEveryLaterOneForThatLongInGameTime) {
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.5f);
    EXPECT_EQ(Haptics::RequestCount(), 1);
    const float blockedUntil = engine::Time::GameTime() + 0.5f;
    EXPECT_FLOAT_EQ(VibrationsScript::Instance()->TimeToWait, blockedUntil);

    // 0.2 s later, any type, with or without its own wait, is dropped and moves nothing.
    Step(6, c_Frame);
    VibrationsScript::Vibrate(HapticTypes::HeavyImpact);
    VibrationsScript::Vibrate(HapticTypes::Warning, 1.0f);
    VibrationsScript::LightImpact();
    EXPECT_EQ(Haptics::RequestCount(), 1);
    EXPECT_EQ(LastStrength(), 120);
    EXPECT_FLOAT_EQ(VibrationsScript::Instance()->TimeToWait, blockedUntil);

    // Frame by frame until the wait is over: the first request after it plays.
    while (engine::Time::GameTime() < blockedUntil) {
        VibrationsScript::HeavyImpact();
        EXPECT_EQ(Haptics::RequestCount(), 1) << "at " << engine::Time::GameTime();
        Step(1, c_Frame);
    }
    VibrationsScript::HeavyImpact();
    EXPECT_EQ(Haptics::RequestCount(), 2);
    EXPECT_EQ(LastStrength(), 255);

    // Requests without a wait never block each other.
    VibrationsScript::LightImpact();
    VibrationsScript::MediumImpact();
    EXPECT_EQ(Haptics::RequestCount(), 4);
}

TEST_F(VibrationsScriptTest, NothingWithVibrationsOffOrWithoutAFront) {
    Store().SetInt("VibrationsStatus", 0);
    VibrationsScript::Vibrate(HapticTypes::HeavyImpact, 0.5f);
    VibrationsScript::LightImpact();
    EXPECT_EQ(Haptics::RequestCount(), 0);
    EXPECT_FLOAT_EQ(VibrationsScript::Instance()->TimeToWait, 0.0f);  // an ignored request sets no wait

    Store().SetInt("VibrationsStatus", 1);
    VibrationsScript::LightImpact();
    EXPECT_EQ(Haptics::RequestCount(), 1);

    World.Destroy(&VibrationsScript::Instance()->GetObject());
    Step(1, c_Frame);
    EXPECT_EQ(VibrationsScript::Instance(), nullptr);
    VibrationsScript::LightImpact();
    EXPECT_EQ(Haptics::RequestCount(), 1);
}

TEST_F(VibrationsScriptTest, TheInitializationClearsTheDeviceWhenCreated) {
    Make<VibrationsInitialization>("VibrationsInitialization");
    EXPECT_EQ(Haptics::Count(HapticKind::Cancel), 1);
}

}  // namespace
}  // namespace game_testing
