// The course element pool: an element that fell behind the camera comes back on the course reading like a new
// one, and a course streams in steady state without making elements once its pool is warm.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/SectionStraight.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/course/LootBoxes/InvisibleBoxButton.h"
#include "game/course/LootBoxes/LootBoxCreatorScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/course/PathElementPool.h"
#include "tests/game/course/CourseFixture.h"
#include "tests/game/course/ElementFingerprint.h"
#include "tests/game/course/ShippedCourseFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace course_testing {
namespace {

class PathElementPoolTest : public CourseTest {
protected:
    static constexpr const char* c_DugWave = R"({"name": "DugWave", "components": [
        {"type": "MeshFilter"}, {"type": "MeshRenderer"},
        {"type": "DugWaveScript", "DepthMax": 1.2, "DugObjectMeshFilter": {"ref": "DugWave"},
         "DugObjectMeshRenderer": {"ref": "DugWave"}}]})";

    PathElementPoolTest() {
        // Trunks, branches, caps and a trench: the pieces a pooled section must give back as they were.
        const auto dir = Content.Path() / "Templates/Test";
        std::ofstream(dir / "Trunk.json") << R"({"name": "Trunk"})";
        std::ofstream(dir / "Branch.json") << R"({"name": "Branch"})";
        std::ofstream(dir / "Section.json") << R"({
            "name": "Section",
            "components": [{"type": "SectionStraight", "TrunkLenght": 12, "TrunkRef": "Templates/Test/Trunk",
                            "BranchRef": "Templates/Test/Branch", "StartExtremityRef": "Templates/Test/Cap",
                            "EndExtremityRef": "Templates/Test/Cap", "DugWave": {"ref": "DugWave"}}],
            "children": [)" << c_DugWave << "]}";
        // The same with caps that can be knocked off and a "perfect" sign.
        std::ofstream(dir / "HeavyCap.json") << R"({"name": "HeavyCap",
            "components": [{"type": "RigidBody", "IsKinematic": true, "UseGravity": false}]})";
        std::ofstream(dir / "SignedSection.json") << R"({
            "name": "SignedSection",
            "components": [{"type": "SectionStraight", "TrunkLenght": 12, "TrunkRef": "Templates/Test/Trunk",
                            "BranchRef": "Templates/Test/Branch", "StartExtremityRef": "Templates/Test/HeavyCap",
                            "EndExtremityRef": "Templates/Test/HeavyCap", "m_PerfectSign": {"ref": "PerfectSign"},
                            "DugWave": {"ref": "DugWave"}}],
            "children": [{"name": "PerfectSign", "transform": {"position": [0, 2, 24]}}, )" << c_DugWave << "]}";
        engine::Resources::Close();
        engine::Resources::Open(Content.Path());
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        SectionTemplate = engine::Resources::Load<engine::Template>("Templates/Test/Section");
        Levels = &World.CreateObject("LevelManager").AddComponent<LevelManagerScript>();
        Levels->TrunkSectionRef = SectionTemplate;
        engine::Random::Seed(11);
    }

    // 24 units of trunk from a placeholder, filling the element: neighbours join and lose their caps there.
    static std::shared_ptr<engine::Template> Log() {
        nlohmann::json root{
            {"name", "Log"},
            {"components", {{{"type", "PathElementScript"}}}},
            {"children",
             {{{"name", "MarkerStart"}},
              {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}},
              {{"name", "Placeholder"},
               {"transform", {{"scale", {1, 1, 24}}}},
               {"components", {{{"type", "SectionMarkerScript"}}}}}}}};
        return engine::Template::Parse(root, "Templates/Test/Log.json");
    }

    PathScript& StreamingCourse(const std::shared_ptr<engine::Template>& element) {
        PathScript& path = MakeCourse({element});
        Levels->CurrentPath = &path;
        return path;
    }

    static SectionStraight& SectionOf(PathElementScript& element) {
        return *dynamic_cast<SectionStraight*>(element.GetFirstSection());
    }

    static std::vector<float> BranchPlaces(const SectionStraight& section) {
        std::vector<float> places;
        for (const auto& branch : section.Branches) places.push_back(branch->GetTransform().LocalPosition().z);
        return places;
    }

    static int ActiveChildren(const SectionStraight& section) {
        int active = 0;
        for (const engine::Transform* child : section.GetTransform().Children())
            if (child->GetObject().ActiveSelf()) ++active;
        return active;
    }

    std::shared_ptr<engine::Template> SectionTemplate;
    LevelManagerScript* Levels = nullptr;
};

