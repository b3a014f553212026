// The shaving: growth in angle steps, the radius curve and its clamps, the big state, breaking off, throwing,
// merging, and the win on the finish stretch.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/SpiralColliderTemp.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/course/LootBoxes/IBox.h"
#include "tests/support/TestWorld.h"
#include "tests/support/BoxStandIn.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;

// Drives shavings by hand through their life: MakeShaving builds one held and kinematic,
// AddToSpiral grows it, Throw frees it and starts its lifetime, and a merge, a box contact or
// destruction follows. Growth is checked against the arc formula, angle = length / radius, by
// reading the ribbon's cross-sections, mesh and collider points. The big flag is set before Throw,
// which takes the layer and lifetime from it. Contacts are made by calling MergeSpirals, Break or
// OnCollisionEnter directly, so a test decides which side hears of them first. The win tests add a
// state manager and count win events.
constexpr float c_Rad2Deg = 57.29578f;

// The merge and win fixtures derive from this one, so a change to the parts or defaults in
// MakeShaving also shifts their expected numbers.
class SpiralScritTest : public testing_support::WorldTest {
protected:
    // A shaving as the template makes it: kinematic body, convex trigger collider, radius 0.5 growing to 1 over
    // the first turn.
    SpiralScrit& MakeShaving(engine::Curve radius = engine::Curve::Linear(0.0f, 0.5f, 360.0f, 1.0f),
                             float resolution = 10.0f, Vector3 position = Vector3(0.0f)) {
        World.BeginBuild();
        engine::Object& o = World.CreateObject("Spiral");
        o.GetTransform().SetLocalPosition(position);
        o.AddComponent<engine::MeshFilter>();
        o.AddComponent<engine::MeshRenderer>();
        o.AddComponent<SpiralMesh>();
        auto& body = o.AddComponent<engine::RigidBody>();
        body.IsKinematic = true;
        auto& collider = o.AddComponent<engine::MeshCollider>();
        collider.Convex = true;
        collider.IsTrigger = true;
        auto& spiral = o.AddComponent<SpiralScrit>();
        spiral.RadiusByAngle = std::move(radius);
        spiral.MinResolutionInDeg = resolution;
        // The curve and step size are assigned after AddComponent, so the shaving can check them
        // no earlier than here. A step size of 0 has already been warned about when MakeShaving
        // returns.
        World.EndBuild();
        return spiral;
    }

    static SpiralMesh& Ribbon(SpiralScrit& spiral) { return *spiral.SpiralMeshComponent.Get(); }
};

TEST_F(SpiralScritTest, RadiusComesFromTheCurve) {
    SpiralScrit& spiral = MakeShaving();
    EXPECT_FLOAT_EQ(spiral.GetRadius(0.0f), 0.5f);
    // Halfway between the keys at 0 and 360 degrees: 0.5 + 0.5 x (1.0 - 0.5) = 0.75.
    EXPECT_FLOAT_EQ(spiral.GetRadius(180.0f), 0.75f);
    EXPECT_FLOAT_EQ(spiral.GetRadius(720.0f), 1.0f);  // held after the last key
    EXPECT_EQ(spiral.Resistance(), SpiralScrit::c_Resistance);
    EXPECT_EQ(spiral.Strength(), 0);
    EXPECT_EQ(SpiralScrit::LastSpiralCreated(), &spiral);
}

