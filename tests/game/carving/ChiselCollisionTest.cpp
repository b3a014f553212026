// The chisel running into course objects: the break rule of every breaker, the front trigger (PLAY only), what
// a too strong obstacle costs (the shield, a spare, the run), the break of the chisel (one sound, the look
// shattered and hidden), the spares, the revive, the floor test and the chip emitters. Frames at 30 a second.

#include "ChiselFixture.h"

#include "engine/audio/AudioSynth.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/render/ParticleSystem.h"
#include "game/carving/ChiselColliderScript.h"
#include "game/carving/ChiselLivesManager.h"
#include "game/carving/CutParticlesScript.h"
#include "game/carving/IBreakable.h"
#include "game/carving/SkinController.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Flow/Objective.h"
#include "game/course/PathObjectScript.h"
#include "game/progression/WOFManager.h"

#include <optional>

namespace {

using chisel_testing::ChiselTest;
using chisel_testing::Trunk;
using engine::Vector3;

// The step handed to MakeChisel and Step; the waits below are counted in it.
constexpr float c_Frame = 1.0f / 30.0f;

// A course object of any resistance that remembers who broke it.
class StandInObstacle : public PathObjectScript, public IBreakable {
public:
    // Resistance is a plain settable number here, so a test can reach any boundary without a
    // course object of that kind.
    int Resistance() const override { return m_Resistance; }
    void SetResistance(int value) override { m_Resistance = value; }
    // Counts the call and raises the shared break event, so listeners hear of this obstacle too.
    // It does not destroy itself, which lets the tests read the count afterwards.
    void Break(Breaker& breaker) override {
        ++Breaks;
        Breaker::OnBreak.Raise(breaker, *this);
    }
    // Compares identity: a force breaker is one particular component, not a kind. Null names none.
    bool IsForceBreaker(const Breaker& breaker) const override { return ForceBreaker == &breaker; }

    int m_Resistance = 0;
    const Breaker* ForceBreaker = nullptr;
    int Breaks = 0;
};

// Adds nothing to Breaker, so CanBreak is tested as the base class has it.
class TestBreaker : public Breaker {};

// Builds a full chisel from small templates written for the test and collects what a contact
// costs. The subscription to the lose event lasts as long as the fixture.
class ChiselCollisionTest : public ChiselTest {
protected:
    // The three templates are the pieces the chisel breaks into, the skin that points to them and
    // one chip emitter. They are written before the content is reopened, and the element is laid
    // last, as the place for the obstacles.
    ChiselCollisionTest() {
        Write("Templates/Test/BrokenChisel.json",
              {{"name", "BrokenChisel"},
               {"children",
                {{{"name", "Shard0"},
                  {"components", {{{"type", "RigidBody"}}, {{"type", "BoxCollider"}, {"Size", {0.1, 0.1, 0.1}}}}}},
                 {{"name", "Shard1"},
                  {"components", {{{"type", "RigidBody"}}, {{"type", "BoxCollider"}, {"Size", {0.1, 0.1, 0.1}}}}}}}}});
        Write("Templates/Test/Skin.json",
              {{"name", "Skin"},
               {"components", {{{"type", "Skin"}, {"BrokenChiselTemplate", "Templates/Test/BrokenChisel"}}}},
               {"children", {{{"name", "Blade"}}}}});
        Write("Templates/Test/Chips.json",
              {{"name", "Chips"}, {"children", {{{"name", "A"}, {"components", {{{"type", "ParticleSystem"}}}}}}}});
        // After the last write and before anything loads, so the new files can be found.
        ReopenContent();
        Objective::NotifyLose.Add<&ChiselCollisionTest::Lost>(this);
        Lay(Element("Plain", {Trunk{}}));
    }
    // The event is static and holds this fixture's address; left subscribed, it would call into a
    // destroyed object in a later test.
    ~ChiselCollisionTest() override { Objective::NotifyLose.Remove<&ChiselCollisionTest::Lost>(this); }

    // Keeps the position the event carries, so a test can check where the run was lost as well as
    // that it was.
    void Lost(float endPos) { LoseAt = endPos; }

