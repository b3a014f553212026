// The shaving pool: a shaving that ends (its lifetime, a merge) comes back for the next cut reading like a new
// one, and whoever held on to it sees it gone.

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ShavingPhysicsAids.h"
#include "game/carving/ShavingPool.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Motion/ConstantAcceleration.h"
#include "game/course/PhysicsLayers.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

class ShavingPoolTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterCarvingComponents();
        ASSERT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));
        Bonus = engine::Resources::Load<engine::Template>("Templates/Carving/SpiralBonus");
        ASSERT_TRUE(Bonus);
        Chisel = &World.CreateObject("Chisel").GetTransform();
        Chisel->SetPosition({0.0f, 2.0f, 30.0f});
    }
    void TearDown() override { engine::Resources::Close(); }

    ShavingPool& Pool() { return ShavingPool::Of(World); }

    // Taken, grown over a few turns and thrown as the chisel does.
    SpiralScrit& Thrown(int steps, bool big) {
        SpiralScrit* shaving = Pool().Take(Bonus, *Chisel);
        EXPECT_NE(shaving, nullptr);
        for (int i = 0; i < steps; ++i) shaving->AddToSpiral(0.1f, 1.0f, 0.2f);
        shaving->SetIsBigSpiral(big);
        shaving->Throw({0.0f, 6.0f, 10.0f}, {4.0f, 0.0f, 0.0f});
        return *shaving;
    }

    std::shared_ptr<engine::Template> Bonus;
    engine::Transform* Chisel = nullptr;
};

TEST_F(ShavingPoolTest, AThrownShavingComesBackAtItsEndAsNewAndGoneForWhoeverHeldIt) {
    Pool().Warm(Bonus, 2, *Chisel);
    EXPECT_EQ(Pool().FreeCount(Bonus), 2);
    const int made = ShavingPool::ShavingsMade;

    int raised = 0;
    struct Counter {
        int* Count;
        void On(SpiralScrit&) { ++*Count; }
    } counter{&raised};
    SpiralScrit& first = Thrown(60, false);
    first.OnStrongerSpiral.Add<&Counter::On>(&counter);
    first.GetObject().AddComponent<ConstantAcceleration>().Acceleration = {-0.5f, 0.0f, 0.0f};
    first.GetComponent<Floater>()->ImmersionControl = 0.0f;
    const engine::Handle<SpiralScrit> held = &first;
    const engine::Handle<engine::RigidBody> body = first.SpiralRB.Get();
    EXPECT_EQ(Pool().FreeCount(Bonus), 1);

    Step(static_cast<int>(SpiralScrit::c_ThrownLifetime * 30.0f) - 3, 1.0f / 30.0f);
    EXPECT_TRUE(held);
    Step(6, 1.0f / 30.0f);
    EXPECT_FALSE(held);
    EXPECT_FALSE(body);
    EXPECT_FALSE(first.GetObject().IsDestroyed());
    EXPECT_FALSE(first.GetObject().ActiveSelf());
    EXPECT_EQ(Pool().FreeCount(Bonus), 2);

    // The next cut takes the same shaving (the last one given back), reading as the template builds it.
    SpiralScrit* again = Pool().Take(Bonus, *Chisel);
    ASSERT_EQ(again, &first);
    EXPECT_EQ(ShavingPool::ShavingsMade, made);
    EXPECT_FALSE(held);  // a handle from the last use stays dead
    EXPECT_TRUE(again->GetObject().ActiveSelf());
    EXPECT_EQ(again->GetTransform().Parent(), Chisel);
    EXPECT_EQ(again->GetTransform().LocalScale(), Vector3(1.0f));
    EXPECT_EQ(again->GetObject().Layer(), PhysicsLayers::c_HeldSpiral);
    EXPECT_EQ(SpiralScrit::LastSpiralCreated(), again);
    EXPECT_TRUE(again->IsHeld());
    EXPECT_EQ(again->SpiralRB->Velocity(), Vector3(0.0f));
    EXPECT_TRUE(again->SpiralMC->IsTrigger);
    EXPECT_TRUE(again->SpiralMC->Vertices().empty());
    EXPECT_TRUE(again->SpiralMeshComponent->Sections.empty());
    EXPECT_FLOAT_EQ(again->GetTotalLenght(), 0.0f);
    EXPECT_EQ(again->GetComponent<engine::MeshFilter>()->SharedMesh, nullptr);
    EXPECT_FLOAT_EQ(again->Angle, 0.0f);
    EXPECT_FALSE(again->IsBigSpiral());
    EXPECT_EQ(again->Strength(), 0);
    EXPECT_EQ(again->GetComponent<ConstantAcceleration>(), nullptr);
    const Floater* floater = again->GetComponent<Floater>();
    EXPECT_FLOAT_EQ(floater->ImmersionControl, 0.5f);
    EXPECT_FALSE(floater->IsBuoyInit);

    // The last use's listeners are gone; the new one grows, is drawn and lives its own lifetime.
    again->SetIsBigSpiral(true);
    EXPECT_EQ(raised, 0);
    for (int i = 0; i < 3; ++i) again->AddToSpiral(0.1f, 1.0f, 0.2f);
    EXPECT_EQ(again->GetComponent<engine::MeshFilter>()->SharedMesh, again->SpiralMeshComponent->GetMesh());
    EXPECT_FALSE(again->SpiralMC->Vertices().empty());
    again->Throw({0.0f, 6.0f, 10.0f}, {4.0f, 0.0f, 0.0f});
    const engine::Handle<SpiralScrit> second = again;
    Step(static_cast<int>(SpiralScrit::c_ThrownLifetime * 30.0f) + 3, 1.0f / 30.0f);
    EXPECT_TRUE(second) << "a big shaving lives longer";
    Step(static_cast<int>((SpiralScrit::c_BigThrownLifetime - SpiralScrit::c_ThrownLifetime) * 30.0f), 1.0f / 30.0f);
    EXPECT_FALSE(second);
}

