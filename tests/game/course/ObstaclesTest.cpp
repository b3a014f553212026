// The breakable obstacles against every breaker strength, walls falling in groups, saws and targets through
// frames without time, and obstacles on a pooled element coming back whole. Frames step at 30 a second.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/core/CoreComponents.h"
#include "game/core/Effects/FxManager.h"
#include "game/course/LootBoxes/IBox.h"
#include "game/course/Obstacles/GlassScript.h"
#include "game/course/Obstacles/PathObstacle.h"
#include "game/course/Obstacles/Ramp.h"
#include "game/course/Obstacles/SawScript.h"
#include "game/course/Obstacles/Target.h"
#include "game/course/Obstacles/WallScript.h"
#include "game/course/PathElementPool.h"
#include "game/course/PhysicsLayers.h"
#include "game/sdk_bridge/FakeOstrelVeyraBackend.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/course/CourseFixture.h"
#include "tests/support/BoxStandIn.h"

#include <cmath>
#include <functional>

namespace {

using engine::Vector3;
using nlohmann::json;

constexpr float c_Frame = 1.0f / 30.0f;

using testing_support::BoxStandIn;

json Piece(const std::string& name) {
    // A braced list of pairs that each begin with a string becomes a JSON object, and other lists
    // become arrays. So the extra braces around the two types make "components" an array of two
    // objects, not one object with its "type" given twice.
    return {{"name", name}, {"components", {{{"type", "RigidBody"}}, {{"type", "BoxCollider"}}}}};
}

// An intact model and an inactive broken one with two rigid pieces.
json Models(const std::string& intact = "Intact", const std::string& broken = "Broken") {
    return json::array({{{"name", intact}},
                        {{"name", broken}, {"active", false}, {"children", {Piece("P0"), Piece("P1")}}}});
}

// The order of the components is kept. The saw frequency test reaches its script as components[1],
// so the trigger has to stay in front of it.
json Obstacle(const std::string& name, json components, json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

json Trigger() { return {{"type", "BoxCollider"}, {"IsTrigger", true}}; }

// One of each obstacle, as a designer would lay it out.
std::map<std::string, json> Obstacles() {
    // Each key is also the name of the root object. The reuse test relies on that twice: as the
    // file name of the template it writes, and as the child name it looks up afterwards.
    std::map<std::string, json> all;
    all["Iron"] = Obstacle("Iron", {Trigger(), {{"type", "IronObstacle"}}});
    all["Tree"] = Obstacle("Tree", {Trigger(), {{"type", "TreeObstacleScript"}}});
    all["Scale"] = Obstacle("Scale", {Trigger(), {{"type", "ScaleScript"}}});
    all["Ramp"] = Obstacle("Ramp",
                           {Trigger(),
                            {{"type", "Ramp"},
                             {"m_RampToDestroy", {{"ref", "Intact"}}},
                             {"m_Trigger", {{"ref", ""}}},
                             {"m_RampBroken", {{"ref", "Broken"}}}}},
                           Models());
    all["Pinata"] = Obstacle("Pinata",
                             {Trigger(),
                              {{"type", "Pinata"},
                               {"m_PinataToDestroy", {{"ref", "Intact"}}},
                               {"m_Trigger", {{"ref", ""}}},
                               {"m_BrokenPinata", {{"ref", "Broken"}}}}},
                             Models());
    // Amplitude and Frequence are given so that the saw really moves: the speed test needs an x
    // velocity other than zero to compare.
    all["Saw"] = Obstacle("Saw", {Trigger(), {{"type", "SawScript"}, {"Amplitude", 1.5}, {"Frequence", 0.5}}},
                          json::array({{{"name", "Model"}}}));
    all["Wall"] = Obstacle("Wall", {Trigger(), {{"type", "WallScript"}, {"UnbrokenWall", {{"ref", "Bricks"}}}}},
                           json::array({{{"name", "Bricks"}}}));
    // Both looks hold children called Intact and Broken, so the references carry the look's name
    // as a path, such as "Ice/Broken". A bare "Broken" would not tell the two apart.
    auto glassLook = [](const std::string& look) {
        return json{{"name", look},
                    {"components",
                     {{{"type", "GlassVisual"},
                       {"m_IntactObject", {{"ref", look + "/Intact"}}},
                       {"m_BrokenObject", {{"ref", look + "/Broken"}}}}}},
                    {"children", Models()}};
    };
    all["Glass"] = Obstacle("Glass",
                            {{{"type", "BoxCollider"}},
                             {{"type", "GlassScript"}, {"m_Glass", {{"ref", "Glass"}}}, {"m_Ice", {{"ref", "Ice"}}}}},
                            json::array({glassLook("Glass"), glassLook("Ice")}));
    // InheritsSpeed is on so that the broken pieces take the velocity of the moving target, which
    // the speed test compares exactly.
    all["Target"] = Obstacle("Target",
                             {Trigger(),
                              {{"type", "Target"},
                               {"TargetUnbroken", {{"ref", "Intact"}}},
                               {"TargetBroken", {{"ref", "Broken"}}},
                               {"InheritsSpeed", true}}},
                             Models());
    // The box inside is the BoxStandIn the fixture registers as "TestBox", which counts its
    // openings. The lid starts kinematic with its collider off, two states that Snapshot records
    // and that a reuse therefore has to bring back.
    all["Chest"] = Obstacle(
        "Chest",
        {Trigger(),
         {{"type", "ChestScript"},
          {"AssociateBox", {{"ref", "Box"}}},
          {"CoinsTogive", 5},
          {"ObjectsToRemove", {{{"ref", "Padlock"}}}}}},
        json::array({{{"name", "Box"}, {"components", {{{"type", "TestBox"}}}}},
                     {{"name", "Padlock"}},
                     {{"name", "Lid"},
                      {"components",
                       {{{"type", "RigidBody"}, {"IsKinematic", true}}, {{"type", "BoxCollider"}, {"enabled", false}}}}}}));
    return all;
}

// What a new element shows: which objects are active, which colliders on, which bodies kinematic, where.
std::vector<std::string> Snapshot(engine::Object& of) {
    // One line for each object, parents before children and siblings in order. Two snapshots are
    // equal only if names, order and states all agree. Rotation, scale and velocity are not
    // recorded, so equal snapshots say nothing about them.
    std::vector<std::string> state;
    // The type is spelled out as std::function because the lambda calls itself, which a variable
    // declared with auto could not do in its own initializer.
    std::function<void(engine::Object&, const std::string&)> walk = [&](engine::Object& o, const std::string& path) {
        // The object's own flag, not the one that depends on its parents: a piece under a hidden
        // model still reads "on" if its own flag is set, so a flag left wrong below a hidden
        // parent shows up.
        std::string line = path + (o.ActiveSelf() ? " on" : " off");
        if (auto* c = o.GetComponent<engine::Collider>()) line += c->Enabled() ? " collider" : " no-collider";
        if (auto* b = o.GetComponent<engine::RigidBody>()) line += b->IsKinematic ? " kinematic" : " dynamic";
        const Vector3 p = o.GetTransform().LocalPosition();
        char pose[64];
        // Three decimals hide rounding noise: 1.50001 and 1.5 both print as 1.500. snprintf cuts a
        // longer text to the buffer instead of writing past it.
        std::snprintf(pose, sizeof pose, " %.3f %.3f %.3f", p.x, p.y, p.z);
        state.push_back(line + pose);
        for (engine::Transform* child : o.GetTransform().Children())
            walk(child->GetObject(), path + "/" + child->GetObject().Name());
    };
    walk(of, of.Name());
    return state;
}

// Base of the tests here. It supplies a fake backend, a fixed random seed, templates built from
// JSON, and Broken, the names of the broken objects in the order they were announced.
class ObstaclesTest : public course_testing::CourseTest {
protected:
    // The component types are registered before any test parses or instantiates a template that
    // names them. The cohort and its override are cleared so that a pane's look depends on what
    // the test itself sets.
    ObstaclesTest() {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        engine::ComponentRegistry::Register<BoxStandIn>("TestBox");
        Sdk = std::make_shared<FakeOstrelVeyraBackend>();
        Sdk->Cohort.clear();
        OstrelVeyra::SetBackend(Sdk);
        OstrelVeyra::SetCohortOverride({});
        engine::Random::Seed(7);
        // OnBreak belongs to the Breaker class and not to one breaker, so this one handler hears
        // the chisel as well as every breaker a test makes. Names are appended as the events come,
        // which lets the wall test check their order.
        Breaks = Breaker::OnBreak.Connect([this](Breaker&, engine::Component& broken) {
            Broken.push_back(broken.GetObject().Name());
        });
    }
    // The time scale is global, and one test sets it to 0, so it is put back even when an
    // assertion ends that test early. The world is shut down while the backend is still set, so
    // objects that go away can still reach it.
    ~ObstaclesTest() override {
        engine::Time::SetTimeScale(1.0f);
        World.Shutdown();
        OstrelVeyra::SetBackend(nullptr);
    }

    // The layout must have a "name": it becomes part of the template's path. No frame is run here,
    // so the caller sees the obstacle just as instantiation left it.
    engine::Object& Make(const json& obstacle, engine::Transform* parent = nullptr) {
        auto made = engine::Template::Parse(obstacle, "Templates/Test/" + obstacle["name"].get<std::string>() + ".json");
        EXPECT_TRUE(made) << obstacle.dump();
        // Shared ownership keeps the template alive until the fixture goes, for as long as its
        // instances may be in use.
        Templates.push_back(made);
        return *engine::Instantiate(made, parent);
    }

    Breaker& MakeBreaker(int strength) {
        Breaker& breaker = World.CreateObject("Breaker").AddComponent<Breaker>();
        breaker.SetStrength(strength);
        return breaker;
    }

    // A contact, and the breakers' own rule on it: a switched-off collider is touched no more.
    static void Hit(Breaker& breaker, engine::Object& obstacle) {
        // Break is called directly, without a physics contact, so a test decides exactly when a
        // hit happens. An object with no collider passes this first check, and one with no
        // IBreakable is left alone by the second.
        if (auto* collider = obstacle.GetComponent<engine::Collider>(); collider && !collider->Enabled()) return;
        if (IBreakable* thing = obstacle.GetComponent<IBreakable>(); thing && breaker.CanBreak(*thing))
            thing->Break(breaker);
    }

    // The path must exist, since the result of Find is dereferenced unchecked. Slashes lead to
    // deeper children, as in "Glass/Broken".
    static engine::Object& Child(engine::Object& root, std::string_view path) {
        return root.GetTransform().Find(path)->GetObject();
    }

    std::shared_ptr<FakeOstrelVeyraBackend> Sdk;
    std::vector<std::shared_ptr<engine::Template>> Templates;
    std::vector<std::string> Broken;
    // Declared after Broken and so destroyed before it, as members go in reverse order: the
    // connection ends before the vector its handler writes to.
    engine::Connection Breaks;
};

// What each obstacle shows once broken, and whether it tells the score.
struct Kind {
    std::string Name;
    // The exact value the script must report, checked before the hit; the expected outcome is
    // worked out from it.
    int Resistance;
    bool Notifies;
    // Read right after the hit, with no frame in between, so the change it looks for has to happen
    // inside Break.
    std::function<bool(engine::Object&)> LooksBroken;
};

// The object must have a collider of its own; there is no null check.
bool TriggerOff(engine::Object& o) { return !o.GetComponent<engine::Collider>()->Enabled(); }

std::vector<Kind> Kinds() {
    // For iron, tree and scale this is the change that must not come: the test expects it to stay
    // false even when the breaker is strong enough.
    auto blocker = [](engine::Object& o) { return TriggerOff(o); };
    // The chest asks for exactly one opening, so a second hit that opened its box again would turn
    // its check false and fail the test.
    return {
        {"Iron", 10, false, blocker},
        {"Tree", 10, false, blocker},
        {"Scale", 10, false, blocker},
        {"Ramp", 100, false, [](engine::Object& o) { return TriggerOff(o) && o.GetTransform().Find("Broken")->GetObject().ActiveSelf(); }},
        {"Pinata", 1, false, [](engine::Object& o) { return TriggerOff(o) && !o.GetTransform().Find("Intact")->GetObject().ActiveSelf(); }},
        {"Saw", 2, true, [](engine::Object& o) { return o.GetComponent<SawScript>()->IsBroke && !o.ActiveSelf(); }},
        {"Wall", 2, true, [](engine::Object& o) { return o.GetComponent<WallScript>()->IsBroke && TriggerOff(o); }},
        {"Glass", 1, true, [](engine::Object& o) { return TriggerOff(o) && o.GetTransform().Find("Glass/Broken")->GetObject().ActiveSelf(); }},
        {"Target", 0, true, [](engine::Object& o) { return o.GetComponent<Target>()->Broken && TriggerOff(o); }},
        {"Chest", 0, false, [](engine::Object& o) { return o.GetTransform().Find("Box")->GetObject().GetComponent<BoxStandIn>()->Opened == 1; }},
    };
}

// Strength at least the resistance breaks; the ramp gives way to the chisel alone, whatever its strength.
TEST_F(ObstaclesTest, EveryBreakerStrengthAgainstEveryObstacle) {
    const std::map<std::string, json> layouts = Obstacles();
    engine::Object& chiselObject = World.CreateObject("Chisel");
    chiselObject.SetActive(false);  // only its type matters here
    // One chisel serves the whole test, and its strength is set anew before each of its hits.
    ChiselScript& chisel = chiselObject.AddComponent<ChiselScript>();

    for (const Kind& kind : Kinds()) {
        // The strengths fall on both sides of the resistances 0, 1, 2, 10 and 100. For the saw at
        // 2, strength 1 is just too weak, 2 is just enough and 3 is above. With ten kinds and two
        // breakers this makes 120 obstacles.
        for (int strength : {0, 1, 2, 3, 20, 1000}) {
            for (bool byChisel : {false, true}) {
                SCOPED_TRACE(kind.Name + " strength " + std::to_string(strength) + (byChisel ? " chisel" : ""));
                Broken.clear();
                engine::Object& obstacle = Make(layouts.at(kind.Name));
                // A changed resistance ends the test here, so it is not mistaken for a fault in
                // the breaking rule below.
                ASSERT_EQ(obstacle.GetComponent<IBreakable>()->Resistance(), kind.Resistance);
                Breaker* breaker = &MakeBreaker(strength);
                if (byChisel) {
                    chisel.SetStrength(strength);
                    breaker = &chisel;
                }
                const bool forced = byChisel && kind.Name == "Ramp";
                // The ramp's resistance is 100: an ordinary breaker fails at 20 and succeeds at
                // 1000, while the chisel succeeds even at 0. Glass, at 1, resists strength 0 and
                // breaks from 1 on, whichever breaker hits it.
                const bool breaks = kind.Resistance <= strength || forced;
                // Iron, tree and scale share resistance 10. At strength 20 the breaker passes
                // CanBreak and Break is called, yet they must look untouched.
                const bool blocker = kind.Resistance == 10 && kind.Name != "Ramp";
                Hit(*breaker, obstacle);
                EXPECT_EQ(kind.LooksBroken(obstacle), breaks && !blocker);
                EXPECT_EQ(Broken.size(), breaks && kind.Notifies ? 1u : 0u);
                // A second hit changes nothing more: no second notification, no second payment.
                Hit(*breaker, obstacle);
                EXPECT_EQ(Broken.size(), breaks && kind.Notifies ? 1u : 0u);
                EXPECT_EQ(kind.LooksBroken(obstacle), breaks && !blocker);
                // The frame after Destroy lets the obstacle go before the next one is made in the
                // same place.
                World.Destroy(&obstacle);
                Step(1, c_Frame);
            }
        }
    }
}

// Whatever the friends lists say, hitting one wall breaks each wall of the group once, and the wall hit tells
// last, after the walls it pulled down.
TEST_F(ObstaclesTest, AWallGroupFallsOnceEachAndTheWallHitTellsLast) {
    // The walls share one parent and one template, so a friend's name can refer to a sibling that
    // comes later in the list, as A does with B.
    json group = Obstacle("Group", json::array());
    json walls = json::array();
    const std::vector<std::pair<std::string, std::vector<std::string>>> friends = {
        {"A", {"B", "C", "A"}},  // itself too
        {"B", {"A", "C"}},
        {"C", {"B", "Missing"}},
        {"D", {}},  // not in the group
    };
    for (const auto& [name, list] : friends) {
        json refs = json::array();
        // "Missing" becomes a null entry in C's list, so the fall has to get past a friend that is
        // not there.
        for (const std::string& f : list) refs.push_back(f == "Missing" ? json(nullptr) : json{{"ref", f}});
        walls.push_back(Obstacle(name, {Trigger(), {{"type", "WallScript"}, {"Friends", refs}}}));
    }
    group["children"] = walls;
    engine::Object& root = Make(group);
    Breaker& breaker = MakeBreaker(2);

    Hit(breaker, Child(root, "B"));
    // The order is depth first. B passes the hit to A, its first friend; A finds B already falling
    // and goes on to C; C has nobody left to pull down and tells first. Then A tells, and B last.
    // B's own entry for C adds nothing, as C is already down.
    EXPECT_EQ(Broken, (std::vector<std::string>{"C", "A", "B"}));
    for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(Child(root, name).GetComponent<WallScript>()->IsBroke);
    EXPECT_FALSE(Child(root, "D").GetComponent<WallScript>()->IsBroke);

    // A fell with the group, so a hit on it now must add no fourth name.
    Hit(breaker, Child(root, "A"));
    EXPECT_EQ(Broken.size(), 3u);
}

// A frame without time (time scale 0) keeps the last measured velocity: the pieces get it, never a NaN.
TEST_F(ObstaclesTest, SawsAndTargetsKeepTheirLastSpeedThroughAFrameWithoutTime) {
    const std::map<std::string, json> layouts = Obstacles();
    engine::Object& saw = Make(layouts.at("Saw"));
    SawScript& sawScript = *saw.GetComponent<SawScript>();
    // Set on the instance instead of in the layout, so the saw has two named halves to release
    // when it breaks.
    sawScript.BrokenSawRef = engine::Template::Parse(
        {{"name", "BrokenSaw"}, {"children", {Piece("Half0"), Piece("Half1")}}}, "Templates/Test/BrokenSaw.json");
    engine::Object& target = Make(layouts.at("Target"));
    Target& targetScript = *target.GetComponent<Target>();

    Vector3 moving(0.0f);
    for (int i = 0; i < 10; ++i) {
        // 0.2 units a frame at 30 frames a second is 6 units a second, the target speed expected
        // below. The target is moved before the step, so its script sees the new position within
        // that same frame.
        moving.z += 0.2f;
        target.GetTransform().SetPosition(moving);
        Step(1, c_Frame);
    }
    const Vector3 sawSpeed = sawScript.Speed;
    const Vector3 targetSpeed = targetScript.InheritedSpeed;
    // Only a speed other than zero is asked for, as a swinging saw's speed changes from frame to
    // frame.
    EXPECT_GT(std::abs(sawSpeed.x), 0.0f);
    EXPECT_NEAR(targetSpeed.z, 6.0f, 1e-3f);

    // With no time passing and no movement, distance over time would be 0 / 0, which is NaN. The
    // scripts have to skip the measurement, so the speeds are compared for exact equality.
    engine::Time::SetTimeScale(0.0f);
    Step(3, c_Frame);
    EXPECT_EQ(sawScript.Speed, sawSpeed);
    EXPECT_EQ(targetScript.InheritedSpeed, targetSpeed);

    // Pieces are handed the velocity as a change at rest, so they move at it before any step.
    Breaker& breaker = MakeBreaker(2);
    // Both are hit while time still stands still, so the pieces can only get the speed kept from
    // the last frame that had time.
    Hit(breaker, saw);
    Hit(breaker, target);
    // Counted so that the loop cannot pass by finding no halves at all.
    int sawPieces = 0;
    for (engine::RigidBody* body : World.FindObjectsOfType<engine::RigidBody>()) {
        const std::string& name = body->GetObject().Name();
        if (name != "Half0" && name != "Half1") continue;
        ++sawPieces;
        // The halves must be released from the BrokenSaw object they came with and stand at the
        // top level.
        EXPECT_EQ(body->GetObject().Parent(), nullptr);
        EXPECT_EQ(body->Velocity(), sawSpeed) << name;
    }
    EXPECT_EQ(sawPieces, 2);
    for (const auto& body : obstacles::BodiesUnder(*targetScript.TargetBroken)) EXPECT_EQ(body->Velocity(), targetSpeed);

    // And the first frame with time again measures afresh.
    engine::Time::SetTimeScale(1.0f);
    Step(1, c_Frame);
    // This covers every rigid body in the world, the target's pieces as well as the saw's halves,
    // because a NaN handed over earlier would show once a body is stepped.
    for (engine::RigidBody* body : World.FindObjectsOfType<engine::RigidBody>()) {
        const Vector3 v = body->Velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << body->GetObject().Name();
    }
}

}  // namespace

// Any cohort at all shows the ice look, none the glass look; the pane breaks in the look it shows.
TEST_F(ObstaclesTest, PanesWearIceForAnyCohortAndGlassForNone) {
    for (const char* cohort : {"", "Control", "ScrapeAgain"}) {
        SCOPED_TRACE(std::string("cohort '") + cohort + "'");
        // Set before the pane is made: its look is checked with no frame in between, so it is
        // chosen while the pane is instantiated.
        Sdk->Cohort = cohort;
        engine::Object& pane = Make(Obstacles().at("Glass"));
        // Whether there is a cohort is what counts, not which one: "Control" gives ice just as
        // "ScrapeAgain" does.
        const bool ice = *cohort != '\0';
        const std::string shown = ice ? "Ice" : "Glass", hidden = ice ? "Glass" : "Ice";
        EXPECT_EQ(pane.GetComponent<GlassScript>()->m_IsIce, ice);
        EXPECT_TRUE(Child(pane, shown + "/Intact").ActiveSelf());
        EXPECT_FALSE(Child(pane, hidden + "/Intact").ActiveSelf());
        EXPECT_FALSE(Child(pane, shown + "/Broken").ActiveSelf());

        Breaker& breaker = MakeBreaker(1);
        // The breaker stands 3 units before the pane and moves towards +z. Parts flying on
        // therefore have a positive z velocity, and a breaker thrown back has a negative one.
        breaker.GetTransform().SetPosition(Vector3(0.0f, 0.0f, -3.0f));
        engine::RigidBody& body = breaker.GetObject().AddComponent<engine::RigidBody>();
        body.SetVelocity(Vector3(0.0f, 0.0f, 30.0f));
        Hit(breaker, pane);
        EXPECT_FALSE(Child(pane, shown + "/Intact").ActiveSelf());
        EXPECT_TRUE(Child(pane, shown + "/Broken").ActiveSelf());
        EXPECT_FALSE(Child(pane, hidden + "/Broken").ActiveSelf());
        // The parts fly on, away from the breaker; the breaker comes back out of the pane.
        for (const auto& part : obstacles::BodiesUnder(Child(pane, shown + "/Broken")))
            EXPECT_GT(part->Velocity().z, 0.0f);
        EXPECT_LT(body.Velocity().z, 0.0f);
        // The bounce also moves the breaker to another physics layer, which is checked here along
        // with its velocity.
        EXPECT_EQ(breaker.GetObject().Layer(), PhysicsLayers::c_BouncedBreaker);
        World.Destroy(&pane);
        Step(1, c_Frame);
    }
}

// Every obstacle on a pooled element, broken hard and played on, comes back from the pool as built.
TEST_F(ObstaclesTest, ObstaclesOnAReusedElementComeBackWhole) {
    const std::map<std::string, json> layouts = Obstacles();
    // The smallest element the pool can hand out here: the script and two markers, 24 units apart.
    // The obstacles are added as further children.
    json element = {{"name", "Obstacles"},
                    {"components", {{{"type", "PathElementScript"}}}},
                    {"children", json::array({{{"name", "MarkerStart"}},
                                              {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}}})}};
    // Placed as templates of their own, each with its own references.
    for (const auto& [name, layout] : layouts) {
        // The stream is a temporary, so the file is closed at the end of this statement and is
        // complete before anything loads it. Ramp, Pinata and Target all have a child named
        // Intact, which separate templates keep apart.
        std::ofstream(Content.Path() / ("Templates/Test/" + name + ".json")) << layout.dump();
        element["children"].push_back({{"template", "Templates/Test/" + name}});
    }
    engine::Resources::Close();
    engine::Resources::Open(Content.Path());
    auto templ = engine::Template::Parse(element, "Templates/Test/Obstacles.json");
    ASSERT_TRUE(templ);
    engine::Object& course = World.CreateObject("Course");
    PathElementPool& pool = PathElementPool::Of(World);
    // No section template is passed, as this element has no logs to fill in.
    PathElementScript* used = pool.Take(templ, nullptr, course.GetTransform());
    ASSERT_NE(used, nullptr);
    engine::Object& root = used->GetObject();
    SawScript& saw = *Child(root, "Saw").GetComponent<SawScript>();
    saw.BrokenSawRef = engine::Template::Parse(
        {{"name", "BrokenSaw"}, {"children", {Piece("Half0")}}}, "Templates/Test/BrokenSaw.json");
    saw.ReserveForReuse();  // as the pool would have, had the template named its pieces