TEST_F(SpiralScritTest, SmallGrowthAddsOneCrossSection) {
    SpiralScrit& spiral = MakeShaving(engine::Curve::Constant(0.5f));
    const float length = 0.05f;  // 5.7° at radius 0.5
    spiral.AddToSpiral(length, 1.0f, 0.2f);
    // Arc length over radius gives radians: 0.05 / 0.5 = 0.1, or about 5.73 degrees. That is under
    // the 10 degree step, so one cross-section is enough.
    const float delta = length / 0.5f * c_Rad2Deg;
    ASSERT_EQ(Ribbon(spiral).Sections.size(), 1u);
    EXPECT_NEAR(spiral.Angle, delta, 1e-4f);
    // Cross-sections store their angle shifted by -90 degrees, while the shaving's own Angle
    // starts at 0. Comparing the two without the shift is off by a quarter turn.
    EXPECT_NEAR(Ribbon(spiral).Sections[0].Angle, delta - 90.0f, 1e-4f);
    EXPECT_EQ(Ribbon(spiral).GetMesh()->VertexCount(), 16u);
    // The curl turns about its own x axis and rides on the surface.
    EXPECT_NEAR(spiral.GetTransform().LocalEulerAngles().x, delta, 1e-3f);
    // Half the thickness of 0.2 plus the radius of 0.5 puts the curl's axis at 0.6.
    EXPECT_NEAR(spiral.GetTransform().LocalPosition().y, 0.1f + 0.5f, 1e-5f);
}

TEST_F(SpiralScritTest, LargeGrowthIsSplitIntoStepsBlendedFromTheLastCrossSection) {
    SpiralScrit& spiral = MakeShaving();
    spiral.AddToSpiral(0.01f, 1.0f, 0.1f);                 // one section: width 1, thickness 0.1
    const float angle0 = spiral.Angle;
    // The radius before the growth sets the arc for the whole length, even though the radius keeps
    // growing during the steps. Here it is about 0.502, so 0.5 of length gives about 57.1 degrees,
    // split into six steps of about 9.5.
    const float r0 = spiral.GetRadius(angle0);
    const float length = 0.5f;
    const float delta = length / r0 * c_Rad2Deg;           // ≈ 57°: six steps of at most 10°
    const int steps = static_cast<int>(std::ceil(delta / 10.0f));
    spiral.AddToSpiral(length, 0.6f, 0.4f);

    const auto& sections = Ribbon(spiral).Sections;
    ASSERT_EQ(sections.size(), 1u + static_cast<size_t>(steps));
    EXPECT_EQ(Ribbon(spiral).GetMesh()->VertexCount(), 16u + 8u * static_cast<size_t>(steps));
    for (int i = 1; i <= steps; ++i) {
        // The blend runs from the previous cross-section to the new values and reaches them at the
        // last step. At step 3 of 6, f is 0.5, the width 0.8 and the thickness 0.25.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        const auto& s = sections[static_cast<size_t>(i)];
        EXPECT_NEAR(s.Angle, angle0 + delta * f - 90.0f, 1e-3f);
        EXPECT_NEAR(s.Width, 1.0f + (0.6f - 1.0f) * f, 1e-5f);
        EXPECT_NEAR(s.Thickness, 0.1f + (0.4f - 0.1f) * f, 1e-5f);
        // Each step takes the radius at the step before it.
        const float previousAngle = angle0 + delta * static_cast<float>(i - 1) / static_cast<float>(steps);
        EXPECT_NEAR(s.Radius, spiral.GetRadius(previousAngle), 1e-5f) << "step " << i;
    }
    EXPECT_NEAR(spiral.Angle, angle0 + delta, 1e-3f);
    EXPECT_FLOAT_EQ(spiral.GetCurrentThickness(), 0.4f);
    EXPECT_FLOAT_EQ(spiral.GetCurrentWidth(), 0.6f);
}