    // The chisel with its front trigger (layer 19), its look (a skin with a broken model) and chip emitters.
    ChiselScript& MakeArmedChisel(float z) {
        // A child of the body, 0.6 ahead of its centre and a trigger, so it reports contacts
        // without pushing anything.
        nlohmann::json front{{"name", "Front"},
                             {"layer", 19},
                             {"transform", {{"position", {0, 0, 0.6}}}},
                             {"components",
                              {{{"type", "BoxCollider"}, {"IsTrigger", true}, {"Size", {0.4, 0.4, 0.4}}},
                               {{"type", "ChiselColliderScript"}}}}};
        nlohmann::json chisel = ChiselJson();
        // Relies on the order of components in ChiselJson: the second one is given the reference
        // to the emitters added at the end. A component inserted before it would take the
        // reference instead.
        chisel["components"][1]["CutParticles"] = {{"ref", "CutParticles"}};
        chisel["components"].push_back(
            {{"type", "SkinController"}, {"m_SkinContainer", {{"ref", "Body/Visual"}}}, {"m_DefaultSkin", "Templates/Test/Skin"}});
        nlohmann::json& body = chisel["children"][0];
        body["layer"] = 10;
        // Replaces whatever components the base gives the body. It is kinematic, so contacts
        // cannot move it.
        body["components"] = {{{"type", "RigidBody"}, {"IsKinematic", true}, {"UseGravity", false}},
                              {{"type", "BoxCollider"}, {"Size", {0.3, 0.4, 0.8}}}};
        body["children"].push_back(front);
        chisel["children"].push_back(
            {{"name", "CutParticles"},
             {"components", {{{"type", "CutParticlesScript"}, {"ABtestDefaultParticles", "Templates/Test/Chips"}}}}});
        MakeChisel(z, chisel, c_Frame);
        // Stopped, so the chisel meets an obstacle when the test brings it there and not by its
        // own run.
        Chisel->StopMoving = true;
        return *Chisel;
    }

    // A stand-in obstacle on the laid element at course z `z`, with a solid box.
    StandInObstacle& MakeObstacle(float z, int resistance) {
        // Parented to the first laid element, so that element must exist; the constructor lays it.
        engine::Transform* element = &Path->PathElements.front()->GetTransform();
        engine::Object& object = World.CreateObject("Obstacle", element);
        object.GetTransform().SetLocalPosition(Vector3(0.0f, 0.8f, z));
        object.AddComponent<engine::BoxCollider>().Size = Vector3(2.0f, 2.0f, 0.5f);
        auto& obstacle = object.AddComponent<StandInObstacle>();
        obstacle.SetResistance(resistance);
        return obstacle;
    }

    // Looked up at each call, because the tests replace the chisel and a kept pointer would go
    // stale. The two below follow it in the same way, also when a spare becomes the container.
    ChiselColliderScript& Front() const { return *Chisel->GetComponentInChildren<ChiselColliderScript>(); }
    engine::Collider& BodyCollider() const { return *Chisel->Chisel.Get()->GetComponent<engine::Collider>(); }
    float ContainerScale() const { return Chisel->SkinContainer.Get()->GetTransform().LocalScale().x; }

    // Handles, not pointers, in the order the lives were added. The list is copied before any life
    // is used, so an index still names the same spare after the manager has dropped it.
    std::vector<engine::Handle<engine::Object>> AddSpares(int count) {
        auto& lives = World.CreateObject("ChiselLivesManager").AddComponent<ChiselLivesManager>();
        for (int i = 0; i < count; ++i) lives.AddLife(0.0f);
        // One frame for the new spares to settle in before their objects are collected.
        Step(1, c_Frame);
        std::vector<engine::Handle<engine::Object>> spares;
        for (const ChiselLivesManager::Life& life : lives.Lives) spares.push_back(life.LifeObject);
        return spares;
    }

