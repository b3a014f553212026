/*
 * Runs particle systems frame by frame in a test world and checks how many particles live, where
 * they are and when a system counts as finished. Step advances the world by frames of 0.02 s, so
 * expected counts follow from frame numbers. A system moves from emitting, through a phase in
 * which it only lets its particles die, to finished; stopping, clearing and the end of a
 * non-looping cycle are different ways along that path. Nothing is drawn.
 */
#include "engine/render/ParticleSystem.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;

class ParticleSystemTest : public testing_support::WorldTest {
protected:
    // A system that only bursts, with particles living `lifetime` seconds.
    ParticleSystem& MakeSystem(float lifetime = 1.0f) {
        auto& system = World.CreateObject("Fx").AddComponent<ParticleSystem>();
        system.RateOverTime = 0.0f;
        system.StartLifetime = lifetime;
        // Keeps the system idle until the test calls Play or Emit, so its clock starts at a known
        // frame.
        system.PlayOnAwake = false;
        return system;
    }
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountOncePerCycle) {
    // A lifetime far beyond the test's length, so no particle dies and the count is the total
    // emitted.
    ParticleSystem& system = MakeSystem(10.0f);
    system.Duration = 1.0f;
    // The fields are time, count, cycles and interval: 12 particles at the start of each loop,
    // once.
    system.Bursts = {ParticleBurst{0.0f, 12, 1, 0.01f}};
    system.Play();
    Step(1);
    EXPECT_EQ(system.ParticleCount(), 12);
    Step(10);  // 0.22 s: still the first cycle
    EXPECT_EQ(system.ParticleCount(), 12);
    // 51 frames in all make 1.02 s, just into the second loop: 12 + 12 = 24.
    Step(40);  // past 1 s: the loop fires it again
    EXPECT_EQ(system.ParticleCount(), 24);
}

TEST_F(ParticleSystemTest, BurstCyclesRepeatAtTheirInterval) {
    ParticleSystem& system = MakeSystem(10.0f);
    system.Looping = false;
    system.Duration = 2.0f;
    system.Bursts = {ParticleBurst{0.1f, 5, 3, 0.2f}};  // at 0.1, 0.3, 0.5
    system.Play();
    struct Case {
        int Frames;
        int Expected;
    };
    // Frames of 0.02 s: after 4 frames 0.08 s, after 6 frames 0.12 s, ...
    for (const Case c : {Case{4, 0}, Case{2, 5}, Case{10, 10}, Case{10, 15}, Case{50, 15}}) {
        // The frames add up over the cases to 4, 6, 16, 26 and 76, or 0.08, 0.12, 0.32, 0.52 and
        // 1.52 s. The last case shows that no fourth burst follows.
        Step(c.Frames);
        EXPECT_EQ(system.ParticleCount(), c.Expected) << "at " << World.GetTime().GameTime << " s";
    }
}

