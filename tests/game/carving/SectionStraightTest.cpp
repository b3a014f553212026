// The straight section: its size, trunks and branches, caps, and the dig points it hands to the trench.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/SectionStraight.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

// Builds a straight section with a trench in a test world and checks the sizes, children and dig
// points that come out of it. Parse turns inline JSON into a template and fails the test on any
// parse error; MakeSection uses it for the trunk, branch and cap templates and hands back a
// section that is not yet initialised. Most tests then call Init with a trunk count, which fixes
// the length on which branches, caps and dig points depend. The random seed is reset for each
// test, so the branches come out the same on every run.
std::shared_ptr<engine::Template> Parse(const char* json) {
    std::vector<std::string> errors;
    auto t = engine::Template::Parse(nlohmann::json::parse(json), "test", &errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return t;
}

class SectionStraightTest : public testing_support::WorldTest {
protected:
    // The component types must be registered before MakeSection, since the end cap's JSON names
    // its RigidBody and BoxCollider by type.
    void SetUp() override {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterCarvingComponents();
        engine::Random::Seed(7);
    }

    // A section at `origin` with trunks, branches and caps (the caps carry a kinematic body) and a trench.
    SectionStraight& MakeSection(Vector3 origin = Vector3(0.0f), float width = 1.0f) {
        World.BeginBuild();
        engine::Object& o = World.CreateObject("Section");
        o.GetTransform().SetPosition(origin);
        SectionStraight& section = o.AddComponent<SectionStraight>();
        section.Width = width;
        // Each trunk is 12 units long, so Init(2) gives the length of 24 that several tests rely
        // on.
        section.TrunkLenght = 12.0f;
        section.TrunkRef = Parse(R"({"name": "Trunk"})");
        section.BranchRef = Parse(R"({"name": "Branch"})");
        // The start cap sits 0.05 before its end of the section and the end cap 0.05 beyond; the
        // cap test expects that offset on top of the length.
        section.StartExtremityRef = Parse(R"({"name": "Start", "transform": {"position": [0, 0, -0.05]}})");
        section.EndExtremityRef = Parse(R"({"name": "End", "transform": {"position": [0, 0, 0.05]},
            "components": [{"type": "RigidBody", "IsKinematic": true},
                           {"type": "BoxCollider", "Size": [2, 1.6, 0.1]}]})");
        // The trench is a child of the section, which is the extra 1 in the child counts below.
        engine::Object& trench = World.CreateObject("DugWave", &o.GetTransform());
        trench.AddComponent<engine::MeshFilter>();
        trench.AddComponent<engine::MeshRenderer>();
        DugWaveScript& wave = trench.AddComponent<DugWaveScript>();
        wave.DepthMax = 1.5f;
        section.DugWave = &wave;
        World.EndBuild();
        return section;
    }
};

TEST_F(SectionStraightTest, InitSizesTheSectionAndItsTrench) {
    SectionStraight& section = MakeSection({0, 0, 0}, 2.0f);
    EXPECT_EQ(section.TypeOfSection, SectionType::STRAIGHT);
    section.Init(2);
    EXPECT_EQ(section.TrunkCount, 2);
    EXPECT_FLOAT_EQ(section.Lenght, 24.0f);
    DugWaveScript& wave = *section.DugWave.Get();
    EXPECT_FLOAT_EQ(wave.LenghtMax, 24.0f);
    EXPECT_FLOAT_EQ(wave.Width, 2.0f);
    EXPECT_FLOAT_EQ(wave.DepthMax, 3.0f);  // the designer depth times the width
    ASSERT_NE(wave.GetMesh(), nullptr);

    ASSERT_EQ(section.Trunks.size(), 2u);
    const engine::Transform& second = section.Trunks[1]->GetTransform();
    EXPECT_EQ(second.LocalPosition(), Vector3(0, 0, 12));
    // The width scales the trunk's cross-section only; its length stays at 12 so that trunks still
    // join end to end.
    EXPECT_EQ(second.LocalScale(), Vector3(2, 2, 1));
}

TEST_F(SectionStraightTest, BranchesAreSpacedAndStayClearOfTheEnd) {
    SectionStraight& section = MakeSection();
    section.Init(2);
    ASSERT_FALSE(section.Branches.empty());
    // Starting from zero holds the first branch to the same spacing from the section's start as
    // later ones keep from each other.
    float previous = 0.0f;
    for (const auto& branch : section.Branches) {
        const float z = branch->GetTransform().LocalPosition().z;
        EXPECT_GE(z - previous, 1.0f - 1e-4f);
        EXPECT_LE(z - previous, 2.5f + 1e-4f);
        EXPECT_LE(z, section.Lenght - SectionStraight::c_BranchEndMargin);
        const float scale = branch->GetTransform().LocalScale().x;
        EXPECT_GE(scale, 0.5f);
        EXPECT_LE(scale, 0.75f);
        previous = z;
    }
    // The refused attempt leaves nothing behind.
    EXPECT_EQ(section.GetTransform().ChildCount(), 1u + section.Trunks.size() + section.Branches.size());
}