    // Empty until the lose event comes; reset before a case that reuses the fixture.
    std::optional<float> LoseAt;
};

// The rule every breaker applies: strength at least the resistance, or named a force breaker.
TEST_F(ChiselCollisionTest, BreakerBreaksWhatItsStrengthReachesOrWhatNamesItAForceBreaker) {
    engine::Object& object = World.CreateObject("Breakers");
    TestBreaker& breaker = object.AddComponent<TestBreaker>();
    // A second breaker on the same object: being named for one component must not help its
    // neighbour.
    TestBreaker& other = object.AddComponent<TestBreaker>();
    StandInObstacle& thing = World.CreateObject("Thing").AddComponent<StandInObstacle>();
    const int values[] = {0, 1, 2, 3, 20, 1000};
    for (int strength : values) {
        breaker.SetStrength(strength);
        // Holds the values just above the strengths, such as 3 against 4 and 1000 against 1001,
        // where a wrong comparison would show. Equal numbers must break.
        for (int resistance : {0, 1, 2, 3, 4, 20, 21, 1000, 1001}) {
            thing.SetResistance(resistance);
            // Three passes for each pair: no force breaker, another's, and its own, the last of
            // which breaks at any resistance.
            thing.ForceBreaker = nullptr;
            EXPECT_EQ(breaker.CanBreak(thing), strength >= resistance) << strength << " vs " << resistance;
            thing.ForceBreaker = &other;
            EXPECT_EQ(breaker.CanBreak(thing), strength >= resistance) << "another's force breaker";
            thing.ForceBreaker = &breaker;
            EXPECT_TRUE(breaker.CanBreak(thing)) << strength << " forcing " << resistance;
        }
    }
}

// What a front contact does, for each strength, invincibility, shield, number of spares and state.
TEST_F(ChiselCollisionTest, FrontCollisionTable) {
    // The first seven fields set up the contact, the rest say what must come of it.
    struct Case {
        int Strength, Resistance;
        bool Force, Invincible, Shield;
        int Spares;
        GameState State;
        bool Broken, Lose, SpareUsed, ShieldSpent;
        int SpareTaken;  // which spare becomes the chisel
    };
    // Read the rows as an order of protection: invincibility spends nothing, then the shield goes,
    // then a spare, and only then the run. With a shield and two spares, both spares stay. The
    // spare taken is the middle one, count / 2: index 0 of one, 1 of two, 1 of three.
    const Case cases[] = {
        // strength resistance force invincible shield spares state | broken lose spare shield taken
        {0, 0, false, false, false, 0, GameState::PLAY, true, false, false, false, -1},
        {3, 3, false, false, false, 0, GameState::PLAY, true, false, false, false, -1},
        {20, 3, false, false, false, 0, GameState::PLAY, true, false, false, false, -1},
        {0, 1, false, false, false, 0, GameState::PLAY, false, true, false, false, -1},
        {1, 2, false, false, false, 0, GameState::PLAY, false, true, false, false, -1},
        {0, 1000, true, false, false, 0, GameState::PLAY, true, false, false, false, -1},
        {0, 1, false, false, true, 0, GameState::PLAY, true, false, false, true, -1},
        {0, 1, false, false, true, 2, GameState::PLAY, true, false, false, true, -1},
        {0, 1, false, true, true, 0, GameState::PLAY, true, false, false, false, -1},
        {0, 1, false, true, false, 0, GameState::PLAY, true, false, false, false, -1},
        {0, 1, false, false, false, 1, GameState::PLAY, true, false, true, false, 0},
        {0, 1, false, false, false, 2, GameState::PLAY, true, false, true, false, 1},
        {0, 1, false, false, false, 3, GameState::PLAY, true, false, true, false, 1},
        {0, 1, false, false, false, 0, GameState::FINISH, false, false, false, false, -1},
        {0, 0, false, false, false, 0, GameState::FINISH, false, false, false, false, -1},
    };
    const float speedMin = ChiselScript::SpeedMin();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.Strength << " resistance " << c.Resistance << " force "
                                        << c.Force << " invincible " << c.Invincible << " shield " << c.Shield
                                        << " spares " << c.Spares << " state " << static_cast<int>(c.State));
        // A fresh chisel, managers and obstacle for each case.
        for (engine::Object* leftover : {World.FindObject("Chisel"), World.FindObject("ChiselLivesManager"),
                                         World.FindObject("WOFManager"), World.FindObject("Obstacle")})
            if (leftover) World.Destroy(leftover);
        // Lets the destroyed objects go before new ones of the same names are made.
        Step(1, c_Frame);
        LoseAt.reset();
        // Back to PLAY, since the row before may have ended in FINISH; the chisel is built in PLAY
        // and the row's own state is set last.
        States->ChangeState(GameState::PLAY);
        ChiselScript& chisel = MakeArmedChisel(2.0f);
        chisel.SetStrength(c.Strength);
        chisel.StopInvincibility();
        // Ten seconds outlast the one second stepped below.
        if (c.Invincible) chisel.StartInvincibility(10.0f);
        auto& wheel = World.CreateObject("WOFManager").AddComponent<WOFManager>();
        if (c.Shield) wheel.GetReward(WOFRewardTypes::Shield, 2);
        const auto spares = c.Spares > 0 ? AddSpares(c.Spares) : std::vector<engine::Handle<engine::Object>>{};
        StandInObstacle& obstacle = MakeObstacle(10.0f, c.Resistance);
        if (c.Force) obstacle.ForceBreaker = &chisel;
        // Holds on to the first look, as the chisel's own field moves to a spare when one is used.
        // An empty handle later means the old look was destroyed.
        engine::Handle<engine::Object> look = chisel.SkinContainer;
        // Set after the frames of the set-up, so nothing changes it before the contact.
        chisel.Speed = speedMin + 3.0f;
        States->ChangeState(c.State);