TEST_F(ShavingPoolTest, AMergeGivesTheAbsorbedShavingBackOnce) {
    Pool().Warm(Bonus, 2, *Chisel);
    SpiralScrit& longer = Thrown(40, true);
    SpiralScrit& shorter = Thrown(20, true);
    const engine::Handle<SpiralScrit> shortHandle = &shorter, longHandle = &longer;
    EXPECT_EQ(Pool().FreeCount(Bonus), 0);

    EXPECT_EQ(SpiralScrit::MergeSpirals(shorter, longer), &longer);
    // The other side's contact of the same step finds it gone.
    EXPECT_EQ(SpiralScrit::MergeSpirals(longer, shorter), nullptr);
    EXPECT_FALSE(shortHandle);
    EXPECT_TRUE(longHandle);
    EXPECT_EQ(longer.NbMerge(), 1);
    EXPECT_EQ(Pool().FreeCount(Bonus), 1);
    Step();
    EXPECT_EQ(Pool().Take(Bonus, *Chisel), &shorter);
}

TEST_F(ShavingPoolTest, ADryPoolMakesANewShavingAndOneFromOutsideIsDestroyedAtItsEnd) {
    const int made = ShavingPool::ShavingsMade;
    SpiralScrit* fresh = Pool().Take(Bonus, *Chisel);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ShavingPool::ShavingsMade, made + 1);
    fresh->End();
    EXPECT_EQ(Pool().FreeCount(Bonus), 1);

    engine::Object* outside = engine::Instantiate(Bonus, Chisel);
    ASSERT_NE(outside, nullptr);
    outside->GetComponent<SpiralScrit>()->End();
    EXPECT_TRUE(outside->IsDestroyed());
    EXPECT_EQ(Pool().FreeCount(Bonus), 1);
}

// Going back to the pool is the end the finish stretch waits for; warming it there wins nothing.
TEST_F(ShavingPoolTest, TheLastFinishStretchShavingWinsWhenItGoesBack) {
    GameStateManager& states = World.CreateObject("Flow").AddComponent<GameStateManager>();
    int wins = 0;
    const engine::Connection win = Objective::NotifyWin.Connect([&wins] { ++wins; });
    states.ChangeState(GameState::PLAY);
    states.ChangeState(GameState::FINISH);
    Pool().Warm(Bonus, 2, *Chisel);
    EXPECT_EQ(wins, 0);

    SpiralScrit* first = Pool().Take(Bonus, *Chisel);
    SpiralScrit* last = Pool().Take(Bonus, *Chisel);
    ASSERT_TRUE(first && last);
    EXPECT_TRUE(last->IsFinishLineSpiral());
    first->End();
    EXPECT_EQ(wins, 0);  // not the last one
    last->End();
    EXPECT_EQ(wins, 1);
}

}  // namespace

namespace {

// A fever's dash: half a unit a 60 Hz frame. Returns the frames that allocated.
int FramesAllocatingWhileGrowing(SpiralScrit& shaving, int frames) {
    int allocating = 0;
    for (int i = 0; i < frames; ++i) {
        const engine::diagnostics::AllocationScope allocations;
        shaving.AddToSpiral(0.5f, 1.0f, 0.2f);
        if (allocations.Count() != 0) ++allocating;
    }
    return allocating;
}

}  // namespace

TEST_F(ShavingPoolTest, AShavingWarmedForALongDashGrowsThatLongWithoutAllocating) {
    Pool().Warm(Bonus, 2, *Chisel, 300.0f, 0.5f);
    SpiralScrit* shaving = Pool().Take(Bonus, *Chisel);
    ASSERT_NE(shaving, nullptr);
    EXPECT_EQ(FramesAllocatingWhileGrowing(*shaving, 600), 0);
    EXPECT_GE(shaving->GetTotalLenght(), 299.0f);

    // Past its room it grows by half again or more, not a cross-section at a time.
    EXPECT_LE(FramesAllocatingWhileGrowing(*shaving, 1200), 4);
}
