// Counts heap allocations while obstacles break, boxes open and coins burst on pooled course elements: once one
// of each kind has been through a break, breaking one again allocates nothing, from the break to the element's
// return to the pool, effects, score texts, pieces and sounds included. This binary links engine_diagnostics.

#include "engine/audio/AudioSynth.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/carving/Breaker.h"
#include "game/carving/ChiselColliderScript.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/IBreakable.h"
#include "game/core/CoreComponents.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Score/ScoreManager.h"
#include "game/core/Score/TextDisplayManager.h"
#include "game/course/EndOfTheRoadScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/course/LootBoxes/LootBoxScript.h"
#include "game/course/PathElementPool.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/course/ShippedCourseFixture.h"

#include <functional>

namespace {

using nlohmann::json;
using OstrelPackages::Tool::PoolManager;

constexpr float c_Frame = 1.0f / 30.0f;
// Long enough for every effect, brick, piece, confetti and coin of a break to be over.
constexpr int c_FramesAfterBreak = 200;

// A loot box of a row: a body that rises, a lit frame, two confetti canons and coins inside.
// `path`: where it stands in its template, which its references start from.
json LootBox(const std::string& name, int coins, const std::string& path) {
    const json canon = {{"type", "ParticleSystem"}, {"PlayOnAwake", false}, {"Looping", false}, {"Duration", 0.5},
                        {"RateOverTime", 0}, {"Bursts", {{{"Time", 0}, {"Count", 20}}}}, {"MaxParticles", 30}};
    return {{"name", name},
            {"components",
             {{{"type", "LootBoxScript"},
               {"Box", {{"ref", path + "/Body"}}},
               {"Frame", {{"ref", path + "/Frame"}}},
               {"BoxLight", {{"ref", path + "/Light"}}},
               {"CoinsInside", coins}}}},
            {"children",
             {{{"name", "Body"}},
              {{"name", "Frame"}},
              {{"name", "Light"}, {"components", {{{"type", "Light"}, {"enabled", false}}}}},
              {{"name", "CanonL"}, {"components", {canon, {{"type", "ConfettiCanonScript"}}}}},
              {{"name", "CanonR"}, {"components", {canon, {{"type", "ConfettiCanonScript"}}}}}}}};
}

class BreakAllocationTest : public course_testing::ShippedCourseTest {
protected:
    BreakAllocationTest() {
        Breaks = Breaker::OnBreak.Connect([this](Breaker&, engine::Component&) { ++BreakCount; });
    }

    // `count` elements taken from the pool (made by it when it has too few: as at a level's start, uncounted),
    // then, counted, played two frames, broken by `breakIt`, played until all of the break is over, and given
    // back. Returns the allocations counted.
    uint64_t PlayRound(const std::shared_ptr<engine::Template>& element,
                       const std::function<void(engine::Object&)>& breakIt, int count,
                       const std::function<void(engine::Object&)>& taken = [](engine::Object&) {}) {
        PathElementPool& pool = PathElementPool::Of(World);
        std::vector<PathElementScript*> elements;
        for (int i = 0; i < count; ++i)
            if (PathElementScript* one = pool.Take(element, Section, Course->GetTransform())) {
                one->GetTransform().SetPosition(engine::Vector3(0.0f, 0.0f, 30.0f * static_cast<float>(i)));
                taken(one->GetObject());
                elements.push_back(one);
            }
        EXPECT_EQ(elements.size(), static_cast<size_t>(count));
        const engine::diagnostics::AllocationScope allocations;
        Step(2, c_Frame);
        for (PathElementScript* one : elements) breakIt(one->GetObject());
        Step(c_FramesAfterBreak, c_Frame);
        for (PathElementScript* one : elements) pool.Give(*one);
        Step(1, c_Frame);
        return allocations.Count();
    }

    void Hit(engine::Object& obstacle) {
        if (auto* collider = obstacle.GetComponent<engine::Collider>(); collider && !collider->Enabled()) return;
        if (IBreakable* thing = obstacle.GetComponent<IBreakable>(); thing && TheBreaker->CanBreak(*thing))
            thing->Break(*TheBreaker);
    }

    engine::Connection Breaks;
    int BreakCount = 0;
};

// Every shipped breakable element, a chest, a row of loot boxes and the traps, props, coins and keys, two of a
// kind at once: once they have been played, playing them again allocates nothing, round after round.
TEST_F(BreakAllocationTest, BreaksOpeningsAndCoinBurstsAllocateNothingOnceWarm) {
    struct Case {
        std::string Name;
        std::shared_ptr<engine::Template> Element;
        std::function<void(engine::Object&)> Break;
        int Notifies = 0;  // breaks told to the score each round
        std::function<void(engine::Object&)> Taken = [](engine::Object&) {};
    };
    std::vector<Case> cases;
    for (const char* kind : {"Wall", "Saw", "Rampe", "Pinata", "Target"}) {
        auto element = engine::Resources::Load<engine::Template>(std::string("Templates/Course/") + kind);
        ASSERT_NE(element, nullptr) << kind;
        cases.push_back({kind, element, [this, kind](engine::Object& root) {
                             Hit(root.GetTransform().Find(kind)->GetObject());
                         }, std::string_view(kind) == "Rampe" || std::string_view(kind) == "Pinata" ? 0 : 1});
    }

    // A chest holding a loot box, and a row of three loot boxes the shaving opens one of.
    const json markers = json::array({{{"name", "MarkerStart"}}, {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}}});
    json chest = {{"name", "ChestElement"},
                  {"components", {{{"type", "PathElementScript"}}}},
                  {"children", markers}};
    chest["children"].push_back(
        {{"name", "Chest"},
         {"transform", {{"position", {0, 0, 12}}}},
         {"components",
          {{{"type", "BoxCollider"}, {"IsTrigger", true}},
           {{"type", "ChestScript"},
            {"AssociateBox", {{"ref", "Chest/Box"}}},
            {"CoinsTogive", 5},
            {"ObjectsToRemove", {{{"ref", "Chest/Padlock"}}}}}}},
         {"children",
          {LootBox("Box", 20, "Chest/Box"),
           {{"name", "Padlock"}},
           {{"name", "Lid"},
            {"components",
             {{{"type", "RigidBody"}, {"IsKinematic", true}}, {{"type", "BoxCollider"}, {"enabled", false}}}}}}}});
    auto chestElement = engine::Template::Parse(chest, "Templates/Test/ChestElement.json");
    ASSERT_NE(chestElement, nullptr);
    cases.push_back({"Chest", chestElement, [this](engine::Object& root) { Hit(root.GetTransform().Find("Chest")->GetObject()); }});