        // Called directly, for exactly one contact. The chisel stands still well short of the
        // obstacle, so the frames stepped later bring no second one.
        Front().OnTriggerEnter(*obstacle.GetObject().GetComponent<engine::Collider>());
        // What the breaker rule alone says, before any protection. Shield, invincibility and
        // spares do not enter here.
        const bool tooStrong = c.State == GameState::PLAY && c.Strength < c.Resistance && !c.Force;
        EXPECT_EQ(obstacle.Breaks, c.Broken ? 1 : 0);
        EXPECT_EQ(LoseAt.has_value(), c.Lose);
        if (c.Lose) {
            EXPECT_FLOAT_EQ(*LoseAt, obstacle.EndPos());
        }
        EXPECT_EQ(wheel.ShieldActivated(), c.Shield && !c.ShieldSpent);
        // A too strong obstacle costs 1 of speed even when the shield, invincibility or a spare
        // lets the chisel through; one that its strength or force breaks costs nothing.
        EXPECT_FLOAT_EQ(chisel.Speed, tooStrong ? speedMin + 2.0f : speedMin + 3.0f);
        // Rows without spares have no manager, which counts as none left.
        const int sparesLeft = ChiselLivesManager::Instance() ? ChiselLivesManager::Instance()->LivesCount() : 0;
        EXPECT_EQ(sparesLeft, c.SpareUsed ? c.Spares - 1 : c.Spares);

        // The hide of the break and the show of the spare land in the next frame, in that order.
        Step(30, c_Frame);
        // True also when a spare steps in: the first look shatters either way, and the spare then
        // decides what is shown.
        const bool chiselBroken = tooStrong && !c.Invincible && !c.Shield;
        if (c.SpareUsed) {
            // The spare's object itself becomes the look, at full scale and with its own skin
            // active, and the chisel is still invincible a second after the hit.
            EXPECT_EQ(chisel.SkinContainer.Get(), spares[static_cast<size_t>(c.SpareTaken)].Get());
            EXPECT_TRUE(look.IsNone());
            EXPECT_NEAR(ContainerScale(), 1.0f, 0.05f);
            EXPECT_EQ(chisel.GetComponent<SkinController>()->ActiveSkin(),
                      chisel.SkinContainer.Get()->GetComponentInChildren<Skin>(true));
            EXPECT_TRUE(chisel.InvincibilityON());
        } else {
            EXPECT_EQ(chisel.SkinContainer.Get(), look.Get());
            EXPECT_NEAR(ContainerScale(), chiselBroken ? 0.0f : 1.0f, 0.05f);
        }
        // Hidden just in the case of a loss; both colliders must follow the look, or an unseen
        // chisel would go on hitting things.
        const bool shown = !chiselBroken || c.SpareUsed;
        EXPECT_EQ(BodyCollider().Enabled(), shown);
        EXPECT_EQ(Front().FrontCollider()->Enabled(), shown);
    }
}

