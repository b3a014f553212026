// Sounds, pooled effects, slow motion and colour themes, stepped at 30 frames a second of real time.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"
#include "game/carving/GameplayManager.h"
#include "game/core/CoreComponents.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/PooledFx.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Effects/ThemeManagerScript.h"
#include "game/core/Effects/TimeManager.h"
#include "game/course/CourseComponents.h"
#include "game/course/MagnetCollectable.h"
#include "tests/game/core/GameTestSupport.h"

#include <cmath>

namespace {

using engine::Vector3;
using OstrelPackages::Tool::PoolManager;

constexpr float c_Frame = 1.0f / 30.0f;

class EffectsTest : public game_testing::GameTest {
protected:
    // Rounds up to whole frames, so at least the asked time passes. The small subtraction keeps
    // float error from adding a frame: 0.5 s is 15 frames even if the quotient comes out slightly
    // above 15.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / c_Frame - 1e-4f)), c_Frame); }
};

// ---- Slow motion ----

struct Ramp {
    // FrameOverReach is the share of a full unit of time scale covered in one frame: at 0.05 the
    // scale moves by 0.05 a frame.
    float From, To, FrameOverReach;
};

// GoogleTest finds this by argument lookup and uses it to print the failing case in readable form.
void PrintTo(const Ramp& ramp, std::ostream* out) {
    *out << ramp.From << " -> " << ramp.To << ", frame/reach " << ramp.FrameOverReach;
}

class SlowMotionTest : public EffectsTest, public testing::WithParamInterface<Ramp> {};

// Each frame steps by real frame time ÷ reach time toward the target and lands on it: never past it, never at
// 0, the tween factor and the physics step following the scale, whatever the frame is to the reach time.
TEST_P(SlowMotionTest, RampLandsOnTheTargetWithoutOvershooting) {
    const Ramp ramp = GetParam();
    // Fixes the full-speed physics step before Init, as the loop compares the scaled step with
    // 0.02 * scale.
    engine::Time::SetFixedDeltaTime(0.02f);
    TimeManager& time = Make<TimeManager>("TimeManager");
    time.Init();
    time.SetTimeScale(ramp.From);
    // Turns the ratio back into seconds: 0.05 gives (1 / 30) / 0.05, about 0.67 s.
    const float reach = c_Frame / ramp.FrameOverReach;
    if (ramp.To < ramp.From)
        time.StartSlowMotion(ramp.To, reach);
    else
        time.StopSlowMotion(reach);
    // Requests of 0 and -1 are raised to the minimum scale, so the ramp has to end there and not
    // at the value asked for.
    const float target = std::max(ramp.To, TimeManager::c_MinTimeScale);

    // From 1 to 0.2 at 0.5 a frame is 0.8 / 0.5 = 1.6, so two frames, the second cut short. It
    // serves as an upper bound, since rounding in the division may add one.
    const int expectedFrames = static_cast<int>(std::ceil(std::abs(ramp.From - target) / ramp.FrameOverReach));
    float previous = ramp.From;
    int frames = 0;
    // The limit turns a ramp that never finishes into a failed check instead of an endless loop.
    while (time.Running && frames < 1000) {
        Step(1, c_Frame);
        ++frames;
        const float scale = engine::Time::TimeScale();
        ASSERT_GT(scale, 0.0f);
        // Each direction has its own pair of bounds: the scale may not pass the target, nor move
        // back from the frame before.
        if (ramp.To < ramp.From) {
            EXPECT_GE(scale, target) << "frame " << frames;
            EXPECT_LE(scale, previous) << "frame " << frames;
        } else {
            EXPECT_LE(scale, target) << "frame " << frames;
            EXPECT_GE(scale, previous) << "frame " << frames;
        }
        const float factor = engine::TweenRunner::Of(World).TimeFactor();
        ASSERT_TRUE(std::isfinite(factor));
        // The tween factor is the inverse of the scale, 5 at 0.2, and the tolerance grows with it
        // because small scales make it large.
        EXPECT_NEAR(factor, 1.0f / scale, 1e-3f * factor);
        // The physics step shrinks with the scale, 0.02 * 0.2 = 0.004, but stops at a floor of
        // 0.0001.
        EXPECT_NEAR(engine::Time::FixedDeltaTime(), std::max(0.02f * scale, 1e-4f), 1e-6f);
        previous = scale;
    }
    EXPECT_FALSE(time.Running);
    EXPECT_LE(frames, expectedFrames);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), target);
    // Further frames after the ramp has stopped must leave the scale where it landed.
    Step(5, c_Frame);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), target);
}