TEST_F(SpiralScritTest, ColliderIsFedOnceTheMeshHasTwoCrossSections) {
    SpiralScrit& spiral = MakeShaving();
    spiral.AddToSpiral(0.01f, 1.0f, 0.1f);
    // The four corners of a single cross-section lie in one plane and enclose no volume, so the
    // collider has to wait for the second.
    EXPECT_TRUE(spiral.SpiralMC->Vertices().empty());
    spiral.AddToSpiral(0.01f, 1.0f, 0.1f);
    EXPECT_EQ(spiral.SpiralMC->Vertices().size(), 8u);  // the four corners of each cross-section

    // Past a full turn only the last turn's outer edge bounds the hull: its size stops growing.
    while (spiral.Angle < 1080.0f) spiral.AddToSpiral(0.05f, 1.0f, 0.1f);
    const auto& sections = Ribbon(spiral).Sections;
    // Counts the cross-sections at most 360 degrees behind the newest. At radius 1 each growth of
    // 0.05 turns about 2.9 degrees, so that is about 126 of them, and the hull gets two outer
    // corners from each, about 252 points.
    const size_t lastTurn = static_cast<size_t>(std::count_if(sections.begin(), sections.end(), [&](const auto& s) {
        return sections.back().Angle - s.Angle <= 360.0f;
    }));
    // Guards the next check: unless the last turn is a small part of the ribbon, a hull built from
    // the whole ribbon would be hard to tell apart.
    EXPECT_LT(lastTurn, sections.size() / 2);
    EXPECT_EQ(spiral.SpiralMC->Vertices().size(), 2u * lastTurn);
}

TEST_F(SpiralScritTest, GrowingShavingKeepsItsStorage) {
    SpiralScrit& spiral = MakeShaving();
    spiral.AddToSpiral(0.05f, 1.0f, 0.2f);
    // The addresses are compared after 300 more growths. A reallocation would move the data, so
    // equal pointers show that the room was reserved up front.
    const auto* sections = Ribbon(spiral).Sections.data();
    const auto* meshVertices = Ribbon(spiral).GetMesh()->Vertices().data();
    for (int i = 0; i < 300; ++i) spiral.AddToSpiral(0.05f, 1.0f, 0.2f);
    EXPECT_EQ(Ribbon(spiral).Sections.data(), sections);
    EXPECT_EQ(Ribbon(spiral).GetMesh()->Vertices().data(), meshVertices);
}

// A curve that reads 0 (or a zero step) would make the arc angle infinite and its subdivision endless.
TEST_F(SpiralScritTest, ZeroRadiusAndZeroStepAreClampedWithAWarning) {
    // Opened before MakeShaving because the step size warning is logged while the shaving is being
    // built.
    engine::LogCapture capture;
    SpiralScrit& spiral = MakeShaving(engine::Curve::Constant(0.0f), 0.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "MinResolutionInDeg"));
    EXPECT_FLOAT_EQ(spiral.MinResolutionInDeg, SpiralScrit::c_MinResolutionInDeg);

    EXPECT_FLOAT_EQ(spiral.GetRadius(), SpiralScrit::c_MinRadius);
    spiral.AddToSpiral(0.001f, 1.0f, 0.1f);
    spiral.AddToSpiral(0.001f, 1.0f, 0.1f);
    EXPECT_TRUE(std::isfinite(spiral.Angle));
    const float delta = 0.001f / SpiralScrit::c_MinRadius * c_Rad2Deg;
    const size_t steps = static_cast<size_t>(std::ceil(delta / SpiralScrit::c_MinResolutionInDeg));
    // The curve is constant, so both growths use the same clamped radius and add the same number
    // of steps. The first growth also makes one cross-section per step, with no extra one at the
    // start.
    EXPECT_EQ(Ribbon(spiral).Sections.size(), 2u * steps);
    int warnings = 0;
    for (const auto& record : capture.Records())
        if (record.Level == engine::LogLevel::Warning && record.Text.find("RadiusByAngle") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);  // once per shaving, not every frame
}

TEST_F(SpiralScritTest, BecomingBigRaisesTheEventEachTimeTheFlagTurnsTrue) {
    SpiralScrit& spiral = MakeShaving();
    int raised = 0;
    engine::Connection c = spiral.OnStrongerSpiral.Connect([&](SpiralScrit& s) {
        EXPECT_EQ(&s, &spiral);
        EXPECT_EQ(s.Strength(), 1);  // set before the event
        ++raised;
    });
    spiral.SetIsBigSpiral(true);
    spiral.SetIsBigSpiral(true);
    // Setting true again is no change and stays silent. Turning the flag off below raises nothing
    // either, since the final count is 2.
    EXPECT_EQ(raised, 1);
    spiral.SetIsBigSpiral(false);
    EXPECT_FALSE(spiral.IsBigSpiral());
    spiral.SetIsBigSpiral(true);
    EXPECT_EQ(raised, 2);
}