// The front trigger meets an obstacle through the physics: in PLAY the run is lost there, in FINISH nothing.
TEST_F(ChiselCollisionTest, FrontTriggerHitsOnlyInPlay) {
    for (GameState state : {GameState::FINISH, GameState::PLAY}) {
        if (engine::Object* old = World.FindObject("Chisel")) World.Destroy(old);
        if (engine::Object* old = World.FindObject("Obstacle")) World.Destroy(old);
        Step(1, c_Frame);
        LoseAt.reset();
        // The chisel is made in PLAY for both runs, so they differ in nothing but the state at the
        // contact.
        States->ChangeState(GameState::PLAY);
        MakeArmedChisel(2.0f);
        StandInObstacle& obstacle = MakeObstacle(8.0f, 1);
        States->ChangeState(state);
        // Up to 30 steps of 0.4 make 12 units, from 2 past the obstacle at 8. In PLAY the loop
        // ends at the loss; in FINISH it goes right through.
        for (int i = 0; i < 30 && !LoseAt; ++i) {
            // The chisel moves in FINISH too; holding it in step keeps the two runs alike.
            Chisel->GetTransform().Translate(Vector3(0.0f, 0.0f, 0.4f), engine::Space::World);
            Step(1, c_Frame);
        }
        EXPECT_EQ(LoseAt.has_value(), state == GameState::PLAY);
        EXPECT_EQ(obstacle.Breaks, 0);
        // It never tilts with the body.
        Chisel->ChiselTransform().SetLocalEulerAngles(Vector3(25.0f, 10.0f, 0.0f));
        Step(1, c_Frame);
        // The cosine of half the angle is 1 only with no rotation; the absolute value is there
        // because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(Front().GetTransform().Rotation().w), 1.0f, 1e-4f);
    }
}

// A break sounds CHISEL_DESTRUCTION once (the skin's shatter adds none), throws the broken model's pieces and
// hides the look; a revive puts the chisel back with one fresh skin.
TEST_F(ChiselCollisionTest, BreakSoundsOnceShattersAndReviveGivesAFreshLook) {
    SoundManager& sounds = World.CreateObject("SoundManager").AddComponent<SoundManager>();
    engine::ToneSettings tone;
    tone.Seconds = 0.1f;
    sounds.ChiselDestructionClip = engine::AudioSynth::Tone("Crack", tone);
    ChiselScript& chisel = MakeArmedChisel(2.0f);
    Skin* skin = chisel.GetComponent<SkinController>()->ActiveSkin();
    ASSERT_NE(skin, nullptr);

    chisel.BreakChisel(0.0f, 4.0f);
    // Read before any frame passes, so the 0.1 s clip cannot have ended and a second sound would
    // count as 2.
    EXPECT_EQ(sounds.ActivePlayers(), 1);
    EXPECT_EQ(skin->GetTransform().LocalScale(), Vector3(0.0f));
    engine::Object* broken = World.FindObject("BrokenChisel");
    ASSERT_NE(broken, nullptr);
    // The shards' templates give no position, so their distance from the root after 0.1 s comes
    // from being thrown.
    Step(3, c_Frame);
    for (engine::Transform* piece : broken->GetTransform().Children())
        EXPECT_GT(engine::Math::Distance(piece->Position(), broken->GetTransform().Position()), 0.1f);
    EXPECT_FALSE(BodyCollider().Enabled());
    // 6.7 seconds, by which time the pieces have been cleared away.
    Step(200, c_Frame);
    EXPECT_EQ(World.FindObject("BrokenChisel"), nullptr);

    chisel.Revive(40.0f);
    // Revive puts the chisel one unit past the given position. Checked before the next frames,
    // because it also lets the chisel move again.
    EXPECT_FLOAT_EQ(chisel.GetTransform().Position().z, 41.0f);
    EXPECT_FALSE(chisel.StopMoving);
    chisel.ShowChisel(0.5f);
    Step(60, c_Frame);
    engine::Object* container = chisel.SkinContainer.Get();
    // One skin in the container: the shrunken one must be gone and not just covered by the new
    // one.
    EXPECT_EQ(container->GetComponentsInChildren<Skin>(true).size(), 1u);
    Skin* fresh = chisel.GetComponent<SkinController>()->ActiveSkin();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, skin);
    EXPECT_EQ(fresh->GetTransform().LocalScale(), Vector3(1.0f));
    EXPECT_NEAR(ContainerScale(), 1.0f, 0.05f);
    EXPECT_TRUE(BodyCollider().Enabled());
}