// Ratios of 1 and above make one frame as long as the whole reach time or longer. 0.333 does not
// divide the distance evenly: 1, 0.667, 0.334, and then a full step would reach 0.001, so it must
// stop at 0.1.
INSTANTIATE_TEST_SUITE_P(FrameOverReachTime, SlowMotionTest,
                         testing::Values(Ramp{1.0f, 0.2f, 0.05f}, Ramp{1.0f, 0.2f, 0.1f}, Ramp{1.0f, 0.2f, 0.2f},
                                         Ramp{1.0f, 0.2f, 0.5f}, Ramp{1.0f, 0.2f, 1.0f}, Ramp{1.0f, 0.2f, 2.0f},
                                         Ramp{1.0f, 0.1f, 0.333f}, Ramp{1.0f, 0.0f, 2.0f}, Ramp{1.0f, -1.0f, 0.5f},
                                         Ramp{0.1f, 1.0f, 0.333f}, Ramp{0.2f, 1.0f, 2.0f}, Ramp{0.2f, 1.0f, 0.05f}));

TEST_F(EffectsTest, SlowMotionRefusesBadRequestsAndScaledTweensKeepRealTime) {
    engine::Time::SetFixedDeltaTime(0.02f);
    TimeManager& time = Make<TimeManager>("TimeManager");
    time.Init();
    // A zero or negative reach time, a scale that is not a number and an infinite one are all
    // refused, leaving the ramp stopped and the scale at 1.
    time.StartSlowMotion(0.2f, 0.0f);
    time.StopSlowMotion(-1.0f);
    time.StartSlowMotion(std::nanf(""), 0.5f);
    time.SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_FALSE(time.Running);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    // Zero is accepted but raised to the minimum, which keeps the inverse used by the tweens
    // finite.
    time.SetTimeScale(0.0f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), TimeManager::c_MinTimeScale);
    EXPECT_TRUE(std::isfinite(engine::TweenRunner::Of(World).TimeFactor()));

    // Under slow motion a scaled 0.5 s tween still takes 0.5 s of real time.
    time.SetTimeScale(0.2f);
    engine::Object& moved = World.CreateObject("Moved");
    // At scale 0.2, half a real second is 0.1 s of game time; the factor of 5 brings the tween's
    // progress back to 0.5 s.
    engine::Tween::Move(moved.GetTransform(), Vector3(1.0f, 0.0f, 0.0f), 0.5f);
    StepSeconds(0.5f);
    EXPECT_NEAR(moved.GetTransform().Position().x, 1.0f, 1e-3f);

    // Gone, it leaves full speed behind.
    World.Destroy(&time.GetObject());
    Step(1, c_Frame);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(engine::TweenRunner::Of(World).TimeFactor(), 1.0f);
}

// ---- Sounds ----

class SoundTest : public EffectsTest {
protected:
    // Gives clips to two sounds and leaves the others without, which the test of a missing clip
    // relies on with VICTORY.
    SoundManager& MakeSounds() {
        SoundManager& sounds = Make<SoundManager>("SoundManager");
        engine::ToneSettings tone;
        // Far shorter than the 5 s a player stays out, so the players' return cannot be put down
        // to the clip's length.
        tone.Seconds = 0.1f;
        sounds.LightWoodImpactClip = engine::AudioSynth::Tone("Knock", tone);
        sounds.CoinClip = engine::AudioSynth::Tone("Coin", tone);
        return sounds;
    }
};