TEST_F(ParticleSystemTest, BurstOfTheCoinFountainEmitsAllAtOnce) {
    ParticleSystem& system = MakeSystem();
    system.Bursts.push_back({});
    system.Bursts[0] = ParticleBurst{0.0f, 40, 1, 0.01f};
    system.Play();
    Step(1);
    EXPECT_EQ(system.ParticleCount(), 40);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinish) {
    ParticleSystem& system = MakeSystem(0.5f);
    system.RateOverTime = 100.0f;
    system.Play();
    Step(10);
    const int alive = system.ParticleCount();
    // About 20 are expected after 0.2 s at 100 per second, and none is old enough to die. The
    // loose bound leaves the exact emission timing open.
    EXPECT_GT(alive, 10);
    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    // Playing means that something is still going on: emission has ended, but live particles keep
    // the system busy.
    EXPECT_TRUE(system.IsPlaying());
    Step(1);
    EXPECT_LE(system.ParticleCount(), alive);
    Step(30);  // 0.6 s: every particle has died
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnceAndPlayRestarts) {
    ParticleSystem& system = MakeSystem();
    system.Bursts = {ParticleBurst{0.0f, 8, 1, 0.01f}};
    system.Play();
    Step(1);
    system.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    // Checked before another Step: clearing takes effect within the call.
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    Step(1);
    EXPECT_EQ(system.ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestartTheCycle) {
    ParticleSystem& system = MakeSystem(10.0f);
    system.Bursts = {ParticleBurst{0.0f, 3, 1, 0.01f}};
    system.Play();
    Step(5);
    // Must change nothing. A restart would fire the burst at time 0 again and give 6 particles.
    system.Play();
    Step(5);
    EXPECT_EQ(system.ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem& parent = MakeSystem();
    auto& child = World.CreateObject("Child", &parent.GetTransform()).AddComponent<ParticleSystem>();
    child.PlayOnAwake = false;
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    parent.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.IsPlaying());
    // Passing false leaves the children out, so the child stays stopped.
    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleSystemTest, NonLoopingSystemFinishesAndDestroysItsObject) {
    ParticleSystem& system = MakeSystem(0.2f);
    system.Looping = false;
    system.Duration = 0.1f;
    system.Bursts = {ParticleBurst{0.0f, 4, 1, 0.01f}};
    system.StopAction = engine::ParticleStopAction::Destroy;
    // The system goes away with its object, so the end is checked through this handle, which turns
    // false, and not through the reference.
    engine::Handle<engine::Object> object(&system.GetObject());
    system.Play();
    Step(8);  // 0.16 s: emission over, particles alive
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    ASSERT_TRUE(object);
    // 0.36 s in all, past the particles' 0.2 s lifetime. The object goes only once the last
    // particle has died; system must not be used after this.
    Step(10);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, RateOverTimeAndTheParticleCap) {
    ParticleSystem& system = MakeSystem(100.0f);
    system.RateOverTime = 50.0f;  // one per 0.02 s frame
    system.Play();
    Step(50);
    EXPECT_EQ(system.ParticleCount(), 50);
    system.MaxParticles = 60;
    // With 50 alive and a cap of 60, only 10 of the 100 are created.
    system.Emit(100);
    EXPECT_EQ(system.ParticleCount(), 60);
}

TEST_F(ParticleSystemTest, NothingHappensAtTimeScaleZero) {
    ParticleSystem& system = MakeSystem();
    system.Bursts = {ParticleBurst{0.0f, 5, 1, 0.01f}};
    // With time standing still even a burst due at time 0 must wait. It is held back, not lost,
    // and fires on the first frame that moves time.
    World.GetTime().TimeScale = 0.0f;
    system.Play();
    Step(5);
    EXPECT_EQ(system.ParticleCount(), 0);
    World.GetTime().TimeScale = 1.0f;
    Step(1);
    EXPECT_EQ(system.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem& local = MakeSystem(10.0f);
    ParticleSystem& world = MakeSystem(10.0f);
    world.SimulationSpace = engine::ParticleSimulationSpace::World;
    for (ParticleSystem* s : {&local, &world}) {
        s->StartSpeed = 0.0f;
        s->Shape = engine::ParticleShape::Point;
        s->Emit(1);
        // Moved after emitting: the local particle is carried along to x = 10, while the
        // world-space one stays where it was born. With no start speed, nothing else shifts them.
        s->GetTransform().SetPosition({10, 0, 0});
    }
    Step(1);
    EXPECT_NEAR(local.WorldBounds().Center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(world.WorldBounds().Center.x, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, GravityPullsDown) {
    ParticleSystem& system = MakeSystem(10.0f);
    system.StartSpeed = 0.0f;
    system.Shape = engine::ParticleShape::Point;
    system.GravityModifier = 1.0f;
    system.Emit(1);
    Step(50);  // 1 s
    // Half of g times t squared at 1 s is 4.905. The tolerance covers the error of moving in steps
    // of 0.02 s, which is about 0.1 here if velocity is updated before position.
    EXPECT_NEAR(system.Particles()[0].Position.y, -9.81f * 0.5f, 0.2f);
}

}  // namespace