TEST_F(PathElementPoolTest, AnElementBackFromThePoolReadsLikeANewOne) {
    const std::shared_ptr<engine::Template> log = Log();
    PathScript& path = StreamingCourse(log);
    Step(2);
    ASSERT_EQ(path.PathElements.size(), 3u);
    PathElementScript& used = *path.GetFirstPathElement();
    const int usedId = used.ID;
    SectionStraight& section = SectionOf(used);
    ASSERT_TRUE(section.StartExtremity);
    ASSERT_FALSE(section.EndExtremity);  // joined with the next element
    section.AddDigPoint(section.GetTransform().Position() + Vector3(0.0f, -0.5f, 6.0f));
    ASSERT_GT(section.DugWave->DugLenght(), 0.0f);

    // Behind the camera: back to the pool, off the course.
    MoveCamera(25.0f);
    Step();
    ASSERT_EQ(path.PathElements.size(), 3u);
    EXPECT_NE(path.GetFirstPathElement(), &used);
    EXPECT_FALSE(used.GetObject().IsDestroyed());
    EXPECT_FALSE(used.GetObject().ActiveSelf());
    EXPECT_NE(used.GetTransform().Parent(), &path.GetTransform());

    // Taken again as the next element, with the branch draw a new section would make from the same stream.
    const engine::Rng stream = engine::Random::Shared();
    PathElementScript* previous = path.GetLastPathElement();
    PathElementScript* reused = path.AddPathElement(log, ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    ASSERT_EQ(reused, &used);
    engine::Random::Shared() = stream;
    engine::Object* fresh = engine::Instantiate(SectionTemplate);
    auto* freshSection = fresh->GetComponent<SectionStraight>();
    freshSection->Init(2);

    EXPECT_TRUE(reused->GetObject().ActiveInHierarchy());
    EXPECT_EQ(reused->GetTransform().Parent(), &path.GetTransform());
    EXPECT_GT(reused->ID, usedId);
    EXPECT_EQ(path.GetLastPathElement(), reused);
    ASSERT_EQ(reused->Sections.size(), 1u);
    EXPECT_EQ(reused->GetFirstSection(), &section);
    EXPECT_FLOAT_EQ(reused->GetMinPositionZ(), 0.0f);
    EXPECT_FLOAT_EQ(reused->GetMaxPositionZ(), 24.0f);
    // Placed after the foremost element, sliding up from 20 below with one slide pending.
    const float end = previous->GetTransform().LocalPosition().z + previous->EndPos;
    EXPECT_EQ(reused->GetTransform().LocalPosition(), Vector3(0.0f, -20.0f, end));
    int slides = 0;
    for (size_t i = 0; i < reused->GetObject().ComponentCount(); ++i) {
        const auto* move = dynamic_cast<const MoveObjectComponent*>(reused->GetObject().ComponentAt(i));
        if (move && !move->IsDestroyed()) {
            ++slides;
            EXPECT_EQ(move->Destination, Vector3(0.0f, 0.0f, end));
        }
    }
    EXPECT_EQ(slides, 1);

    // The trench undug, the end cap back, the start cap gone at the join, as on a new element.
    const DugWaveScript& wave = *section.DugWave.Get();
    EXPECT_FLOAT_EQ(wave.DugLenght(), 0.0f);
    EXPECT_FALSE(wave.FirstPointAdded);
    EXPECT_EQ(wave.Vertices.size(), freshSection->DugWave->Vertices.size());
    EXPECT_FALSE(section.StartExtremity);
    ASSERT_TRUE(section.EndExtremity);
    EXPECT_TRUE(section.HaveEnd);
    EXPECT_NEAR(section.EndExtremity->GetTransform().LocalPosition().z, 24.0f, 1e-5f);
    EXPECT_EQ(section.Trunks.size(), 2u);
    EXPECT_EQ(BranchPlaces(section), BranchPlaces(*freshSection));
    // Trench, trunks, branches and the end cap show; the spare pieces are kept switched off.
    EXPECT_EQ(ActiveChildren(section), static_cast<int>(1 + section.Trunks.size() + section.Branches.size() + 1));
}

TEST_F(PathElementPoolTest, SteadyStreamingMakesNoElementOnceThePoolIsWarm) {
    const std::shared_ptr<engine::Template> log = Log();
    PathScript& path = StreamingCourse(log);
    const int made = PathElementPool::ElementsMade;
    PathElementPool& pool = PathElementPool::Of(World);
    EXPECT_GT(pool.FreeCount(log, SectionTemplate), 0);

    // The camera runs 60 elements down the course, half an element a frame: one in, one out every other frame.
    std::vector<int> ids;
    for (int frame = 0; frame < 120; ++frame) {
        MoveCamera(12.0f * static_cast<float>(frame));
        Step();
        ASSERT_EQ(path.PathElements.size(), Ids(path).size());
        for (int id : Ids(path))
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    EXPECT_GT(ids.size(), 60u);
    EXPECT_EQ(PathElementPool::ElementsMade, made);
    EXPECT_GT(pool.FreeCount(log, SectionTemplate), 0);

    // The elements stand end to end, caps only where nothing joins them, as a course of new elements would.
    for (size_t i = 0; i < path.PathElements.size(); ++i) {
        PathElementScript& element = *path.PathElements[i].Get();
        SectionStraight& section = SectionOf(element);
        if (i > 0) {
            EXPECT_FALSE(section.StartExtremity) << i;
            const PathElementScript& before = *path.PathElements[i - 1].Get();
            EXPECT_FLOAT_EQ(element.GetTransform().LocalPosition().z,
                            before.GetTransform().LocalPosition().z + before.EndPos);
        }
        EXPECT_EQ(static_cast<bool>(section.EndExtremity), i + 1 == path.PathElements.size()) << i;
        EXPECT_FLOAT_EQ(section.DugWave->DugLenght(), 0.0f);
    }
}

TEST_F(PathElementPoolTest, AnElementMadeInPlayHasEvenItsSpareBranchesUploaded) {
    // Branches with meshes of their own: the section keeps spares hidden, drawn first by a later draw of branches.
    std::ofstream(Content.Path() / "Templates/Test/MeshBranch.json") << R"({"name": "MeshBranch", "components": [
        {"type": "MeshFilter"}, {"type": "MeshRenderer"},
        {"type": "WoodMeshScript", "Shape": 2, "Radius": 0.28, "TipRadius": 0.1, "Lenght": 1, "Segments": 8}]})";
    std::ofstream(Content.Path() / "Templates/Test/BranchySection.json") << R"({"name": "BranchySection",
        "components": [{"type": "SectionStraight", "TrunkLenght": 12, "TrunkRef": "Templates/Test/Trunk",
                        "BranchRef": "Templates/Test/MeshBranch"}]})";
    engine::Resources::Close();
    engine::Resources::Open(Content.Path());
    const auto section = engine::Resources::Load<engine::Template>("Templates/Test/BranchySection");
    engine::NullDevice device;
    PathElementPool& pool = PathElementPool::Of(World);
    // The pool has none of this kind: the element is made now, as when a fever outruns the warmed ones.
    PathElementScript* element = pool.Take(Log(), section, World.CreateObject("Course").GetTransform());
    ASSERT_NE(element, nullptr);
    std::vector<engine::MeshFilter*> filters;
    element->GetObject().GetComponentsInChildren(filters, true);
    int hidden = 0;
    for (const engine::MeshFilter* filter : filters) {
        ASSERT_TRUE(filter->SharedMesh);
        EXPECT_NE(device.Record(*filter->SharedMesh), nullptr) << filter->GetObject().Name();
        if (!filter->GetObject().ActiveInHierarchy()) ++hidden;
    }
    EXPECT_GT(hidden, 0) << "spare branches kept hidden";
}

