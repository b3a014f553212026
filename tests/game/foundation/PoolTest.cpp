/*
 * Exercises PoolManager, which hands out copies of a template object under a pool name and takes
 * them back for reuse. Copies move between a free stack and a list of those in use: GetInstance
 * activates one, and FreeInstance puts it back below the manager's object. When no free copy is
 * left, an open pool makes a new one, while a limited pool takes back the copy that has been out
 * longest. Further tests cover copies destroyed from outside, unknown pools, missing templates and
 * the singleton lookup.
 */
#include "game/foundation/Pool/PoolManager.h"
#include "game/foundation/Pool/SingletonMB.h"
#include "tests/support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"

#include <gtest/gtest.h>

namespace {

using OstrelPackages::Tool::PoolManager;

class PoolTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        m_Manager = &World.CreateObject("Pools").AddComponent<PoolManager>();
        m_Template = &World.CreateObject("Brick");
    }
    PoolManager& Pools() { return *m_Manager; }

    // Both point at objects the world owns; the fixture does not delete them.
    PoolManager* m_Manager = nullptr;
    engine::Object* m_Template = nullptr;
};

TEST_F(PoolTest, CreatingTwiceKeepsOnePoolOfNamedInactiveCopies) {
    Pools().CreatePool("A", m_Template, 3, false);
    // The name is already taken, so the request for 5 copies is ignored and the pool stays at 3.
    Pools().CreatePool("A", m_Template, 5, false);
    const PoolManager::Pool* pool = Pools().GetPool("A");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->FreeCount(), 3u);
    const auto& children = Pools().GetTransform().Children();
    // Counting the manager's children too shows that the second call left no stray copies behind.
    ASSERT_EQ(children.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // A copy's name is the template's plus its index: Brick0, Brick1, Brick2.
        EXPECT_EQ(children[i]->GetObject().Name(), "Brick" + std::to_string(i));
        EXPECT_FALSE(children[i]->GetObject().ActiveSelf());
    }
    EXPECT_TRUE(Pools().PoolExists("A"));
    EXPECT_FALSE(Pools().PoolExists("B"));
}

TEST_F(PoolTest, OpenPoolGrowsAndTakesBackWhatIsFreed) {
    Pools().CreatePool("A", m_Template, 1, false);
    engine::Object* first = Pools().GetInstance("A");
    // The single warmed copy is already out, so the open pool has to make another.
    engine::Object* second = Pools().GetInstance("A");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(second->Parent(), nullptr) << "new copies go to the scene root";
    Pools().FreeInstance("A", first);
    Pools().FreeInstance("A", second);
    Pools().FreeInstance("A", second);  // twice: still once on the free stack
    EXPECT_EQ(Pools().GetPool("A")->FreeCount(), 2u);
    EXPECT_EQ(Pools().GetPool("A")->BusyCount(), 0u);
    EXPECT_EQ(second->Parent(), &Pools().GetObject());
    EXPECT_EQ(Pools().GetInstance("A"), second) << "the last freed is taken first";
}

TEST_F(PoolTest, TakingTheWarmedCopiesAllocatesNothing) {
    for (const bool limited : {false, true}) {
        const std::string name = limited ? "Limited" : "Open";
        Pools().CreatePool(name, m_Template, 5, limited);
        // Starts after the name and the pool are made, so only the taking is counted. The loop
        // takes exactly the 5 warmed copies; a sixth from the open pool would have to be created.
        engine::diagnostics::AllocationScope scope;
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(Pools().GetInstance(name), nullptr);
        }
        EXPECT_EQ(scope.Count(), 0u) << name;
    }
}

