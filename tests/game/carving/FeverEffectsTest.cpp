// The fever's look: rings easing on a circle, the charge's cadence, growth, shake and burst on a real frame
// clock, a cancelled and a reused charge, charges too short for their advance, the speed streaks, and a kept speed
// wave taken again.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ParticleSystem.h"
#include "game/carving/CircleScript.h"
#include "game/carving/FeverEffectScript.h"
#include "game/carving/SpeedParticles.h"
#include "game/carving/SpeedWaveScript.h"
#include "game/core/Camera/CameraScript.h"
#include "game/progression/IncrementalManager.h"

#include <cmath>
#include <vector>

namespace {

using namespace chisel_testing;

// Drives a charging fever effect, its easing rings, the speed streaks and the kept speed waves at
// 30 frames a second and checks the state they reach. The fixture writes a ring template to the
// test content, reopens it and builds a camera under two parents; MakeEffect then instantiates an
// effect from JSON that refers to that ring by path. Charge starts the loading and the burst
// together, and the tests step the world and read ring counts, particle states and the shake left
// on the shared Camera. Times in the tests are therefore frame counts, such as 90 frames for 3 s.
constexpr float c_Frame = 1.0f / 30.0f;

class FeverEffectsTest : public ChiselTest {
protected:
    FeverEffectsTest() {
        nlohmann::json points = nlohmann::json::array();
        // The ring test works out its angles as i / 64, so this count and that divisor have to
        // change together.
        for (int i = 0; i < 64; ++i) points.push_back({0, 0, 0});
        Write("Templates/Test/Ring.json",
              {{"name", "Ring"},
               {"components",
                {{{"type", "LineRenderer"}, {"Positions", points}, {"Loop", true}, {"UseWorldSpace", false},
                  {"StartColor", {0.2, 0.6, 1.0, 1.0}}, {"EndColor", {0.2, 0.6, 1.0, 1.0}}},
                 {{"type", "CircleScript"}}}}});
        // The template was written after the fixture opened its content, so the content is
        // reopened before anything loads the ring.
        ReopenContent();
        engine::Object& rig = World.CreateObject("Rig");
        engine::Object& holder = World.CreateObject("Holder", &rig.GetTransform());
        Camera = &World.CreateObject("Camera", &holder.GetTransform()).AddComponent<CameraScript>();
    }

    // Without `ring` the effect has no ring template.
    FeverEffectScript& MakeEffect(const char* ring = "Templates/Test/Ring") {
        // With an advance of 0.5 s, a 3 s charge converges for 2.5 s while its ring frequency
        // climbs from 2 to 10 a second. The two particle systems are children found by name
        // through their "ref" entries, so those names must match the children below.
        nlohmann::json json =
            {{"name", "FeverEffect"},
             {"components",
              {{{"type", "FeverEffectScript"},
                {"ConvergingParticles", {{"ref", "Converging"}}},
                {"ElectricityExplosionParticles", {{"ref", "Burst"}}},
                {"AdvanceTime", 0.5},
                {"FacteurAmplitudeCamera", 0.6},
                {"MinFrequency", 2},
                {"MaxFrequency", 10},
                {"MinEmission", 10},
                {"MaxEmission", 90}}}},
             {"children",
              {{{"name", "Converging"}, {"components", {{{"type", "ParticleSystem"}}}}},
               {{"name", "Burst"}, {"components", {{{"type", "ParticleSystem"}, {"Looping", false}}}}}}}};
        // Index 0 is the FeverEffectScript entry; a component placed before it would receive the
        // ring path instead.
        if (ring) json["components"][0]["LineCircleRef"] = ring;
        auto made = engine::Template::Parse(json, "Templates/Test/FeverEffect.json");
        return *engine::Instantiate(made)->GetComponent<FeverEffectScript>();
    }

    // A charge of `load` seconds with its burst at the same delay, as the chisel starts it.
    static void Charge(FeverEffectScript& effect, float load) {
        // Both calls get the same delay, so the burst falls at the end of the loading and not at
        // the end of the converging phase, which stops earlier by AdvanceTime.
        effect.StartLoadingEffect(load);
        effect.ExplosionEffect(load);
    }