TEST_F(PathElementPoolTest, AnElementPlayedHardComesBackEqualToANewOne) {
    // Two parallel logs with caps that can be knocked off, a "perfect" sign and a trench each.
    const auto signed_ = engine::Resources::Load<engine::Template>("Templates/Test/SignedSection");
    ASSERT_NE(signed_, nullptr);
    nlohmann::json placeholders = nlohmann::json::array();
    placeholders.push_back({{"name", "MarkerStart"}});
    placeholders.push_back({{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}});
    for (float x : {-1.5f, 1.5f})
        placeholders.push_back({{"name", "Placeholder"},
                                {"transform", {{"position", {x, 0, 0}}, {"scale", {1, 1, 24}}}},
                                {"components", {{{"type", "SectionMarkerScript"}, {"Lenght", 2}}}}});
    const auto twin = engine::Template::Parse(
        {{"name", "Twin"}, {"components", {{{"type", "PathElementScript"}}}}, {"children", placeholders}},
        "Templates/Test/Twin.json");
    ASSERT_NE(twin, nullptr);
    engine::Transform& course = World.CreateObject("Course").GetTransform();
    PathElementPool& pool = PathElementPool::Of(World);

    PathElementScript& used = *pool.Take(twin, signed_, course);
    ASSERT_EQ(used.Sections.size(), 2u);
    auto& joined = *dynamic_cast<SectionStraight*>(used.Sections[0].Get());
    auto& dug = *dynamic_cast<SectionStraight*>(used.Sections[1].Get());
    ASSERT_TRUE(joined.m_PerfectSign && dug.m_PerfectSign);
    // Play: both ends of one log join neighbours (its caps and its sign go), the other is dug to its end and its
    // end cap knocked off; the extent is computed.
    used.RemoveFirstExtremity();
    used.RemoveLastExtremity();
    ASSERT_FALSE(joined.EndExtremity);
    EXPECT_FALSE(joined.m_PerfectSign && joined.m_PerfectSign->ActiveInHierarchy());
    for (float z = 0.5f; z <= 25.0f; z += 0.5f) dug.AddDigPoint(dug.GetTransform().Position() + Vector3(0, -0.4f, z));
    ASSERT_TRUE(dug.DugWave->lastPointAdded);
    dug.DetachEndExtremity(15.0f);
    ASSERT_EQ(dug.EndExtremity->GetTransform().Parent(), nullptr);
    EXPECT_FLOAT_EQ(used.GetWidth(), 3.0f);
    Step(10);

    pool.Give(used);
    const engine::Rng stream = engine::Random::Shared();
    PathElementScript* reused = pool.Take(twin, signed_, course);
    ASSERT_EQ(reused, &used);
    engine::Random::Shared() = stream;
    PathElementScript* fresh = pool.Take(twin, signed_, course);
    ASSERT_NE(fresh, reused);

    EXPECT_EQ(Fingerprint(reused->GetObject()), Fingerprint(fresh->GetObject()));
    EXPECT_EQ(reused->Lenght(), fresh->Lenght());
    EXPECT_EQ(reused->PosXmin, fresh->PosXmin);
    EXPECT_EQ(reused->PosXmax, fresh->PosXmax);
    EXPECT_EQ(reused->GetFirstSection(), reused->Sections[0].Get());
    EXPECT_TRUE(joined.m_PerfectSign && joined.m_PerfectSign->ActiveInHierarchy());
    EXPECT_TRUE(dug.EndExtremity->GetComponent<engine::RigidBody>()->IsKinematic);
}