    // A row laid on the element as it is: the row and its boxes are the element's own reusable parts.
    json rowElement = {{"name", "RowElement"}, {"components", {{{"type", "PathElementScript"}}}}, {"children", markers}};
    rowElement["children"].push_back(
        {{"name", "Row3"},
         {"transform", {{"position", {0, 0, 12}}}},
         {"components", {{{"type", "LootBoxPatternScript"}, {"PatternType", static_cast<int>(LootBoxPatternType::THREE_RAW)}}}},
         {"children", {LootBox("A", 10, "Row3/A"), LootBox("B", 30, "Row3/B"), LootBox("C", 10, "Row3/C")}}});
    auto rowElementTemplate = engine::Template::Parse(rowElement, "Templates/Test/RowElement.json");
    ASSERT_NE(rowElementTemplate, nullptr);
    cases.push_back({"LootBoxRow", rowElementTemplate, [](engine::Object& root) {
                         auto* row = root.GetComponentInChildren<LootBoxPatternScript>();
                         ASSERT_NE(row, nullptr);
                         ASSERT_EQ(row->Boxes.size(), 3u);
                         IBox* box = row->Boxes[1];
                         ASSERT_TRUE(box->Openable());
                         box->PlayOpenable();
                     }});

    // The traps, props, coins, keys and the balance, played hard: nothing they do once warm allocates either.
    for (PlayedElement& played : ShippedPlayedElements())
        cases.push_back({played.Name, played.Element, played.Play, 0, played.Taken});

    PoolManager& pools = *PoolManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlayRound(c.Element, c.Break, 2, c.Taken);  // the first two of a kind fill the pools they draw on
        for (int round = 0; round < 2; ++round) {
            BreakCount = 0;
            EXPECT_EQ(PlayRound(c.Element, c.Break, 2, c.Taken), 0u) << "round " << round;
            EXPECT_EQ(BreakCount, 2 * c.Notifies);
        }
    }
    // The explosions, confetti and coin fountains were pooled, and all went back.
    for (const char* effect : {"Templates/Effects/ObstacleBurst", "Templates/Effects/CoinGenerator"}) {
        const PoolManager::Pool* pool = pools.GetPool(engine::Resources::Load<engine::Template>(effect)->Source());
        ASSERT_NE(pool, nullptr) << effect;
        EXPECT_GT(pool->FreeCount(), 0u) << effect;
        EXPECT_EQ(pool->BusyCount(), 0u) << effect;
    }
    EXPECT_EQ(pools.GetPool(FxManager::c_BrickPool)->BusyCount(), 0u);
    EXPECT_EQ(pools.GetPool(TextDisplayManager::c_TextPool)->BusyCount(), 0u);
}

// The end of the road wins for the chisel's front only (or any collider of a chisel without a front), and
// judging a contact allocates nothing.
TEST_F(BreakAllocationTest, TheEndOfTheRoadWinsForTheChiselFrontWithoutAllocating) {
    int wins = 0;
    const engine::Connection won = Objective::NotifyWin.Connect([&] { ++wins; });
    auto chiselWith = [&](bool front) -> engine::Object& {
        engine::Object& chisel = World.CreateObject("Chisel");
        chisel.SetActive(false);  // only its parts matter here
        chisel.AddComponent<ChiselScript>();
        for (const char* part : {"Front", "Body"}) {
            engine::Object& child = World.CreateObject(part);
            child.GetTransform().SetParent(&chisel.GetTransform(), false);
            child.AddComponent<engine::BoxCollider>();
            if (front && std::string_view(part) == "Front") child.AddComponent<ChiselColliderScript>();
        }
        return chisel;
    };
    engine::Object& withFront = chiselWith(true);
    engine::Object& withoutFront = chiselWith(false);
    engine::Object& stranger = World.CreateObject("Shaving");
    auto& strangerCollider = stranger.AddComponent<engine::BoxCollider>();
    auto& end = World.CreateObject("EndOfTheRoad").AddComponent<EndOfTheRoadScript>();
    auto collider = [](engine::Object& chisel, const char* part) -> engine::Collider& {
        return *chisel.GetTransform().Find(part)->GetObject().GetComponent<engine::Collider>();
    };

    GameStateManager::Current();  // the state manager is found once
    const engine::diagnostics::AllocationScope allocations;
    end.OnTriggerEnter(collider(withFront, "Body"));
    end.OnTriggerEnter(strangerCollider);
    EXPECT_EQ(wins, 0);
    end.OnTriggerEnter(collider(withFront, "Front"));
    EXPECT_EQ(wins, 1);
    end.OnTriggerEnter(collider(withoutFront, "Body"));
    EXPECT_EQ(wins, 2);
    end.Stopped = true;
    end.OnTriggerEnter(collider(withFront, "Front"));
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