TEST_F(SectionStraightTest, ShortSectionGetsNoBranch) {
    SectionStraight& section = MakeSection();
    // A branch sits at least 1 unit in, which here leaves at most 0.9 before the end, too little
    // for the end margin.
    section.TrunkLenght = 1.9f;
    section.Init(1);
    EXPECT_TRUE(section.Branches.empty());
}

TEST_F(SectionStraightTest, CapsAreAddedOnceAndRemovedWithTheSign) {
    SectionStraight& section = MakeSection();
    engine::Object& sign = World.CreateObject("PerfectSign");
    section.m_PerfectSign = &sign;
    section.Init(2);
    section.AddStartExtremity();
    section.AddEndExtremity();
    // The repeated call must do nothing; the child count below allows for just two caps.
    section.AddEndExtremity();
    EXPECT_TRUE(section.HaveEnd);
    ASSERT_TRUE(section.StartExtremity);
    ASSERT_TRUE(section.EndExtremity);
    // The section's length of 24 plus the template's own offset of 0.05.
    EXPECT_NEAR(section.EndExtremity->GetTransform().LocalPosition().z, 24.05f, 1e-5f);
    EXPECT_EQ(section.GetTransform().ChildCount(), 1u + 2u + section.Branches.size() + 2u);

    section.RemoveStartExtremity();
    EXPECT_FALSE(section.StartExtremity);
    // Removing the end cap also hides the sign, whereas removing the start cap is not expected to.
    section.RemoveEndExtremity();
    EXPECT_FALSE(section.HaveEnd);
    EXPECT_FALSE(section.EndExtremity);
    EXPECT_FALSE(sign.ActiveSelf());
}

TEST_F(SectionStraightTest, DetachedEndCapFliesOffAndLeavesHaveEndSet) {
    SectionStraight& section = MakeSection();
    section.Init(2);
    section.AddEndExtremity();
    // Fetched before the detach, to show afterwards that the section still refers to the same
    // object.
    engine::Object* cap = section.EndExtremity.Get();
    ASSERT_NE(cap, nullptr);
    section.DetachEndExtremity(10.0f);
    EXPECT_EQ(cap->Parent(), nullptr);
    EXPECT_TRUE(section.HaveEnd);
    EXPECT_EQ(section.EndExtremity.Get(), cap);
    auto* body = cap->GetComponent<engine::RigidBody>();
    // A kinematic body would not be moved by forces, so the cap has to become dynamic to fly off.
    EXPECT_FALSE(body->IsKinematic);
    EXPECT_GT(body->Velocity().z, 0.0f);
    // The lifetime in frames is cut down to a whole number, so two more frames make sure it has
    // passed.
    Step(static_cast<int>(SectionStraight::c_DetachedCapLifetime / c_Dt) + 2);
    // The reference empties by itself once the cap is destroyed; nothing here clears it.
    EXPECT_FALSE(section.EndExtremity);
}

TEST_F(SectionStraightTest, DigPointsAreClampedToTheEndAndToTheDeepestCut) {
    SectionStraight& section = MakeSection({3, 2, 100});
    section.Init(2);
    DugWaveScript& wave = *section.DugWave.Get();
    // Dig points come in world space. Against the origin (3, 2, 100) this one is 5 along the
    // section and 0.3 deep.
    section.AddDigPoint({3, 2.0f - 0.3f, 105});
    EXPECT_FLOAT_EQ(wave.DugLenght(), 5.0f);
    EXPECT_FLOAT_EQ(wave.Wave[wave.Wave.size() - 6].y, -0.3f);

    section.AddDigPoint({3, 2.0f - 5.0f, 110});  // far below the deepest cut
    EXPECT_FLOAT_EQ(wave.Wave[wave.Wave.size() - 6].y, -section.MaxDepth);

    section.AddDigPoint({3, 2.0f + 10.0f, 140});  // leaving past the end, lifted: closes at depth 0
    EXPECT_TRUE(wave.lastPointAdded);
    EXPECT_FLOAT_EQ(wave.Wave.back().z, 24.0f);
    EXPECT_FLOAT_EQ(wave.Wave.back().y, 0.0f);
}

TEST_F(SectionStraightTest, DiggingHeightIsTheSectionAboveItsElement) {
    SectionStraight& section = MakeSection({0, 1.5f, 0});
    EXPECT_FLOAT_EQ(section.GetDiggingHeight(), 1.5f);  // no element: its own height
    // A straight section has a neutral factor of 1, where a turning log returns its circumference.
    EXPECT_FLOAT_EQ(section.GetSpiralFormingFactor(), 1.0f);
}

}  // namespace