TEST_F(PathElementPoolTest, AnElementWithOpenedBoxesComesBackEqualToANewOne) {
    // Three course rows of one, two and three boxes, each box with a body and a frame shown while it is
    // hidden; the floor button, ahead of the creator among the element's children, hides the drawn row.
    const auto dir = Content.Path() / "Templates/Test";
    for (int boxes = 1; boxes <= 3; ++boxes) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < boxes; ++i) {
            const std::string name = "Box" + std::to_string(i);
            children.push_back(
                {{"name", name},
                 {"transform", {{"position", {3 * i, 0, 0}}}},
                 {"components",
                  {{{"type", "LootBoxScript"}, {"Box", {{"ref", name + "/Body"}}}, {"Frame", {{"ref", name + "/Frame"}}},
                    {"InvisibleFrame", {{"ref", name + "/Hidden"}}}, {"CoinsInside", 10}}}},
                 {"children",
                  {{{"name", "Body"}}, {{"name", "Frame"}}, {{"name", "Hidden"}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
        }
        std::ofstream(dir / ("Row" + std::to_string(boxes) + ".json"))
            << nlohmann::json{{"name", "Row" + std::to_string(boxes)},
                              {"components", {{{"type", "LootBoxPatternScript"}, {"PatternType", 0}}}},
                              {"children", children}}
                   .dump();
    }
    engine::Resources::Close();
    engine::Resources::Open(Content.Path());
    const auto rowed = engine::Template::Parse(
        {{"name", "Rowed"},
         {"components", {{{"type", "PathElementScript"}}}},
         {"children",
          {{{"name", "MarkerStart"}},
           {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}},
           {{"name", "Button"},
            {"components",
             {{{"type", "InvisibleBoxButton"}, {"ButtonStart", {{"ref", "Button/Start"}}},
               {"LootBoxCreator", {{"ref", "Creator"}}}}}},
            {"children", {{{"name", "Start"}, {"components", {{{"type", "MeshRenderer"}}}}}}}},
           {{"name", "Creator"},
            {"components",
             {{{"type", "LootBoxCreatorScript"},
               {"PatternsOneRawRef", {"Templates/Test/Row1", "Templates/Test/Row2", "Templates/Test/Row3"}}}}},
            {"children", {{{"name", "Mark"}}}}}}}},
        "Templates/Test/Rowed.json");
    ASSERT_NE(rowed, nullptr);
    engine::Transform& course = World.CreateObject("Course").GetTransform();
    PathElementPool& pool = PathElementPool::Of(World);

    const auto rowOf = [](PathElementScript& element) {
        return element.GetObject().GetComponentInChildren<LootBoxCreatorScript>()->CurrentPattern.Get();
    };
    PathElementScript* used = pool.Take(rowed, nullptr, course);
    ASSERT_NE(used, nullptr);
    std::vector<std::string> drawn;
    for (int round = 0; round < 4; ++round) {
        Step(3);
        LootBoxPatternScript* row = rowOf(*used);
        ASSERT_NE(row, nullptr);
        drawn.push_back(row->GetObject().Name());
        // Play: a shaving presses the button, the row shows and its boxes are opened, one after the other.
        used->GetObject().GetComponentInChildren<InvisibleBoxButton>()->TurnON();
        Step(45, 1.0f / 30.0f);
        for (IBox* box : row->Boxes) box->PlayOpenable();
        Step(45, 1.0f / 30.0f);

        pool.Give(*used);
        const engine::Rng stream = engine::Random::Shared();
        PathElementScript* reused = pool.Take(rowed, nullptr, course);
        ASSERT_EQ(reused, used);
        const engine::Rng afterReuse = engine::Random::Shared();
        engine::Random::Shared() = stream;
        PathElementScript* fresh = pool.Take(rowed, nullptr, course);
        ASSERT_NE(fresh, reused);
        const int next = engine::Random::Range(0, 1000);
        engine::Random::Shared() = afterReuse;
        EXPECT_EQ(engine::Random::Range(0, 1000), next) << "a reuse draws what a new element draws, and only that";
        Step(15, 1.0f / 30.0f);  // the new one starts: its button hides its row and settles
        EXPECT_EQ(Fingerprint(reused->GetObject()), Fingerprint(fresh->GetObject())) << "round " << round;
        ASSERT_NE(rowOf(*reused), nullptr);
        EXPECT_EQ(rowOf(*reused)->GetObject().Name(), rowOf(*fresh)->GetObject().Name());
        pool.Give(*fresh);
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_NE(drawn.front(), drawn.back()) << "the rounds should try more than one row";
}

// The shipped traps, props, coins, keys and the balance, each played hard on a pooled element, given back and
// taken again, read like a new one taken from the same random stream: objects, poses, bodies and part states.
class ShippedElementPoolTest : public ShippedCourseTest {};

TEST_F(ShippedElementPoolTest, ShippedElementsPlayedHardComeBackEqualToNewOnes) {
    PathElementPool& pool = PathElementPool::Of(World);
    for (const PlayedElement& c : ShippedPlayedElements()) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Element, nullptr);
        PathElementScript* used = pool.Take(c.Element, Section, Course->GetTransform());
        ASSERT_NE(used, nullptr);
        c.Taken(used->GetObject());
        Step(60, c_ShippedFrame);
        c.Play(used->GetObject());
        Step(20, c_ShippedFrame);
        pool.Give(*used);
        Step(1, c_ShippedFrame);

        // One after the other, from the same stream: what a part draws when it starts (the balance's shavings)
        // is drawn alike, and the new one's finish line does not put out the reused one's before it is read.
        const engine::Rng stream = engine::Random::Shared();
        PathElementScript* reused = pool.Take(c.Element, Section, Course->GetTransform());
        ASSERT_EQ(reused, used);
        const engine::Vector3 at = reused->GetTransform().Position();
        c.Taken(reused->GetObject());
        Step(2, c_ShippedFrame);  // started, as on a course
        const std::string reusedPrint = Fingerprint(reused->GetObject());
        reused->GetObject().SetActive(false);  // out of the new one's way
        engine::Random::Shared() = stream;
        PathElementScript* fresh = pool.Take(c.Element, Section, Course->GetTransform());
        ASSERT_NE(fresh, reused);
        fresh->GetTransform().SetPosition(at);
        c.Taken(fresh->GetObject());
        Step(2, c_ShippedFrame);
        EXPECT_EQ(reusedPrint, Fingerprint(fresh->GetObject()));
        pool.Give(*reused);
        pool.Give(*fresh);
        OstrelVeyra::SetCohortOverride({});
    }
}


// The shipped balance's poured coins come to rest in its gold plate, every time it is taken from the pool.
// Off for now: the coins fall through the plate, a part of the beam's kinematic body (they do stop, for a while,
// on a static box), and the cause in the physics layer is not found yet.
TEST_F(ShippedElementPoolTest, PouredCoinsRestOnTheGoldPlate) {
    PathElementPool& pool = PathElementPool::Of(World);
    const auto element = engine::Resources::Load<engine::Template>("Templates/Course/BalanceFinish");
    ASSERT_NE(element, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PathElementScript* taken = pool.Take(element, Section, Course->GetTransform());
        ASSERT_NE(taken, nullptr);
        BalanceScript* balance = taken->GetObject().GetComponentInChildren<BalanceScript>();
        ASSERT_NE(balance, nullptr);
        Step(2, c_ShippedFrame);
        balance->Arm();
        balance->StartCreateCoins();
        Step(3, c_ShippedFrame);
        Step(87, c_ShippedFrame);
        ASSERT_GT(balance->Coins.size(), 5u);
        const engine::Transform& plate = balance->PlateGold->GetTransform();
        for (const auto& coin : balance->Coins) {
            const engine::Vector3 local = plate.InverseTransformPoint(coin->GetTransform().Position());
            EXPECT_GT(local.y, 0.0f);
            EXPECT_LT(local.y, 2.0f);
            EXPECT_LT(std::abs(local.x), 1.6f);
            EXPECT_LT(std::abs(local.z), 1.6f);
        }
        pool.Give(*taken);
        Step(1, c_ShippedFrame);
    }
}

}  // namespace
}  // namespace course_testing