// Spares float in a row centred behind the chisel; each is a copy of the look at the manager's scale.
TEST_F(ChiselCollisionTest, SparesFloatInACentredRowBehindTheChisel) {
    ChiselScript& chisel = MakeArmedChisel(2.0f);
    chisel.StopMoving = true;
    const auto spares = AddSpares(2);
    ASSERT_EQ(spares.size(), 2u);
    EXPECT_EQ(spares[0].Get()->GetTransform().LocalScale(), Vector3(0.5f));
    EXPECT_NE(spares[0].Get()->GetComponentInChildren<Skin>(true), nullptr);
    // Three seconds for the spares to drift into place. They float, hence the wide tolerances
    // below.
    Step(90, c_Frame);
    const Vector3 body = chisel.ChiselTransform().Position();
    const Vector3 left = spares[0].Get()->GetTransform().Position();
    const Vector3 right = spares[1].Get()->GetTransform().Position();
    // Two spares one unit apart around the chisel: -0.5 and 0.5, five units behind and 0.75 above.
    EXPECT_NEAR(left.x - body.x, -0.5f, 0.35f);
    EXPECT_NEAR(right.x - body.x, 0.5f, 0.35f);
    EXPECT_NEAR(left.z - body.z, -5.0f, 0.25f);
    EXPECT_NEAR(left.y - body.y, 0.75f, 0.35f);
    // One NaN in any coordinate makes the whole sum NaN.
    EXPECT_FALSE(std::isnan(left.x + left.y + left.z));
}

TEST_F(ChiselCollisionTest, StopInvincibilityEndsEvenThePermanentOne) {
    ChiselScript& chisel = MakeArmedChisel(2.0f);
    // An infinite stop time stands for permanent invincibility. A later timed start must not
    // shorten it, though stopping must still end it.
    chisel.InvincibilityStopTime = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(chisel.InvincibilityON());
    chisel.StartInvincibility(2.0f);
    EXPECT_TRUE(std::isinf(chisel.InvincibilityStopTime));
    chisel.StopInvincibility();
    EXPECT_FALSE(chisel.InvincibilityON());
    chisel.StartInvincibility(1.0f);
    EXPECT_TRUE(chisel.InvincibilityON());
    // 1.33 seconds, past the one just asked for; the timed kind runs out with no stop.
    Step(40, c_Frame);
    EXPECT_FALSE(chisel.InvincibilityON());
}