    // Points into the world's camera object, set once by the constructor; the tests read the shake
    // from it.
    CameraScript* Camera = nullptr;
};

TEST_F(FeverEffectsTest, ARingLiesOnItsCircleAndEasesToItsTargets) {
    engine::Object* made = engine::Instantiate(engine::Resources::Load<engine::Template>("Templates/Test/Ring"));
    auto& circle = *made->GetComponent<CircleScript>();
    auto& line = *made->GetComponent<engine::LineRenderer>();
    circle.SetRadius(2.0f);
    // The indices fall at 0, 90 and about 208 degrees, so with radius 2 the points are (2, 0), (0,
    // 2) and about (-1.76, -0.94). The last one catches a swapped axis or a wrong direction that
    // the first two could miss.
    for (int i : {0, 16, 37}) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 64.0f;
        EXPECT_NEAR(line.GetPosition(i).x, 2.0f * std::cos(a), 1e-4f);
        EXPECT_NEAR(line.GetPosition(i).y, 2.0f * std::sin(a), 1e-4f);
        EXPECT_EQ(line.GetPosition(i).z, 0.0f);
    }
    // Only the alpha may change: the blue of 1.0 read below comes from the template's own colour.
    circle.SetTransparency(0.25f);
    EXPECT_FLOAT_EQ(line.EndColor.a, 0.25f);
    EXPECT_FLOAT_EQ(line.StartColor.b, 1.0f);

    circle.ChangeRadius(10.0f, 0.3f);
    circle.ChangeWidth(1.0f, 0.3f);
    // 90 frames are 3 s. The easing must land on its targets and clear DoRadius, not just creep
    // closer for ever.
    Step(90, c_Frame);
    EXPECT_FLOAT_EQ(circle.Radius, 10.0f);
    EXPECT_FALSE(circle.DoRadius);
    EXPECT_FLOAT_EQ(line.WidthMultiplier, 1.0f);
    EXPECT_NEAR(line.GetPosition(0).x, 10.0f, 1e-4f);
}

TEST_F(FeverEffectsTest, TheChargeQuickensItsRingsStopsThemAtItsAdvanceAndBurstsOnTime) {
    FeverEffectScript& effect = MakeEffect();
    Charge(effect, 3.0f);
    // Holds the end time of each frame in which the ring count changed, so a ring time is exact
    // only to one frame.
    std::vector<float> rings;
    float lastShake = 0.0f;
    uint32_t seen = 0;
    float t = 0.0f;
    // Runs 90 frames: the last one begins at 89 / 30 = 2.967 s and leaves t near 3.0, which is the
    // value the shake check below uses.
    for (; t < 2.98f; t += c_Frame) {
        Step(1, c_Frame);
        if (effect.RingsCreated != seen) rings.push_back(t + c_Frame);
        seen = effect.RingsCreated;
        lastShake = Camera->AmplitudeVibrations;
    }
    ASSERT_GE(rings.size(), 10u);
    // The first comes once the time since the start reaches the quickening interval: t = 1 / (2 + 8 t / 2.5),
    // 0.33 s here (just under 0.5 s for a long charge).
    EXPECT_NEAR(rings.front(), 0.328f, c_Frame);
    // Converging ends at 3.0 - 0.5 = 2.5 s, so no ring may come later than that until the burst.
    EXPECT_LE(rings.back(), 2.5f + 1e-4f);
    // Near the end the frequency approaches 10 a second, an interval of 0.1 s or 3 frames; a
    // fourth frame of rounding gives 0.133 s, still under the limit.
    EXPECT_LT(rings.back() - rings[rings.size() - 2], 0.15f);
    EXPECT_FALSE(effect.ConvergingParticles.Get()->IsEmitting());
    // The shake grows over the whole 3 s load, not over the 2.5 s of converging, and so nears its
    // full 0.6 just before the burst.
    EXPECT_NEAR(lastShake, 0.6f * t / 3.0f, 0.03f);
    EXPECT_EQ(effect.RingsCreated, seen);

    Step(3, c_Frame);  // past 3 s: the burst
    // The burst makes one ring of its own on top of the converging ones.
    EXPECT_EQ(effect.RingsCreated, seen + 1);
    EXPECT_TRUE(effect.ElectricityExplosionParticles.Get()->IsPlaying());
    // The burst replaces the charge's shake, which peaks at 0.6, with a stronger one.
    EXPECT_FLOAT_EQ(Camera->AmplitudeVibrations, 1.0f);
    EXPECT_FLOAT_EQ(Camera->FrequenceVibrations, 20.0f);
}