// Each sound has its own player, so sounds overlap; players go 5 s of real time later (slow motion or not) and
// are taken again by later sounds instead of new ones; with every player sounding, the oldest gives way.
TEST_F(SoundTest, EachSoundHasAPlayerThatGoesAfterFiveSecondsAndIsReused) {
    SoundManager& sounds = MakeSounds();
    EXPECT_EQ(sounds.PlayerCount(), SoundManager::c_Players);
    EXPECT_EQ(sounds.ActivePlayers(), 0);
    // The players already exist, yet the lookup by name misses them while idle; it finds one once
    // a sound plays. Here it tells players in use from resting ones.
    EXPECT_EQ(World.FindObject("SoundPlayer"), nullptr);
    sounds.PlaySound(Sounds::WOOD_IMPACT_LIGHT, Vector3(1.0f, 2.0f, 3.0f), 1.0f, 2.0f);
    engine::Object* first = World.FindObject("SoundPlayer");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(first->GetComponent<engine::AudioSource>()->Pitch(), 2.0f);
    sounds.PlaySound(Sounds::COIN, Vector3(0.0f), 1.0f, 1.0f);
    EXPECT_EQ(sounds.ActivePlayers(), 2);

    // At a tenth of the speed, 4.9 real seconds are only 0.49 s of game time, so a timer running
    // on game time would still hold both players after the next wait.
    engine::Time::SetTimeScale(0.1f);
    StepSeconds(4.9f);
    EXPECT_EQ(sounds.ActivePlayers(), 2);
    // Takes the total from 4.9 to 5.1 real seconds, just past the return time.
    StepSeconds(0.2f);
    EXPECT_EQ(sounds.ActivePlayers(), 0);
    EXPECT_EQ(World.FindObject("SoundPlayer"), nullptr);

    // One frame between sounds gives the players different ages, so there is an oldest one when
    // the pool is full.
    for (int i = 0; i < SoundManager::c_Players; ++i) {
        sounds.PlaySound(Sounds::COIN, Vector3(0.0f, 0.0f, static_cast<float>(i)), 1.0f, 1.0f);
        Step(1, c_Frame);
    }
    EXPECT_EQ(sounds.ActivePlayers(), SoundManager::c_Players);
    // One sound more than there are players: neither the total nor the number in use may grow.
    sounds.PlaySound(Sounds::COIN, Vector3(0.0f, 9.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_EQ(sounds.PlayerCount(), SoundManager::c_Players);
    EXPECT_EQ(sounds.ActivePlayers(), SoundManager::c_Players);
}

TEST_F(SoundTest, NothingIsMadeWithSoundOffOrWithoutAClip) {
    SoundManager& sounds = MakeSounds();
    // The stored setting is changed after the manager exists, so it must be read when a sound is
    // asked for.
    Store().SetInt("SoundsStatus", 0);
    sounds.PlaySound(Sounds::COIN, Vector3(0.0f), 1.0f, 1.0f);
    EXPECT_EQ(sounds.ActivePlayers(), 0);

    Store().SetInt("SoundsStatus", 1);
    sounds.PlaySound(Sounds::VICTORY, Vector3(0.0f), 1.0f, 1.0f);             // no clip
    // A value outside the enumeration must be turned away and not used to look up a clip.
    sounds.PlaySound(static_cast<Sounds>(42), Vector3(0.0f), 1.0f, 1.0f);      // no such sound
    EXPECT_EQ(sounds.ActivePlayers(), 0);
    EXPECT_EQ(sounds.GetClip(static_cast<Sounds>(42)), nullptr);
    // A sound that does have a clip plays, which shows that the two refusals above did not come
    // from the setting still being off.
    sounds.PlaySound(Sounds::COIN, Vector3(0.0f), 1.0f, 1.0f);
    EXPECT_EQ(sounds.ActivePlayers(), 1);
}

// ---- Pooled effects ----

class FxTest : public EffectsTest {
protected:
    // The templates name their components by type, so these types are registered before a test
    // parses any of them.
    FxTest() {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameCoreComponents();
        RegisterCourseComponents();
    }

    // The path is made from the template's own name, so templates parsed in one test should have
    // different names.
    static std::shared_ptr<engine::Template> Parse(const nlohmann::json& json) {
        return engine::Template::Parse(json, "Templates/Test/" + json.value("name", std::string("Effect")) + ".json");
    }

    // Builds the manager with three small templates and leaves its other effects without one.
    // Meant to be called once in a test, as each call makes a new object and points m_Pools at the
    // new pools.
    FxManager& Fx() {
        engine::Object& object = World.CreateObject("Effects");
        m_Pools = &object.AddComponent<PoolManager>();
        FxManager& fx = object.AddComponent<FxManager>();
        fx.m_CoinCollectRef = Parse({{"name", "CoinCollect"},
                                     {"components",
                                      {{{"type", "ParticleSystem"}, {"PlayOnAwake", false}, {"Looping", false}},
                                       {{"type", "CoinExplosion"}}}}});
        fx.m_BrickRef = Parse({{"name", "Brick"},
                               {"components", {{{"type", "RigidBody"}}, {{"type", "Brick"}}, {{"type", "MagnetCollectable"}}}}});
        // A child with a rigid body, the mark by which BreakWall's layout picks out a brick.
        auto brick = [](float x, float y) {
            return nlohmann::json{{"name", "B"}, {"transform", {{"position", {x, y, 0.0f}}}},
                                  {"components", {{{"type", "RigidBody"}}}}};
        };
        // Two bodies are direct children and one sits deeper under Row, so the search must go down
        // the hierarchy. Plaque has no body and must be left out, making three bricks.
        fx.m_BrokenWallRef = Parse({{"name", "Wall"},
                                    {"children",
                                     {brick(-0.5f, 0.0f), brick(0.5f, 0.0f),
                                      {{"name", "Row"}, {"children", {brick(0.0f, 0.5f)}}},
                                      {{"name", "Plaque"}, {"transform", {{"position", {9, 9, 9}}}}}}}});
        // Comes after the template references are set, because Init makes its pools and reads the
        // brick layout from them.
        fx.Init();
        return fx;
    }

    // Needs Fx() to have run first, as m_Pools is null until then, and the pool must exist under
    // that name.
    int BusyCount(std::string_view pool) const { return static_cast<int>(m_Pools->GetPool(pool)->BusyCount()); }

    PoolManager* m_Pools = nullptr;
};

// A full pool takes its oldest burst back for a new one: that copy starts its 4 s over, while the others go
// back on time.
TEST_F(FxTest, ARecycledBurstGetsAFreshReturnTime) {
    FxManager& fx = Fx();
    // Fills the pool exactly, so that the next burst has to take back a copy that is still in use.
    for (int i = 0; i < FxManager::c_CoinCollectCount; ++i) fx.CoinCollectFx(Vector3(0.0f, 0.0f, static_cast<float>(i)));
    EXPECT_EQ(BusyCount(FxManager::c_CoinCollectPool), FxManager::c_CoinCollectCount);
    StepSeconds(3.0f);
    fx.CoinCollectFx(Vector3(0.0f, 5.0f, 0.0f));  // the oldest, taken again
    EXPECT_EQ(BusyCount(FxManager::c_CoinCollectPool), FxManager::c_CoinCollectCount);

    // The untouched bursts are now 4.1 s old and gone, while the recycled one has run for 1.1 s.
    // Had it kept its first timer, it would have gone too.
    StepSeconds(1.1f);
    ASSERT_EQ(BusyCount(FxManager::c_CoinCollectPool), 1);
    engine::Object* recycled = m_Pools->GetPool(FxManager::c_CoinCollectPool)->m_BusyInstances.front().Get();
    ASSERT_NE(recycled, nullptr);
    EXPECT_TRUE(recycled->ActiveSelf());
    EXPECT_EQ(recycled->GetTransform().Position(), Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_TRUE(recycled->GetComponent<engine::ParticleSystem>()->IsPlaying());

    // Brings the recycled burst to 4.1 s of its own.
    StepSeconds(3.0f);
    EXPECT_EQ(BusyCount(FxManager::c_CoinCollectPool), 0);
    // The pointer can still be used because a returned copy is switched off and kept in the pool,
    // not destroyed.
    EXPECT_FALSE(recycled->ActiveSelf());
}

// The wall's rigid bodies, in hierarchy order, become pooled bricks around the wall, each with its magnet asked
// to start a second later and the given mass; they come back after 4 s (1 s with the boxing glove), at rest.
TEST_F(FxTest, BreakWallLaysOutPooledBricksAndTheyComeBack) {
    GameplayManager& gameplay = Make<GameplayManager>("Gameplay");
    FxManager& fx = Fx();
    ASSERT_EQ(fx.OriginalBrickPositions().size(), 3u);
    // The nested brick comes third, after the two direct children. Row adds no offset of its own,
    // so the position is the brick's own.
    EXPECT_EQ(fx.OriginalBrickPositions()[2], Vector3(0.0f, 0.5f, 0.0f));

    engine::Object& wall = World.CreateObject("Wall");
    wall.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    // A quarter turn about y carries the first brick's offset (-0.5, 0, 0) to (0, 0, 0.5), so it
    // belongs at z = 10.5. Without a turn, a layout that ignored the wall's rotation would pass.
    wall.GetTransform().SetRotation(engine::Math::AngleAxis(90.0f, Vector3(0.0f, 1.0f, 0.0f)));
    fx.BreakWall(wall.GetTransform(), 2.0f);
    const auto& busy = m_Pools->GetPool(FxManager::c_BrickPool)->m_BusyInstances;
    ASSERT_EQ(busy.size(), 3u);
    engine::Object& first = *busy.front().Get();
    const Vector3 expected = Vector3(0.0f, 0.0f, 10.0f) + wall.GetTransform().Rotation() * Vector3(-0.5f, 0.0f, 0.0f);
    EXPECT_NEAR(glm::length(first.GetTransform().Position() - expected), 0.0f, 1e-4f);
    for (const auto& handle : busy) {
        const auto* magnet = handle->GetComponent<MagnetCollectable>();
        ASSERT_NE(magnet, nullptr);
        EXPECT_TRUE(magnet->MagnetRequested());
        EXPECT_FLOAT_EQ(magnet->MagnetDelay(), 1.0f);
        // The magnet has been asked for but its delay of 1 s has not run, so it has no target yet.
        EXPECT_EQ(magnet->Target(), nullptr);
        EXPECT_FLOAT_EQ(handle->GetComponent<engine::RigidBody>()->Mass, 2.0f);
    }
    // 3.9 s is just inside the 4 s stay, and the next 0.2 s go past it.
    StepSeconds(3.9f);
    EXPECT_EQ(BusyCount(FxManager::c_BrickPool), 3);
    StepSeconds(0.2f);
    EXPECT_EQ(BusyCount(FxManager::c_BrickPool), 0);
    // The pooled brick will be used again, so it must not carry the speed of this break into the
    // next one.
    EXPECT_EQ(first.GetComponent<engine::RigidBody>()->Velocity(), Vector3(0.0f));

    gameplay.ChangeGameplay(GameplayType::BOXING_GLOVE);
    fx.BreakWall(wall.GetTransform(), 0.0f);
    // Rounded up to 32 frames, about 1.07 s: past the glove's 1 s but far from the usual 4 s, so
    // the shorter stay is what returns the bricks.
    StepSeconds(1.05f);
    EXPECT_EQ(BusyCount(FxManager::c_BrickPool), 0);
}

TEST_F(FxTest, MissingTemplatesAreSkipped) {
    engine::Object& object = World.CreateObject("Effects");
    // The pool manager is present, so the missing templates are the one thing the effects have to
    // cope with.
    object.AddComponent<PoolManager>();
    FxManager& fx = object.AddComponent<FxManager>();
    fx.Init();
    // This call and the next return nothing to compare: they pass by leaving the world able to
    // run. The creating calls report the missing template by returning null.
    fx.CoinCollectFx(Vector3(0.0f));
    fx.BreakWall(object.GetTransform(), 1.0f);
    EXPECT_EQ(fx.CreateSpiralCollisionFX(Vector3(0.0f)), nullptr);
    EXPECT_EQ(fx.CreateCoinGenerator(Vector3(0.0f), 5), nullptr);
    EXPECT_EQ(fx.SignPerfect(object.GetTransform(), Vector3(0.0f)), nullptr);
    // Two more frames let anything wrongly put off by the calls above show itself.
    Step(2, c_Frame);
}

// ---- Themes ----

class ThemeTest : public EffectsTest {
protected:
    // Builds the manager with count themes; with 0 the loop is skipped and the list stays empty.
    // The camera is made first because its background is what the theme recolours.
    ThemeManagerScript& Themes(int count) {
        World.CreateObject("Main Camera").AddComponent<engine::Camera>();
        ThemeManagerScript& themes = Make<ThemeManagerScript>("Themes");
        themes.SmoothTime = 0.2f;
        // These colours are set before Init, so they are the ones the manager has to put back when
        // it is destroyed.
        Saw->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
        BrickMat->SetColor(ThemeManagerScript::c_BrickColorProperty, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
        themes.SawMaterial = Saw;
        themes.BrickMaterial = BrickMat;
        for (int i = 0; i < count; ++i) {
            ColorTheme& theme = World.CreateObject("Theme").AddComponent<ColorTheme>();
            // Spreads the themes evenly and keeps them apart: with four they get 0.2, 0.4, 0.6 and
            // 0.8, never 0 or 1, so a colour tells which theme is in use.
            const float v = static_cast<float>(i + 1) / static_cast<float>(count + 1);
            theme.Background = engine::Color(v, 0.0f, 0.0f, 1.0f);
            theme.Obstacle = engine::Color(0.0f, v, 0.0f, 1.0f);
            theme.Brick = engine::Color(0.0f, 0.0f, v, 1.0f);
            themes.ColorThemes.emplace_back(&theme);
        }
        themes.Init();
        return themes;
    }

    // The fixture shares ownership of both materials, so they can still be read after the manager
    // is gone.
    std::shared_ptr<engine::Material> Saw = engine::Material::Create(engine::Shader::Lit(), "Saw");
    std::shared_ptr<engine::Material> BrickMat = engine::Material::Create(engine::Shader::Lit(), "Brick");
};

// The level's theme recolours the sky and both shared materials; the manager gone, the materials are as before.
TEST_F(ThemeTest, ThemeRecoloursAndDestroyRestoresTheMaterials) {
    ThemeManagerScript& themes = Themes(4);
    themes.ChangeTheme();
    // The expected theme is computed for level 1, the level this test runs at, out of the four
    // themes made above.
    const int picked = ThemeManagerScript::ThemeIndexForLevel(1, 4);
    EXPECT_EQ(themes.ThemeID, picked);
    const ColorTheme& theme = *themes.ColorThemes[static_cast<size_t>(picked)];
    // Longer than the 0.2 s smoothing, so the colours have had time to settle.
    StepSeconds(0.5f);
    EXPECT_EQ(Saw->GetColor(), theme.Obstacle);
    EXPECT_EQ(BrickMat->GetColor(ThemeManagerScript::c_BrickColorProperty), theme.Brick);
    // The background is compared with a tolerance because it approaches its colour smoothly,
    // whereas the materials must match exactly.
    EXPECT_NEAR(engine::Camera::Main()->BackgroundColor.r, theme.Background.r, 0.02f);

    World.Destroy(&themes.GetObject());
    Step(1, c_Frame);
    EXPECT_EQ(Saw->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(BrickMat->GetColor(ThemeManagerScript::c_BrickColorProperty), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

// Under --seed the pick leaves the shared stream as the seed made it, so a seeded run repeats; without it the
// stream is reseeded from the clock. A level always gets the same theme.
TEST_F(ThemeTest, SeededChangeThemeKeepsTheSharedStreamRepeatable) {
    ThemeManagerScript& themes = Themes(5);
    engine::Random::SetRepeatable(true);
    engine::Random::Seed(42);
    themes.ChangeTheme();
    const int first = themes.ThemeID;
    // A separate generator with the same seed gives the numbers the shared stream should yield
    // next if choosing the theme drew none from it.
    engine::Rng expected(42);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine::Random::Shared().NextU64(), expected.NextU64());
    // The shared stream has moved on by three draws since the first pick, yet the theme must be
    // the same: it depends on the level, not on the stream.
    themes.ChangeTheme();
    EXPECT_EQ(themes.ThemeID, first);

    engine::Random::SetRepeatable(false);
    engine::Random::Seed(42);
    themes.ChangeTheme();
    // Compares the state of the whole generator: had the stream not been reseeded, it would still
    // equal a fresh one made with 42.
    EXPECT_NE(engine::Random::Shared(), engine::Rng(42));
    EXPECT_EQ(themes.ThemeID, first);

    // Goes through levels 1 to 49: asking twice must give the same index, and each index must fit
    // a list of five.
    for (int level = 1; level < 50; ++level) {
        const int index = ThemeManagerScript::ThemeIndexForLevel(level, 5);
        EXPECT_EQ(index, ThemeManagerScript::ThemeIndexForLevel(level, 5));
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 5);
    }
}

TEST_F(ThemeTest, AnEmptyThemeListChangesNothing) {
    ThemeManagerScript& themes = Themes(0);
    // Repeatable mode is off, the case in which a theme change reseeds the stream. Finding it
    // still equal to a fresh generator with seed 7 shows that an empty list ends the call before
    // that point.
    engine::Random::SetRepeatable(false);
    engine::Random::Seed(7);
    themes.ChangeTheme();
    themes.NextTheme();
    themes.PreviousTheme();
    Step(3, c_Frame);
    EXPECT_EQ(engine::Random::Shared(), engine::Rng(7));
    EXPECT_EQ(themes.NextThemeToUnlock(), nullptr);
    EXPECT_EQ(themes.CurrentTheme.Get(), nullptr);
    EXPECT_EQ(Saw->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

}  // namespace