TEST_F(ChiselCollisionTest, OnFloorOverASectionOrAboveSomethingWithinTenUnits) {
    ChiselScript& chisel = MakeArmedChisel(30.0f);  // past the laid element: no section under it
    EXPECT_FALSE(chisel.IsOnFloor(Vector3(50.0f, 5.0f, 30.0f), engine::AllLayers));
    engine::Object& ground = World.CreateObject("Ground");
    ground.GetTransform().SetPosition(Vector3(50.0f, 0.0f, 30.0f));
    // The top lies at y = 0.5: from 5 it is 4.5 below, within reach, and from 12 it is 11.5 below,
    // too far.
    ground.AddComponent<engine::BoxCollider>().Size = Vector3(2.0f, 1.0f, 2.0f);
    EXPECT_TRUE(chisel.IsOnFloor(Vector3(50.0f, 5.0f, 30.0f), engine::AllLayers));
    EXPECT_FALSE(chisel.IsOnFloor(Vector3(50.0f, 12.0f, 30.0f), engine::AllLayers));
    // The ground is on the default layer, so a mask with layer 5 alone misses it.
    EXPECT_FALSE(chisel.IsOnFloor(Vector3(50.0f, 5.0f, 30.0f), 1u << 5));

    ChiselScript& onWood = MakeArmedChisel(5.0f);
    Step(1, c_Frame);
    // An empty mask rules out any hit, and x and y are far off the wood: the section at this
    // course position is enough by itself.
    EXPECT_TRUE(onWood.IsOnFloor(Vector3(50.0f, 50.0f, 5.0f), 0u));
}

// The chips: the status shown is not asked again (whatever the width); a change of status replaces the groups.
TEST_F(ChiselCollisionTest, ChipEmittersSwitchStatusOnlyOnChange) {
    MakeArmedChisel(2.0f);
    auto& chips = *World.FindObjectOfType<CutParticlesScript>();
    EXPECT_EQ(chips.GetCurrentStatus(), DiggingParticleStatus::OFF);
    chips.PlayParticles(1.0f);
    EXPECT_EQ(chips.GetCurrentStatus(), DiggingParticleStatus::DEFAULT_AB);
    engine::Object* right = chips.ParticleRightHolder.Get();
    ASSERT_NE(right, nullptr);
    // The holders sit half the width to each side, so width 1 gives 0.5 and -0.5.
    EXPECT_EQ(right->GetTransform().LocalPosition(), Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(chips.ParticleLeftHolder.Get()->GetTransform().LocalPosition().x, -0.5f);
    ASSERT_EQ(chips.ParticlesRight.size(), 1u);
    EXPECT_TRUE(chips.ParticlesRight[0].Get()->IsPlaying());

    chips.SetParticles(DiggingParticleStatus::DEFAULT_AB, 3.0f, DiggingParticleMode::ALL);
    // Width 3 would have put it at 1.5; the call returned early because the status was already
    // shown.
    EXPECT_EQ(right->GetTransform().LocalPosition(), Vector3(0.5f, 0.0f, 0.0f));

    // Stopping sets the status to OFF but keeps the groups, which is why the next call is taken as
    // a change and can still reuse them.
    chips.StopParticles();
    EXPECT_EQ(chips.GetCurrentStatus(), DiggingParticleStatus::OFF);
    EXPECT_FALSE(chips.ParticlesRight[0].Get()->IsEmitting());
    // The same kind again reuses the groups, placed for the new width.
    chips.SetParticles(DiggingParticleStatus::DEFAULT_AB, 2.0f, DiggingParticleMode::ONLY_LEFT);
    EXPECT_EQ(chips.ParticleRightHolder.Get(), right);
    EXPECT_FLOAT_EQ(right->GetTransform().LocalPosition().x, 1.0f);
    // ONLY_LEFT places both holders but starts only the left emitters.
    EXPECT_FALSE(chips.ParticlesRight[0].Get()->IsEmitting());
    EXPECT_TRUE(chips.ParticlesLeft[0].Get()->IsEmitting());
    // Another kind (no template here) retires the old groups, which go 3 s later.
    engine::Handle<engine::Object> retired = right;
    chips.SetParticles(DiggingParticleStatus::GOLD_AB, 1.0f, DiggingParticleMode::ALL);
    EXPECT_TRUE(chips.ParticleRightHolder.IsNone());
    EXPECT_TRUE(chips.ParticlesRight.empty());
    // 80 frames are 2.67 s, still short of the 3 s, and the 20 after them bring it to 3.33 s. The
    // handle was copied before the switch because the script lets go of the old groups at once.
    Step(80, c_Frame);
    EXPECT_FALSE(retired.IsNone());
    Step(20, c_Frame);
    EXPECT_TRUE(retired.IsNone());
}

}  // namespace