TEST_F(FeverEffectsTest, ACancelledChargeNeitherBurstsNorKeepsShakingAndAReusedOneStartsClean) {
    FeverEffectScript& effect = MakeEffect();
    Charge(effect, 3.0f);
    // 45 frames are 1.5 s, well after the first ring at about 0.33 s, so there are live rings when
    // the charge is cancelled.
    Step(45, c_Frame);
    ASSERT_GT(effect.ActiveRingCount(), 0);
    effect.StopLoadingEffect();
    const uint32_t made = effect.RingsCreated;
    // Another 3 s takes the clock to 4.5 s, past the moment the cancelled burst was due.
    Step(90, c_Frame);
    EXPECT_EQ(effect.RingsCreated, made);
    EXPECT_FALSE(effect.ElectricityExplosionParticles.Get()->IsPlaying());
    EXPECT_LE(Camera->TimerVibrations, 0.0f);

    Charge(effect, 3.0f);
    Step(15, c_Frame);
    // 15 frames are 0.5 s, and the factor is measured against the 2.5 s converging phase: 0.5 /
    // 2.5 = 0.2.
    EXPECT_FLOAT_EQ(effect.LoadingFactor, 0.5f / 2.5f);
    Charge(effect, 3.0f);  // a charge taken over mid-way shows none of the old one's rings
    EXPECT_EQ(effect.ActiveRingCount(), 0);
    // Read before any frame runs, so the restart itself must clear the clock and the rings.
    EXPECT_FLOAT_EQ(effect.Temps, 0.0f);
}

TEST_F(FeverEffectsTest, AChargeNoLongerThanItsAdvanceHasNoConvergingPhase) {
    // With the 0.5 s advance these loads leave 0, -0.2 and -0.5 s for converging, so the factor
    // cannot be a plain division by that time.
    for (float load : {0.5f, 0.3f, 0.0f}) {
        SCOPED_TRACE(load);
        FeverEffectScript& effect = MakeEffect();
        Charge(effect, load);
        // 20 frames are 0.67 s, past the longest of the three loads, so each burst has happened.
        Step(20, c_Frame);
        EXPECT_EQ(effect.LoadingFactor, 1.0f);
        // A load of zero would make elapsed time over load infinite or not a number, and the
        // camera would keep that value.
        EXPECT_TRUE(std::isfinite(Camera->AmplitudeVibrations));
        EXPECT_EQ(effect.RingsCreated, 1u) << "only the burst";
        // Each round makes its own effect, and all of them would shake the same camera.
        World.Destroy(&effect.GetObject());
    }
}

TEST_F(FeverEffectsTest, AnEffectWithoutItsRingStillCharges) {
    // The capture has to exist before MakeEffect, because the warning is raised while the effect
    // is being made.
    engine::LogCapture capture;
    FeverEffectScript& effect = MakeEffect(nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "ring"));
    Charge(effect, 3.0f);
    // 100 frames are 3.33 s, so the burst at 3 s has started its particles even though no ring was
    // ever made.
    Step(100, c_Frame);
    EXPECT_EQ(effect.RingsCreated, 0u);
    EXPECT_TRUE(effect.ElectricityExplosionParticles.Get()->IsPlaying());
}