    // Taken before any frame, because the saw leaves its built position as soon as frames run.
    const std::vector<std::string> built = Snapshot(root);

    Step(2, c_Frame);
    // 1000 is above every resistance, the ramp's 100 included, so no chisel is needed.
    Breaker& breaker = MakeBreaker(1000);
    for (const auto& [name, layout] : layouts) Hit(breaker, Child(root, name));
    Step(15, c_Frame);  // pieces fly, fall and leave
    // Without this check the test could pass with nothing having changed, and the comparison after
    // the reuse would prove nothing.
    ASSERT_NE(Snapshot(root), built);

    pool.Give(*used);
    Step(1, c_Frame);
    PathElementScript* reused = pool.Take(templ, nullptr, course.GetTransform());
    // If the pool handed out another element, the comparison below would look at a new one and not
    // at a restored one. It also means that root still refers to the element in use.
    ASSERT_EQ(reused, used);
    // The saw swings from its first frame on; the rest is as built.
    EXPECT_EQ(Snapshot(root), built);
    EXPECT_FALSE(Child(root, "Saw").GetComponent<SawScript>()->IsBroke);
    EXPECT_FALSE(Child(root, "Wall").GetComponent<WallScript>()->IsBroke);
    EXPECT_FALSE(Child(root, "Target").GetComponent<Target>()->Broken);
    // Compared by address: the broken model has to be back under this very target, wherever
    // breaking had put it.
    EXPECT_EQ(Child(root, "Target/Broken").Parent(), &Child(root, "Target"));