TEST_F(SpiralScritTest, ThrowMakesItAFreeSolidOnItsLayerForItsLifetime) {
    struct Case {
        bool Big;
        int Layer;
        float Lifetime;
    };
    for (const Case& c : {Case{false, SpiralScrit::c_ThrownLayer, SpiralScrit::c_ThrownLifetime},
                          Case{true, SpiralScrit::c_BigThrownLayer, SpiralScrit::c_BigThrownLifetime}}) {
        engine::Object& chisel = World.CreateObject("Chisel");
        chisel.GetTransform().SetPosition({0.0f, 0.0f, 50.0f});
        SpiralScrit& spiral = MakeShaving();
        spiral.GetTransform().SetParent(&chisel.GetTransform(), false);
        spiral.AddToSpiral(0.3f, 1.0f, 0.2f);
        spiral.SetIsBigSpiral(c.Big);
        // Read while the shaving still hangs on the chisel, to measure the lift that Throw adds in
        // world space.
        const float y = spiral.GetTransform().Position().y;

        spiral.Throw({0.0f, 6.0f, 20.0f}, {4.0f, 0.0f, 0.0f});
        // The handle turns false when the shaving is gone, which the plain reference cannot show.
        engine::Handle<SpiralScrit> handle = &spiral;
        EXPECT_EQ(spiral.GetTransform().Parent(), nullptr);
        EXPECT_EQ(spiral.GetObject().Layer(), c.Layer);
        EXPECT_NEAR(spiral.GetTransform().Position().y, y + 0.2f, 1e-5f);  // lifted by its thickness
        EXPECT_FALSE(spiral.SpiralMC->IsTrigger);
        EXPECT_FALSE(spiral.SpiralRB->IsKinematic);
        EXPECT_FALSE(spiral.IsHeld());
        // The mass follows the radius reached so far, not the final one: 0.3 of length at radius
        // 0.5 is 0.6 radians, about 34.4 degrees, where the curve reads about 0.548.
        EXPECT_NEAR(spiral.SpiralRB->Mass, spiral.GetRadius() * SpiralScrit::c_MassPerRadius, 1e-5f);
        EXPECT_NEAR(spiral.SpiralRB->Velocity().z, 20.0f, 1e-4f);

        // Stops five frames short of the lifetime, and the next call runs to five past it, which
        // leaves room for rounding in the division.
        Step(static_cast<int>(c.Lifetime / c_Dt) - 5);
        EXPECT_TRUE(handle) << "big " << c.Big;
        Step(10);
        EXPECT_FALSE(handle) << "big " << c.Big;
    }
}

TEST_F(SpiralScritTest, OnlyTheHeldLastShavingBreaksOff) {
    SpiralScrit& older = MakeShaving();
    SpiralScrit& last = MakeShaving();
    older.Break(last);
    EXPECT_FALSE(older.BrokenByObstacle());  // not the last one made

    last.AddToSpiral(0.3f, 1.0f, 0.2f);
    last.Throw({0, 0, 1}, {0, 0, 0});
    last.Break(older);
    EXPECT_FALSE(last.BrokenByObstacle());  // already thrown

    // Building a third shaving makes it the last one created, and it is still held, so both
    // conditions that failed separately above are now met.
    SpiralScrit& held = MakeShaving();
    held.Break(older);
    EXPECT_TRUE(held.BrokenByObstacle());
}