// An effect's particle room is made with its pooled copies: its first burst after it is taken grows nothing.
TEST_F(PoolTest, APooledEffectsFirstBurstAllocatesNothing) {
    engine::RegisterRenderComponents();
    // The effect hangs below the template, so each copy carries it on a child object, which is why
    // it is looked up among the children.
    engine::Object& spark = World.CreateObject("Spark", &m_Template->GetTransform());
    spark.AddComponent<engine::ParticleSystem>().MaxParticles = 40;
    Pools().CreatePool("Fx", m_Template, 2, true);
    engine::Object* fx = Pools().GetInstance("Fx");
    ASSERT_NE(fx, nullptr);
    auto* particles = fx->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    const engine::diagnostics::AllocationScope scope;
    // 40 is the full MaxParticles set on the template, so the burst needs all the room made with
    // the copy.
    particles->Emit(40);
    EXPECT_EQ(particles->ParticleCount(), 40);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(PoolTest, LimitedPoolRecyclesItsOldestCopy) {
    Pools().CreatePool("A", m_Template, 2, true);
    engine::Object* oldest = Pools().GetInstance("A");
    engine::Object* newer = Pools().GetInstance("A");
    // Both copies are out and the pool may not grow, so this call takes back the first one.
    engine::Object* third = Pools().GetInstance("A");
    EXPECT_EQ(third, oldest);
    EXPECT_TRUE(third->ActiveSelf());
    const PoolManager::Pool* pool = Pools().GetPool("A");
    // The list in use went from oldest, newer to newer, oldest, so the next recycling would take
    // newer.
    EXPECT_TRUE(pool->m_BusyInstances.front().Refers(newer));
    EXPECT_TRUE(pool->m_BusyInstances.back().Refers(oldest)) << "moved to the end of the list in use";

    // With size 0 there is neither a free copy nor one in use to recycle, so the caller gets null.
    Pools().CreatePool("Empty", m_Template, 0, true);
    EXPECT_EQ(Pools().GetInstance("Empty"), nullptr);
}

TEST_F(PoolTest, DestroyedCopiesAreNeverHandedOut) {
    Pools().CreatePool("A", m_Template, 2, true);
    engine::Object* a = Pools().GetInstance("A");
    engine::Object* b = Pools().GetInstance("A");
    // Now b lies on the free stack and a is still in the list in use, so the two destroys below
    // leave a dead copy in each.
    Pools().FreeInstance("A", b);
    World.Destroy(b);  // someone else destroys a free copy...
    World.Destroy(a);  // ...and one in use
    Step();
    EXPECT_EQ(Pools().GetInstance("A"), nullptr) << "a limited pool with no live copy has nothing to give";
    Pools().CreatePool("B", m_Template, 1, false);
    // The open pool loses its only copy while it is in use; unlike the limited one it can make a
    // replacement.
    World.Destroy(Pools().GetInstance("B"));
    Step();
    engine::Object* fresh = Pools().GetInstance("B");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
}

TEST_F(PoolTest, UnknownPoolsAndMissingTemplates) {
    engine::LogCapture capture;
    EXPECT_EQ(Pools().GetInstance("Nope"), nullptr);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "There is no pool for the object Nope ! can't return any object"));
    engine::Object& stray = World.CreateObject("Stray");
    Pools().FreeInstance("Nope", &stray);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "There is no pool for the object Nope ! can't free this object"));
    EXPECT_TRUE(stray.ActiveSelf());
    // A null template only brings a warning: the pool is still registered under its name.
    Pools().CreatePool("NoTemplate", static_cast<engine::Object*>(nullptr), 3, false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "NoTemplate"));
    EXPECT_TRUE(Pools().PoolExists("NoTemplate"));
}

TEST_F(PoolTest, FreeAndReleasePools) {
    Pools().CreatePool("A", m_Template, 2, false);
    engine::Object* inUse = Pools().GetInstance("A");
    Pools().GetInstance("A");
    Pools().FreeAllPools();
    EXPECT_EQ(Pools().GetPool("A")->FreeCount(), 2u);
    // One copy is out and one is free at the moment the pools are released, so both outcomes show.
    inUse = Pools().GetInstance("A");
    Pools().ReleaseAllPools();
    Step();
    EXPECT_FALSE(Pools().PoolExists("A"));
    EXPECT_FALSE(inUse->IsDestroyed()) << "copies in use are left alone";
    // The free copy went with its pool. The one in use is still below the manager, where it was
    // made, so exactly one child is left.
    ASSERT_EQ(Pools().GetTransform().Children().size(), 1u);
    EXPECT_EQ(&Pools().GetTransform().Children()[0]->GetObject(), inUse);
}

TEST_F(PoolTest, SingletonFindsOneNeverCreatesAndWarnsAboutSeveral) {
    EXPECT_EQ(PoolManager::Instance(), &Pools());
    // With the known manager gone, Instance has to search again; finding none is a quiet null, not
    // a warning.
    World.Destroy(&Pools().GetObject());
    Step();
    engine::LogCapture capture;
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(World.FindObjectOfType<PoolManager>(), nullptr) << "nothing was created";

    PoolManager& one = World.CreateObject("One").AddComponent<PoolManager>();
    World.CreateObject("Two").AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), &one);
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Warning, "There is more than one manager of this type in this scene : "));
    // The manager found by the last call is reused without a new search, so the warning count
    // stays at 1.
    EXPECT_EQ(PoolManager::Instance(), &one);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1) << "once per search";
}

}  // namespace