    // And it breaks again, as new.
    Broken.clear();
    for (const auto& [name, layout] : layouts) Hit(breaker, Child(root, name));
    EXPECT_EQ(Broken.size(), 4u);  // saw, wall, glass, target
}

// A saw designed with no frequency, or a negative one, swings at the lowest frequency rather than standing
// still or running backwards.
TEST_F(ObstaclesTest, ASawFrequencyNotAboveZeroIsRaised) {
    // NaN is only a marker here for a layout with no frequency at all; the other two are values a
    // designer could enter.
    for (float frequence : {0.0f, -2.0f, std::nanf("")}) {
        json saw = Obstacles().at("Saw");
        saw["components"][1]["Frequence"] = frequence;
        // The key written on the line above is removed again, so the script keeps its own default
        // of 1. For 0 and -2 the key stays and the value must be raised to c_MinFrequence.
        if (std::isnan(frequence)) saw["components"][1].erase("Frequence");
        engine::Object& made = Make(saw);
        const float expected = std::isnan(frequence) ? 1.0f : SawScript::c_MinFrequence;
        EXPECT_EQ(made.GetComponent<SawScript>()->Frequence, expected) << frequence;
    }
}

// The shipped elements, each with its obstacle: a strong breaker breaks what can break (bricks burst from the
// pool, pieces show), the blockers stand, and the element taken again from the pool is as built.
TEST_F(ObstaclesTest, ShippedObstacleElementsBreakAndComeBackWhole) {
    engine::RegisterPhysicsComponents();
    RegisterGameCoreComponents();
    // Leaves the fixture's temporary content for the shipped one; the templates below are loaded
    // from there.
    engine::Resources::Close();
    ASSERT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));
    engine::Object& effects = World.CreateObject("Effects");
    auto& pools = effects.AddComponent<OstrelPackages::Tool::PoolManager>();
    FxManager& fx = effects.AddComponent<FxManager>();
    fx.m_BrickRef = engine::Resources::Load<engine::Template>("Templates/Effects/Brick");
    fx.m_BrokenWallRef = engine::Resources::Load<engine::Template>("Templates/Effects/BrokenWall");
    fx.m_CoinGenerator = engine::Resources::Load<engine::Template>("Templates/Effects/CoinGenerator");
    ASSERT_TRUE(fx.m_BrickRef && fx.m_BrokenWallRef);
    // Called once the template references are set, and before the first look at the brick pool.
    fx.Init();
    // Asks the pool anew at every call, so the same lambda serves for the count just after a hit
    // and for the count once the bricks are back.
    auto bricks = [&] { return pools.GetPool(FxManager::c_BrickPool)->BusyCount(); };

    // Kind is used twice: as the template's name under Templates/Course and as the name of the
    // obstacle inside that element.
    struct Case {
        std::string Kind;
        bool Notifies;
        std::function<bool(engine::Object&)> LooksBroken;  // null: a blocker, it never changes
    };
    auto active = [](engine::Object& o, std::string_view path) { return Child(o, path).ActiveSelf(); };
    // The wall comes first, so its count of 24 bricks starts with none out from another case.
    const std::vector<Case> cases = {
        {"Wall", true,
         [&](engine::Object& o) {
             // Its score text shows above the bricks, not at its foot.
             const TextPlaceHolder* text = o.GetComponent<WallScript>()->GetTextPlaceHolder();
             return !active(o, "Face") && bricks() == 24u && text &&
                    text->GetTransform().Position().y > o.GetTransform().Position().y + 1.0f;
         }},
        {"Saw", true, [](engine::Object& o) { return o.GetComponent<SawScript>()->IsBroke && !o.ActiveSelf(); }},
        {"Rampe", false, [&](engine::Object& o) { return active(o, "Broken") && !active(o, "Intact"); }},
        {"Pinata", false, [&](engine::Object& o) { return active(o, "Broken") && !active(o, "Intact"); }},
        {"Target", true, [](engine::Object& o) { return o.GetComponent<Target>()->Broken && TriggerOff(o); }},
        {"Glass", true, [&](engine::Object& o) {
             // The look is read from the pane, so the check holds whichever one it wears.
             const std::string look = o.GetComponent<GlassScript>()->m_IsIce ? "Ice" : "Glass";
             return TriggerOff(o) && active(o, look + "/Broken") && !active(o, look + "/Intact");
         }},
        // The chest pays its own coins and those of the box inside, once.
        {"Chest", false, [&](engine::Object& o) {
             // Three effects of one hit: the padlock is gone, the lid is no longer kinematic and
             // so can fall, and the box inside has been used up.
             return !active(o, "Padlock") && !Child(o, "Lid").GetComponent<engine::RigidBody>()->IsKinematic &&
                    !Child(o, "Box").GetComponent<IBox>()->Openable();
         }},
        {"Iron", false, nullptr},
        {"Tree", false, nullptr},
    };
    engine::Object& course = World.CreateObject("Course");
    PathElementPool& pool = PathElementPool::Of(World);
    Breaker& breaker = MakeBreaker(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        auto element = engine::Resources::Load<engine::Template>("Templates/Course/" + c.Kind);
        ASSERT_NE(element, nullptr);
        PathElementScript* used = pool.Take(element, nullptr, course.GetTransform());
        ASSERT_NE(used, nullptr);
        engine::Object& root = used->GetObject();
        engine::Object& obstacle = Child(root, c.Kind);
        const std::vector<std::string> built = Snapshot(root);

        Step(2, c_Frame);
        Broken.clear();
        Hit(breaker, obstacle);
        // Unlike in the strength test, a frame runs between the hit and the check.
        Step(1, c_Frame);
        EXPECT_EQ(Broken.size(), c.Notifies ? 1u : 0u);
        if (c.LooksBroken) {
            EXPECT_TRUE(c.LooksBroken(obstacle));
        } else {
            // A blocker is compared as a whole element, so a shifted, hidden or switched-off part
            // of it would be noticed.
            EXPECT_EQ(Snapshot(root), built);
        }

        // 200 frames are about 6.7 seconds. The brick count must be back at zero for each kind,
        // which also covers bricks left over from the second hit on the wall in the case before.
        Step(200, c_Frame);  // bricks go back to their pool, pieces fly off
        EXPECT_EQ(bricks(), 0u);
        pool.Give(*used);
        Step(1, c_Frame);
        // Being the same element, it keeps root and obstacle valid for the checks and the second
        // hit below.
        ASSERT_EQ(pool.Take(element, nullptr, course.GetTransform()), used);
        if (c.Kind != "Saw") {  // the saw swings from its first frame on
            EXPECT_EQ(Snapshot(root), built);
        }
        Broken.clear();
        // The second hit shows that the reset reached the script's own state too: an obstacle that
        // looked whole but still counted as broken would not notify again.
        Hit(breaker, obstacle);
        EXPECT_EQ(Broken.size(), c.Notifies ? 1u : 0u);
        pool.Give(*used);
    }
}
