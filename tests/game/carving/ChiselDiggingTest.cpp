// Digging on the chisel: when a shaving starts, how it grows and counts toward the level, the wrong-dig
// penalty, the throw, and the fever charge.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/carving/ShavingPhysicsAids.h"
#include "game/carving/SpiralMesh.h"
#include "game/core/Score/MultiplicatorScript.h"
#include "game/core/Score/TrackerManager.h"

namespace chisel_testing {
namespace {

class ChiselDiggingTest : public ChiselTest {
protected:
    ChiselDiggingTest() {
        for (int i = 0; i < 4; ++i) Lay(Element("Trunk", {{}}));
    }
};

TEST_F(ChiselDiggingTest, AShavingGrowsWhileHeldCountsTheDugLengthAndIsThrownWhenLifted) {
    MakeChisel(1.0f);
    StepHeld(15);
    SpiralScrit* shaving = Chisel->CurrentSpiral.Get();
    ASSERT_NE(shaving, nullptr);
    EXPECT_EQ(shaving->Section.Get(), Chisel->CurrentSection.Get());
    EXPECT_EQ(shaving->GetTransform().Parent(), &Body());

    // The dug length is the distance travelled while the shaving grows.
    const float dugBefore = Levels->LenghtRecovered();
    const float zBefore = Chisel->GetTransform().Position().z;
    StepHeld(30);
    EXPECT_NEAR(Levels->LenghtRecovered() - dugBefore, Chisel->GetTransform().Position().z - zBefore, 1e-3f);
    EXPECT_GT(shaving->GetTotalLenght(), 5.0f);
    EXPECT_TRUE(shaving->IsBigSpiral());
    EXPECT_GT(Chisel->Speed, ChiselScript::SpeedMin());  // it speeds up while it digs

    Chisel->RequestMoveUp();
    EXPECT_FALSE(Chisel->CurrentSpiral);
    EXPECT_EQ(shaving->GetTransform().Parent(), nullptr);
    EXPECT_EQ(shaving->GetObject().Layer(), 9);
    EXPECT_EQ(shaving->Strength(), 3);
    const engine::RigidBody* body = shaving->GetComponent<engine::RigidBody>();
    EXPECT_FALSE(body->IsKinematic);
    EXPECT_NEAR(body->Mass, shaving->GetRadius() * 2.5f, 1e-4f);
    EXPECT_FALSE(shaving->GetComponent<engine::MeshCollider>()->IsTrigger);
    EXPECT_FLOAT_EQ(Chisel->MultiplicatorSpiralLenght, 0.0f);

    // Lifted, nothing more is dug; a big thrown shaving lives 10 s.
    const float dug = Levels->LenghtRecovered();
    Step(20);
    EXPECT_FLOAT_EQ(Levels->LenghtRecovered(), dug);
    Step(9 * 50);
    EXPECT_FALSE(engine::IsNone(shaving));
    Step(60);
    EXPECT_TRUE(Shavings().empty());
}

TEST_F(ChiselDiggingTest, ARollingShavingRaisesTheMultiplierAndFillsTheRunUntilItIsThrown) {
    auto& tracker = World.CreateObject("TrackerManager").AddComponent<TrackerManager>();
    auto& multiplier = World.CreateObject("Multiplicator").AddComponent<MultiplicatorScript>();
    MakeChisel(1.0f);
    StepHeld(45);
    const SpiralScrit* shaving = Chisel->CurrentSpiral.Get();
    ASSERT_NE(shaving, nullptr);
    const int steps = static_cast<int>(shaving->GetTotalLenght() / Chisel->IncreaseLenghtMultiplicator);
    EXPECT_GE(multiplier.GetMultiplicator(), steps);  // one step each time the stretch passes the threshold
    EXPECT_GT(multiplier.GetMultiplicator(), 1);
    EXPECT_EQ(tracker.CurrentRunData.NbRollsCreated, 1);
    EXPECT_EQ(tracker.CurrentRunData.LargestRoll, static_cast<int>(shaving->GetTotalLenght()));

    Chisel->RequestMoveUp();
    EXPECT_EQ(multiplier.GetMultiplicator(), 1);
    StepHeld(20);  // a second, shorter shaving keeps the longest
    EXPECT_EQ(tracker.CurrentRunData.NbRollsCreated, 2);
    EXPECT_GE(tracker.CurrentRunData.LargestRoll, 5);
}

TEST_F(ChiselDiggingTest, ASmallShavingIsThrownOnLayerEightAndLivesFiveSeconds) {
    MakeChisel(1.0f);
    StepHeld(12);
    SpiralScrit* shaving = Chisel->CurrentSpiral.Get();
    ASSERT_NE(shaving, nullptr);
    ASSERT_LT(shaving->GetTotalLenght(), 5.0f);
    Chisel->RequestMoveUp();
    EXPECT_EQ(shaving->GetObject().Layer(), 8);
    EXPECT_EQ(shaving->Strength(), 0);
    Step(4 * 50);
    EXPECT_EQ(Shavings().size(), 1u);
    Step(60);
    EXPECT_TRUE(Shavings().empty());
}

TEST_F(ChiselDiggingTest, PressedOffTheAxisItStartsNoShavingUntilPulledOntoTheAxis) {
    MakeChisel(1.0f);
    Chisel->ToleranceX = 0.2f;
    Body().SetLocalPosition(Vector3(0.5f, -0.1f, 0.0f));
    StepHeld(1);
    EXPECT_TRUE(Chisel->ChiselIsDown);
    EXPECT_FALSE(Chisel->CurrentSpiral);
    // Held on the section, the body is pulled onto its axis and the shaving follows.
    StepHeld(10);
    EXPECT_TRUE(Chisel->CurrentSpiral);
}

TEST_F(ChiselDiggingTest, PressingTooDeepAtTheStartIsPunishedAndTheYoungShavingVanishes) {
    MakeChisel(1.0f);
    Chisel->SetSpeed(15.0f);
    Body().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
    StepHeld(1);  // pressed and ready: the shaving starts
    ASSERT_TRUE(Chisel->CurrentSpiral);
    StepHeld(1);  // its first stretch is 0.5 deep
    EXPECT_FALSE(Chisel->CurrentSpiral);
    EXPECT_TRUE(Shavings().empty());
    EXPECT_FALSE(Chisel->ChiselIsDown);
    EXPECT_GT(Chisel->TimerLockChiselUp, 0.4f);
    EXPECT_NEAR(Chisel->Speed, 14.0f, 0.05f);
}

TEST_F(ChiselDiggingTest, AShavingOfOneCrossSectionVanishesWithoutTouchingTheMultiplierOrTheCharge) {
    MakeChisel(1.0f);
    Chisel->MultiplicatorSpiralLenght = 2.0f;
    Chisel->StartLoadingFever();
    ASSERT_TRUE(Chisel->FeverEffect);
    Body().SetLocalPosition(Vector3(0.0f, -0.1f, 0.0f));
    StepHeld(1);
    SpiralScrit* shaving = Chisel->CurrentSpiral.Get();
    ASSERT_NE(shaving, nullptr);
    ASSERT_LT(shaving->SpiralMeshComponent.Get()->Sections.size(), 2u);
    const engine::Handle<SpiralScrit> held = shaving;

    Chisel->BreakSpiral();
    EXPECT_FALSE(held);
    EXPECT_FLOAT_EQ(Chisel->MultiplicatorSpiralLenght, 2.0f);
    EXPECT_TRUE(Chisel->FeverEffect);
}

// Bonus levels cut the floating shaving and throw it floating as its density gives it; elsewhere the plain
// shaving, and a floating one thrown outside a bonus level keeps its immersion control.
TEST_F(ChiselDiggingTest, BonusLevelsCutTheFloatingShavingAndThrowItWithoutImmersionControl) {
    nlohmann::json floating = SpiralJson();
    floating["name"] = "SpiralBonus";
    floating["components"].push_back({{"type", "Floater"}, {"Level", -3}, {"ImmersionControl", 0.5}});
    Write("Templates/Test/SpiralBonus.json", floating);
    ReopenContent();
    struct Case {
        const char* Name;
        bool Bonus;
        const char* SpiralRef;
        const char* BonusSpiralRef;  // empty: unset
        bool Floats;
        float ImmersionAfterThrow;
    };
    const Case cases[] = {
        {"bonus level", true, "Templates/Test/Spiral", "Templates/Test/SpiralBonus", true, 0.0f},
        {"standard level", false, "Templates/Test/Spiral", "Templates/Test/SpiralBonus", false, 0.0f},
        {"bonus level, no bonus shaving", true, "Templates/Test/Spiral", "", false, 0.0f},
        {"standard level, floating shaving", false, "Templates/Test/SpiralBonus", "", true, 0.5f},
    };
    for (const Case& c : cases) {
        Levels->CurrentLevel->Mode = c.Bonus ? std::unique_ptr<LevelMode>(std::make_unique<LmBonus>(0, 1))
                                             : std::unique_ptr<LevelMode>(std::make_unique<LmStandard>(0, 0));
        nlohmann::json chisel = ChiselJson();
        chisel["components"][1]["SpiralRef"] = c.SpiralRef;
        if (*c.BonusSpiralRef) chisel["components"][1]["BonusSpiralRef"] = c.BonusSpiralRef;
        MakeChisel(1.0f, chisel);
        StepHeld(20);
        SpiralScrit* shaving = Chisel->CurrentSpiral.Get();
        ASSERT_NE(shaving, nullptr) << c.Name;
        const Floater* floater = shaving->GetComponent<Floater>();
        ASSERT_EQ(floater != nullptr, c.Floats) << c.Name;
        Chisel->RequestMoveUp();
        ASSERT_EQ(shaving->GetTransform().Parent(), nullptr) << c.Name;  // thrown
        if (floater) {
            EXPECT_FLOAT_EQ(floater->ImmersionControl, c.ImmersionAfterThrow) << c.Name;
        }
        World.Destroy(&Chisel->GetObject());
        Step();
    }
}

TEST_F(ChiselDiggingTest, TheFeverChargeIsRefusedOutsideTheDefaultGameplayInBossLevelsAndWhileOneRuns) {
    ChiselScript& chisel = MakeChisel(1.0f);
    Gameplay->ChangeGameplay(GameplayType::FLYING);
    chisel.StartLoadingFever();
    EXPECT_FALSE(chisel.FeverEffect);
    Gameplay->ChangeGameplay(GameplayType::DEFAULT);

    Levels->CurrentLevel->Mode = std::make_unique<LmBoss>(5, 5);
    chisel.StartLoadingFever();
    EXPECT_FALSE(chisel.FeverEffect);
    Levels->CurrentLevel->Mode = std::make_unique<LmStandard>(0, 0);

    chisel.StartLoadingFever();
    engine::Object* first = chisel.FeverEffect.Get();
    ASSERT_NE(first, nullptr);
    chisel.StartLoadingFever();
    EXPECT_EQ(chisel.FeverEffect.Get(), first);
}

TEST_F(ChiselDiggingTest, AChargeEffectIsSwitchedOffWhenItsTimeIsUpAndServesTheNextCharge) {
    ChiselScript& chisel = MakeChisel(1.0f);
    chisel.StartLoadingFever();
    engine::Object* first = chisel.FeverEffect.Get();
    ASSERT_NE(first, nullptr);
    chisel.StopLoadingFever();  // a throw: the effect fades for 3 s
    EXPECT_FALSE(chisel.FeverEffect);
    chisel.StartLoadingFever();  // a new charge meanwhile gets an effect of its own
    engine::Object* second = chisel.FeverEffect.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    Step(50);
    chisel.StopLoadingFever();  // before its switch into the fever: the second fades until 4 s
    Step(2 * 50 + 2);
    EXPECT_FALSE(first->ActiveSelf()) << "faded out, kept for later";
    EXPECT_TRUE(second->ActiveSelf()) << "the first charge's timers leave the second's effect alone";
    chisel.StartLoadingFever();
    EXPECT_EQ(chisel.FeverEffect.Get(), first) << "the idle effect serves again";
    EXPECT_TRUE(first->ActiveSelf());
    Step(2 * 50 + 5);  // past 5 s, when the first charge's own end would have come
    EXPECT_EQ(chisel.FeverEffect.Get(), first) << "a timer of the effect's earlier charge does not end this one";
    EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(ChiselDiggingTest, AFeverThatHasBegunEndsOnTimeEvenWhenTheChargeIsStoppedRightAfter) {
    ChiselScript& chisel = MakeChisel(1.0f);
    chisel.FeverDuration = 1.0f;
    chisel.StartLoadingFever();
    Step(3 * 50 + 1);  // the default trigger delay is 3 s
    ASSERT_EQ(Gameplay->CurrentGameplay(), GameplayType::FEVER);
    ASSERT_TRUE(chisel.FeverEffect);  // the charge effect outlives the switch by 2 s

    chisel.StopLoadingFever();  // what every throw does
    EXPECT_FALSE(chisel.FeverEffect);
    Step(50 + 2);
    // Back to the default gameplay once nothing is being dug and the element is not a bullet one.
    EXPECT_FALSE(chisel.RequestStopFever);
    EXPECT_EQ(Gameplay->CurrentGameplay(), GameplayType::DEFAULT);
}

TEST_F(ChiselDiggingTest, StoppingTheChargeBeforeTheSwitchCancelsTheFever) {
    ChiselScript& chisel = MakeChisel(1.0f);
    chisel.StartLoadingFever();
    Step(50);
    chisel.StopLoadingFever();
    Step(3 * 50);
    EXPECT_EQ(Gameplay->CurrentGameplay(), GameplayType::DEFAULT);
    EXPECT_FALSE(chisel.RequestStopFever);
}

TEST_F(ChiselDiggingTest, TheFeverWaitsToEndWhileTheChiselIsOnABulletElement) {
    Lay(Element("Bullet", {}, {static_cast<int>(PathElementType::BULLET_BILL)}));
    ChiselScript& chisel = MakeChisel(97.0f);  // on the bullet element (96..120)
    chisel.StopMoving = true;
    Gameplay->ChangeGameplay(GameplayType::FEVER);
    chisel.RequestStopFever = true;
    Step(5);
    EXPECT_EQ(Gameplay->CurrentGameplay(), GameplayType::FEVER);
    // Off it, the next frame sees the new element and the one after switches.
    chisel.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 90.0f));
    Step(2);
    EXPECT_EQ(Gameplay->CurrentGameplay(), GameplayType::DEFAULT);
}

}  // namespace
}  // namespace chisel_testing