TEST_F(SpiralScritTest, TemporaryColliderFollowsTheShaving) {
    SpiralScrit& spiral = MakeShaving(engine::Curve::Constant(0.7f), 10.0f, {1.0f, 2.0f, 3.0f});
    SpiralColliderTemp* temp = spiral.CreateTemporaryCollider();
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetObject().Name(), "SpiralColliderHolder_Temp");
    ASSERT_TRUE(temp->m_CapsuleCollider);
    EXPECT_TRUE(temp->m_CapsuleCollider->IsTrigger);
    EXPECT_TRUE(temp->GetObject().GetComponent<engine::RigidBody>()->IsKinematic);
    // Called by hand because no step runs here. The centre and radius below must come from the
    // shaving's current position and curve.
    temp->UpdateCollider();
    EXPECT_EQ(temp->Center(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(temp->Radius(), 0.7f);
}

// Both sides of a merge start here as big, thrown shavings with a forward speed of 10, so the
// tests differ in length, position and order of creation.
class SpiralMergeTest : public SpiralScritTest {
protected:
    // A thrown big shaving with `length` of ribbon (in steps of 0.05), flying forward.
    SpiralScrit& Thrown(int steps, float x) {
        SpiralScrit& spiral = MakeShaving(engine::Curve::Linear(0.0f, 0.5f, 360.0f, 1.0f), 10.0f, {x, 1.0f, 0.0f});
        for (int i = 0; i < steps; ++i) spiral.AddToSpiral(0.05f, 1.0f, 0.2f);
        spiral.SetIsBigSpiral(true);
        spiral.Throw({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
        return spiral;
    }
};

TEST_F(SpiralMergeTest, LongerShavingAbsorbsTheShorterOne) {
    SpiralScrit& shorter = Thrown(10, 2.0f);
    SpiralScrit& longer = Thrown(20, -2.0f);
    const Vector3 scale = longer.GetTransform().LocalScale();
    engine::Handle<SpiralScrit> shortHandle = &shorter, longHandle = &longer;

    // The contact reaches the shorter one first: the merge still happens, once.
    SpiralScrit::MergeSpirals(shorter, longer);
    // The absorbed shaving reads as gone straight after the call, without a step, so a second
    // contact in the same step can already see it.
    EXPECT_FALSE(shortHandle);
    ASSERT_TRUE(longHandle);
    EXPECT_EQ(longer.NbMerge(), 1);
    EXPECT_NEAR(longer.GetTransform().LocalScale().x, scale.x * SpiralScrit::c_MergeScale, 1e-5f);
    EXPECT_NEAR(longer.GetTransform().Position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(longer.SpiralRB->AngularVelocity() - Vector3(SpiralScrit::c_MergeSpin, 0, 0)), 0.0f,
                1e-4f);
    // Forward and a little up at its speed, plus half the other's forward speed.
    const Vector3 v = longer.SpiralRB->Velocity();
    // Up is 0.2 x 10 = 2, and forward is 10 + 0.5 x 10 = 15. The upward part is added on top,
    // without shortening the forward part.
    EXPECT_NEAR(v.y, 0.2f * 10.0f, 1e-3f);
    EXPECT_NEAR(v.z, 10.0f + 0.5f * 10.0f, 1e-3f);
}

TEST_F(SpiralMergeTest, EquallyLongShavingsKeepTheOlderOneWhicheverSideReceives) {
    for (bool olderReceives : {true, false}) {
        SpiralScrit& older = Thrown(10, 2.0f);
        SpiralScrit& newer = Thrown(10, -2.0f);
        // The tie is the point of this test. If the lengths differed, the longer one would win and
        // the rule about age would go unchecked.
        ASSERT_FLOAT_EQ(older.GetTotalLenght(), newer.GetTotalLenght());
        engine::Handle<SpiralScrit> olderHandle = &older, newerHandle = &newer;
        if (olderReceives)
            SpiralScrit::MergeSpirals(older, newer);
        else
            SpiralScrit::MergeSpirals(newer, older);
        // The other side's contact may still arrive in the same step; it must not undo or repeat anything.
        SpiralScrit::MergeSpirals(newer, older);
        // The newer shaving has ended by now but is still passed by reference, so its object must
        // stay in memory until the step at the end of the round.
        SpiralScrit::MergeSpirals(older, newer);
        EXPECT_TRUE(olderHandle) << "older receives: " << olderReceives;
        EXPECT_FALSE(newerHandle) << "older receives: " << olderReceives;
        // Three calls were made in all, and just the first one counts as a merge.
        EXPECT_EQ(older.NbMerge(), 1);
        Step();
    }
}

class SpiralWinTest : public SpiralScritTest {
protected:
    void SetUp() override {
        engine::Object& flow = World.CreateObject("Flow");
        m_States = &flow.AddComponent<GameStateManager>();
        // The callback writes to this fixture, while NotifyWin is reached through Objective and
        // not owned here, so the connection is kept as a member beside the counter.
        m_Win = Objective::NotifyWin.Connect([this] { ++Wins; });
    }
    void Enter(GameState state) { m_States->ChangeState(state); }

    int Wins = 0;

private:
    GameStateManager* m_States = nullptr;
    // Declared after Wins, so it is destroyed before the counter its callback increments.
    engine::Connection m_Win;
};

TEST_F(SpiralWinTest, LastShavingOfTheFinishStretchWinsWhenItDisappears) {
    Enter(GameState::PLAY);
    SpiralScrit& beforeLine = MakeShaving();
    EXPECT_FALSE(beforeLine.IsFinishLineSpiral());
    Enter(GameState::FINISH);
    // At this point it is the last shaving created and the state is FINISH, so what holds the win
    // back is that it was made during PLAY. The finish mark belongs to the moment of creation.
    World.Destroy(&beforeLine.GetObject());
    Step();
    EXPECT_EQ(Wins, 0);  // made before the finish line

    SpiralScrit& first = MakeShaving();
    SpiralScrit& last = MakeShaving();
    EXPECT_TRUE(first.IsFinishLineSpiral());
    World.Destroy(&first.GetObject());
    Step();
    EXPECT_EQ(Wins, 0);  // not the last one
    World.Destroy(&last.GetObject());
    Step();
    // The win needs both conditions: made on the finish stretch, and the last one created.
    EXPECT_EQ(Wins, 1);
}

using testing_support::BoxStandIn;

TEST_F(SpiralScritTest, ABoxBouncesTheShavingBackUpAndOpensOnlyWhenOpenable) {
    // The rows show that IsAnimable decides whether the box reacts at all. An openable, animable
    // box opens, a closed one shakes, and both bounce the shaving. An openable box that is not
    // animable does nothing, and the shaving keeps falling at -8.
    struct Case {
        bool Openable, Animable;
        int Opened, Shaken;
        float VelocityY;
    } const cases[] = {{true, true, 1, 0, 8.0f}, {false, true, 0, 1, 8.0f}, {true, false, 0, 0, -8.0f}};
    for (const Case& c : cases) {
        SpiralScrit& spiral = MakeShaving();
        spiral.AddToSpiral(0.3f, 1.0f, 0.2f);
        spiral.Throw({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        spiral.SpiralRB->SetVelocity({0.5f, -8.0f, 12.0f});
        auto& box = World.CreateObject("Box").AddComponent<BoxStandIn>();
        box.IsOpenable = c.Openable;
        box.IsAnimable = c.Animable;

        engine::Collision hit;
        hit.OtherObject = &box.GetObject();
        // Velocity of the box minus that of the shaving: 0 - (0.5, -8, 12). It has to match the
        // velocity set above, as the contact is filled in by hand.
        hit.RelativeVelocity = {-0.5f, 8.0f, -12.0f};  // falling onto a box at rest
        spiral.OnCollisionEnter(hit);

        EXPECT_EQ(box.Opened, c.Opened) << c.Openable << c.Animable;
        EXPECT_EQ(box.Shaken, c.Shaken) << c.Openable << c.Animable;
        // A bounce flips y from -8 to 8 and keeps x and z, so the shaving goes on forward at full
        // speed.
        EXPECT_EQ(spiral.SpiralRB->Velocity(), Vector3(0.5f, c.VelocityY, 12.0f)) << c.Openable << c.Animable;
        World.Destroy(&spiral.GetObject());
    }
}

}  // namespace