TEST_F(FeverEffectsTest, StreaksShowAtTopSpeedOnlyAndStopOutsidePlay) {
    MakeChisel(1.0f);
    // The streaks run at the speed upgrade's multiplier times 10: a player of the speed cohort at its top level.
    auto& upgrades = World.CreateObject("Upgrades").AddComponent<IncrementalManager>();
    upgrades.SECOND_Incremental_AB = true;
    upgrades.SetLevel(IncrementalType::SPEED, upgrades.SPEED_LevelMax);
    engine::Object& holder = World.CreateObject("Streaks");
    auto& particles = holder.AddComponent<engine::ParticleSystem>();
    particles.RateOverTime = 0.0f;
    auto& streaks = holder.AddComponent<SpeedParticles>();
    streaks.Particles = &particles;

    // One unit below the top speed must already give no streaks: they switch on at the top and do
    // not fade in towards it.
    Chisel->SetSpeed(ChiselScript::SpeedMax() - 1.0f);
    Step();
    EXPECT_EQ(particles.RateOverTime, 0.0f);
    Chisel->SetSpeed(ChiselScript::SpeedMax());
    Chisel->StopMoving = true;
    Step();
    EXPECT_EQ(particles.RateOverTime, 10.0f);
    // From here on no frame is stepped, so the state and gameplay changes themselves must update
    // the rate.
    States->ChangeState(GameState::LOSE);
    EXPECT_EQ(particles.RateOverTime, 0.0f);
    States->ChangeState(GameState::PLAY);
    Gameplay->ChangeGameplay(GameplayType::FEVER);
    EXPECT_EQ(particles.RateOverTime, 10.0f);
    Gameplay->ChangeGameplay(GameplayType::DEFAULT);
    EXPECT_EQ(particles.RateOverTime, 0.0f);
}

}  // namespace

TEST_F(FeverEffectsTest, AKeptSpeedWaveTakenAgainFadesInAsANewOne) {
    // The colour's own alpha is 0, so any visible ring is the script's doing.
    Write("Materials/Test/Wave.json", {{"Shader", "Unlit/Transparent"}, {"Color", {0.5, 0.88, 1.0, 0.0}}});
    Write("Templates/Test/Wave.json",
          {{"name", "Wave"},
           {"components", {{{"type", "SpeedWaveScript"}, {"Wave1", {{"ref", "Ring"}}}, {"Transparency", 0.7}}}},
           {"children",
            {{{"name", "Ring"},
              {"components", {{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}, {"Materials", {"Materials/Test/Wave"}}}}}}}}});
    ReopenContent();
    const auto source = engine::Resources::Load<engine::Template>("Templates/Test/Wave");
    engine::Transform& parent = World.CreateObject("Glove").GetTransform();
    SpeedWaves waves;
    waves.Prepare(source, parent);
    // The alpha the ring is drawn with: its colour's times its tint's.
    auto shown = [](SpeedWaveScript& wave) {
        const engine::Material& material = *wave.Wave1.Get()->GetMaterial();
        return material.GetColor().a * material.GetColor(engine::Shader::c_TintColorId).a;
    };
    SpeedWaveScript* first = waves.Take(source, parent, nullptr);
    ASSERT_NE(first, nullptr);
    // The first run uses the fresh copy and the next two take it back after it has faded out, so a
    // leftover alpha or timer from an earlier run would show in the second or third.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        SpeedWaveScript* wave = run == 0 ? first : waves.Take(source, parent, nullptr);
        ASSERT_EQ(wave, first) << "the kept copy at rest is taken again";
        Step(15, c_Frame);
        EXPECT_GT(shown(*wave), 0.3f) << "half a second into its fade in";
        Step(120, c_Frame);  // faded in to the end, its last step written
        EXPECT_GT(shown(*wave), 0.3f);
        // The wave has to be at rest before the next Take, or the same copy could not be handed
        // out again. 150 frames give it 5 s to fade.
        wave->Retire();
        Step(150, c_Frame);  // faded out and at rest
        EXPECT_TRUE(wave->IsResting());
    }
}
