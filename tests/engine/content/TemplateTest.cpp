/*
 * Follows templates from JSON to objects, from live objects to copies, and back to JSON. The
 * Chisel sample serves the building, copying and dumping tests, because its Spin refers to an
 * object, a component and an interface, also from a list and a nested record. The tests compare
 * pointers to see that references lead into the new hierarchy and not back to the source. The last
 * two tests check refusals, whose messages give file, object path and field. Component types must
 * be registered and the index opened before a template is loaded.
 */
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectDump.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;
using namespace content_test;

namespace {

// A chisel: a root with a Spin that points at things inside, a body with a Sphere, and a blade below it.
constexpr std::string_view c_Chisel = R"({
    "name": "Chisel",
    "tag": "Player",
    "layer": 8,
    "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{
        "type": "Spin",
        "Speed": 4.5,
        "Target": {"ref": "Body/Blade"},
        "Body": {"ref": "Body"},
        "Sharp": {"ref": "Body", "component": "Sphere"},
        "Chain": [{"ref": ""}, {"ref": "Body"}, null],
        "Pin": {"Count": 3, "Target": {"ref": "Body/Blade"}},
        "Ease": "Curves/Ease",
        "Spawn": "Templates/Chip"
    }],
    "children": [{
        "name": "Body",
        "components": [{"type": "Sphere", "Radius": 0.25}],
        "children": [{"name": "Blade", "active": false, "transform": {"position": [0, 0, 1]},
                      "components": [{"type": "Marker", "enabled": false}]}]
    }]
})";

class TemplateTest : public ContentTest {
protected:
    // Chip and Ease are written because the Chisel names them; a missing template or curve would
    // refuse the whole file.
    void SetUp() override {
        RegisterTestComponents();
        Write("Templates/Chisel.json", c_Chisel);
        Write("Templates/Chip.json", R"({"components": [{"type": "Marker"}]})");
        Write("Curves/Ease.json", R"({"Keys": [{"Time": 0, "Value": 0}, {"Time": 1, "Value": 1}]})");
        Open();
    }

    std::shared_ptr<Template> Chisel() { return Resources::Load<Template>("Templates/Chisel"); }
};

// Compares with a tolerance of 0.0001 per component, because angles and world positions come out
// of float arithmetic and needn't match to the last bit.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << actual.x << ", " << actual.y << ", " << actual.z;
}

}  // namespace

TEST_F(TemplateTest, InstantiatesWithItsReferencesSetBeforeAwake) {
    Object& holder = World.CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    Object* chisel = Instantiate(Chisel(), &holder.GetTransform());
    ASSERT_NE(chisel, nullptr);

    EXPECT_EQ(chisel->Name(), "Chisel");
    EXPECT_EQ(chisel->Tag(), "Player");
    EXPECT_EQ(chisel->Layer(), 8);
    EXPECT_EQ(chisel->Parent(), &holder);
    ExpectNear(chisel->GetTransform().LocalPosition(), {1, 2, 3});
    // The holder stands at (10, 0, 0) without rotation or scale, so the local (1, 2, 3) becomes
    // (11, 2, 3) in the world.
    ExpectNear(chisel->GetTransform().Position(), {11, 2, 3});
    ExpectNear(chisel->GetTransform().LocalEulerAngles(), {0, 90, 0});
    ExpectNear(chisel->GetTransform().LocalScale(), {2, 2, 2});

    Transform* body = chisel->GetTransform().Find("Body");
    // Find reaches the blade although it is inactive.
    Transform* blade = chisel->GetTransform().Find("Body/Blade");
    ASSERT_TRUE(body && blade);
    EXPECT_FALSE(blade->GetObject().ActiveSelf());
    ASSERT_NE(blade->GetObject().GetComponent<Marker>(), nullptr);
    EXPECT_FALSE(blade->GetObject().GetComponent<Marker>()->Enabled());

    auto* spin = chisel->GetComponent<Spin>();
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->Speed, 4.5f);
    EXPECT_EQ(spin->Label, "spin");  // not in the file: the default
    EXPECT_EQ(spin->Awakes, 1);
    EXPECT_TRUE(spin->AwakeSawTarget);
    EXPECT_EQ(spin->Target.Get(), &blade->GetObject());
    EXPECT_EQ(spin->Body.Get(), body->GetObject().GetComponent<Sphere>());
    // Sharp holds an ISharp, so the file names the component type that provides it. Body needs no
    // such name, as its field is already typed to Sphere.
    EXPECT_EQ(spin->Sharp.Get(), static_cast<ISharp*>(body->GetObject().GetComponent<Sphere>()));
    ASSERT_EQ(spin->Chain.size(), 3u);
    // An empty ref is the object at the root of the template, a path leads below it, and null
    // gives an empty handle that still takes its place in the list, hence the size of 3.
    EXPECT_EQ(spin->Chain[0].Get(), chisel);
    EXPECT_EQ(spin->Chain[1].Get(), &body->GetObject());
    EXPECT_TRUE(spin->Chain[2].IsNone());
    EXPECT_EQ(spin->Pin.Count, 3);
    EXPECT_EQ(spin->Pin.Target.Get(), &blade->GetObject());
    ASSERT_NE(spin->Ease, nullptr);
    // The curve has the keys (0, 0) and (1, 1), so halfway gives 0.5.
    EXPECT_FLOAT_EQ(spin->Ease->Evaluate(0.5f), 0.5f);
    EXPECT_EQ(spin->Spawn, Resources::Load<Template>("Templates/Chip"));
    EXPECT_FLOAT_EQ(body->GetObject().GetComponent<Sphere>()->Radius, 0.25f);

    // Start waits for the next frame; two instances share the resources but nothing else.
    EXPECT_EQ(spin->Starts, 0);
    Step();
    EXPECT_EQ(spin->Starts, 1);
    // The position passed here replaces the (1, 2, 3) of the template. In glm's order w comes
    // first, so 1, 0, 0, 0 is no rotation.
    Object* second = Instantiate(Chisel(), Vector3(0, 5, 0), Quaternion(1, 0, 0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Parent(), nullptr);
    ExpectNear(second->GetTransform().Position(), {0, 5, 0});
    auto* secondSpin = second->GetComponent<Spin>();
    EXPECT_EQ(secondSpin->Target.Get(), &second->GetTransform().Find("Body/Blade")->GetObject());
    EXPECT_EQ(secondSpin->Ease, spin->Ease);
}

TEST_F(TemplateTest, CopyOfALiveObjectKeepsStateAndPointsInsideReferencesAtTheCopy) {
    Object& outsider = World.CreateObject("Outsider");
    Object* original = Instantiate(Chisel());
    ASSERT_NE(original, nullptr);
    auto* spin = original->GetComponent<Spin>();
    spin->Speed = 9.0f;
    spin->Label = "changed at run time";
    spin->Runtime = 42.0f;
    spin->Chain[2] = &outsider;  // outside the copied hierarchy: kept
    spin->SetEnabled(false);
    // Added after the object was built and then made the target of Pin. The template knows nothing
    // of it, so it can reach the copy only if the live hierarchy is what gets copied.
    Object& extra = World.CreateObject("Extra", &original->GetTransform());
    extra.AddComponent<Sphere>().Radius = 7.0f;
    spin->Pin.Target = &extra;

    Object* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->Name(), "Chisel");
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->Parent(), nullptr);
    ExpectNear(copy->GetTransform().Position(), original->GetTransform().Position());
    ExpectNear(copy->GetTransform().LocalScale(), {2, 2, 2});

    auto* copied = copy->GetComponent<Spin>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->Speed, 9.0f);
    EXPECT_EQ(copied->Label, "changed at run time");
    // Runtime was set to 42 on the original, but the copy has 0: not every member is carried over,
    // unlike Speed and Label.
    EXPECT_FLOAT_EQ(copied->Runtime, 0.0f);
    EXPECT_FALSE(copied->Enabled());
    EXPECT_EQ(copied->Awakes, 1);  // Awake runs for a disabled component on an active object

    Object& copyBody = copy->GetTransform().Find("Body")->GetObject();
    Object& copyBlade = copy->GetTransform().Find("Body/Blade")->GetObject();
    Object& copyExtra = copy->GetTransform().Find("Extra")->GetObject();
    EXPECT_FALSE(copyBlade.ActiveSelf());
    EXPECT_FALSE(copyBlade.GetComponent<Marker>()->Enabled());
    EXPECT_FLOAT_EQ(copyExtra.GetComponent<Sphere>()->Radius, 7.0f);

    // A reference into the hierarchy moves to the object at the same place in the copy: blade to
    // blade, body to body. Chain[0] pointed at the original itself and so becomes the copy, while
    // the outsider in Chain[2] has no counterpart and stays.
    EXPECT_EQ(copied->Target.Get(), &copyBlade);
    EXPECT_EQ(copied->Body.Get(), copyBody.GetComponent<Sphere>());
    EXPECT_EQ(copied->Sharp.Get(), static_cast<ISharp*>(copyBody.GetComponent<Sphere>()));
    EXPECT_EQ(copied->Chain[0].Get(), copy);
    EXPECT_EQ(copied->Chain[1].Get(), &copyBody);
    EXPECT_EQ(copied->Chain[2].Get(), &outsider);
    EXPECT_EQ(copied->Pin.Target.Get(), &copyExtra);
    EXPECT_EQ(copied->Ease, spin->Ease);
    // The original is untouched.
    EXPECT_EQ(spin->Target.Get(), &original->GetTransform().Find("Body/Blade")->GetObject());
}

TEST_F(TemplateTest, CopyUnderAParentInsideItselfIsMadeOnce) {
    Object* original = Instantiate(Chisel());
    Transform* body = original->GetTransform().Find("Body");
    // The new parent is part of what is being copied. If the walk over Body's children took in the
    // copy being made, it would find itself there and the copy would contain another copy. The two
    // counts below rule that out.
    Object* copy = Instantiate(*original, body);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &body->GetObject());
    // The local position is kept under the new parent, so in the world the copy stands away from
    // the original.
    ExpectNear(copy->GetTransform().LocalPosition(), {1, 2, 3});
    EXPECT_EQ(copy->GetTransform().Find("Body")->ChildCount(), 1u);  // just the blade
    EXPECT_EQ(body->ChildCount(), 2u);                               // the blade and the copy
}

TEST_F(TemplateTest, DumpReadsBackAsTheSameTemplate) {
    Object* original = Instantiate(Chisel());
    // Differs from the 4.5 in the file, so finding 6 after the round trip shows that the dump took
    // the live value.
    original->GetComponent<Spin>()->Speed = 6.0f;
    const nlohmann::ordered_json dump = DumpObject(*original);
    EXPECT_EQ(dump["components"][0]["Target"], nlohmann::ordered_json::parse(R"({"ref": "Body/Blade"})"));
    EXPECT_EQ(dump["components"][0]["Ease"], "Curves/Ease");

    std::vector<std::string> errors;
    // The dump is an ordered_json and Parse gets a plain json, so it goes through text, which also
    // proves that the written form can be read.
    std::shared_ptr<Template> again = Template::Parse(nlohmann::json::parse(dump.dump()), "dump", &errors);
    ASSERT_NE(again, nullptr) << (errors.empty() ? "" : errors.front());
    Object* copy = Instantiate(again);
    auto* spin = copy->GetComponent<Spin>();
    EXPECT_FLOAT_EQ(spin->Speed, 6.0f);
    EXPECT_EQ(spin->Sharp.Get(), static_cast<ISharp*>(copy->GetTransform().Find("Body")->GetObject().GetComponent<Sphere>()));
    // Closes the circle: a dump of the rebuilt object equals the first dump, which also covers the
    // dumped fields that aren't compared by hand above.
    EXPECT_EQ(DumpObject(*copy), dump);
}

TEST_F(TemplateTest, NestedTemplatesAreCopiedInPlaceWithTheirOwnReferences) {
    // The first child keeps the name "Chisel" from its template and overrides the position. The
    // second is renamed to "Spare" and gets a further Spin on top of the one it brings along.
    Write("Templates/Bench.json", R"({
        "name": "Bench",
        "children": [
            {"template": "Templates/Chisel", "transform": {"position": [0, 0, 5]}},
            {"template": "Templates/Chisel", "name": "Spare",
             "components": [{"type": "Spin", "Target": {"ref": "Chisel/Body"}}]}
        ]
    })");
    // SetUp opened the index before Bench.json was written, so it has to be built again.
    Open();
    Object* bench = Instantiate(Resources::Load<Template>("Templates/Bench"));
    ASSERT_NE(bench, nullptr);
    Transform* first = bench->GetTransform().Find("Chisel");
    Transform* spare = bench->GetTransform().Find("Spare");
    ASSERT_TRUE(first && spare);
    ExpectNear(first->LocalPosition(), {0, 0, 5});
    EXPECT_EQ(first->GetObject().GetComponent<Spin>()->Target.Get(), &first->Find("Body/Blade")->GetObject());
    // Both nested Chisels say "Body/Blade". That path is taken from the nested root, so they end
    // at their own blades.
    EXPECT_EQ(spare->GetObject().GetComponent<Spin>()->Target.Get(), &spare->Find("Body/Blade")->GetObject());
    const auto spins = spare->GetObject().GetComponents<Spin>();
    ASSERT_EQ(spins.size(), 2u);
    // spins[0] comes from the Chisel template and spins[1] is the one added in Bench.json. The
    // added one belongs to the outer file, so its path starts at the bench: "Chisel/Body" is the
    // body of the first child, not of Spare.
    EXPECT_EQ(spins[1]->Target.Get(), &first->Find("Body")->GetObject());
}

TEST_F(TemplateTest, RefusedTemplateListsEveryErrorWithFileAndFieldPath) {
    struct Case {
        const char* Json;
        const char* Expected;
    };
    // In the paths, slashes join objects and the component type, dots lead to fields, and [1] is
    // the second element of a list. The text is searched for within the log, so an entry may stop
    // early, as the one for position does. The case with Spawn set to "Templates/Bad" names the
    // very file being loaded: such a circle ends in a refusal and not in endless loading.
    const Case cases[] = {
        {R"({"name": "Root", "components": [{"type": "Sphear"}]})",
         "Templates/Bad.json: Root/Sphear: unknown component type 'Sphear'"},
        {R"({"name": "Root", "children": [{"name": "Blade", "components": [{"type": "Sphere", "Radus": 1}]}]})",
         "Templates/Bad.json: Root/Blade/Sphere.Radus: unknown field"},
        {R"({"name": "Root", "children": [{"name": "Blade", "components": [{"type": "Sphere", "Radius": "big"}]}]})",
         "Templates/Bad.json: Root/Blade/Sphere.Radius: expected number"},
        {R"({"name": "Root", "components": [{"type": "Spin", "Ease": "Curves/Missing"}]})",
         "Templates/Bad.json: Root/Spin.Ease: missing curve 'Curves/Missing'"},
        {R"({"name": "Root", "components": [{"type": "Spin", "Spawn": "Templates/Nowhere"}]})",
         "Templates/Bad.json: Root/Spin.Spawn: missing template 'Templates/Nowhere'"},
        {R"({"name": "Root", "components": [{"type": "Spin", "Target": {"ref": "Nobody"}}]})",
         "Templates/Bad.json: Root/Spin.Target: no object 'Nobody' in this template"},
        {R"({"name": "Root", "components": [{"type": "Spin", "Body": {"ref": ""}}]})",
         "Templates/Bad.json: Root/Spin.Body: no content_test::Sphere on ''"},
        {R"({"name": "Root", "components": [{"type": "Spin", "Pin": {"Target": {"ref": "X"}, "Extra": 1}}]})",
         "Templates/Bad.json: Root/Spin.Pin.Extra: unknown field"},
        {R"({"name": "Root", "components": [{"type": "Spin", "Chain": [{"ref": ""}, 5]}]})",
         "Templates/Bad.json: Root/Spin.Chain[1]: expected a reference"},
        {R"({"name": "Root", "layer": 40})", "Templates/Bad.json: Root.layer: layer 40 is outside 0..31"},
        {R"({"name": "Root", "transform": {"position": [1, 2]}})", "Templates/Bad.json: Root.transform.position: expected"},
        {R"({"name": "Root", "colour": "red"})", "Templates/Bad.json: Root.colour: unknown key of an object"},
        {R"({"name": "Root", "components": [{"type": "Marker", "Speed": 2}]})",
         "Templates/Bad.json: Root/Marker.Speed: unknown field"},
        {R"({"name": "Root", "components": [{"type": "Spin", "Spawn": "Templates/Bad"}]})",
         "Templates/Bad.json: Root/Spin.Spawn: template 'Templates/Bad' could not be loaded"},
        {R"({"name": "Root", )", "Templates/Bad.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        Write("Templates/Bad.json", c.Json);
        // The same name gets a new text in each round. Opening again lets the load see it,
        // although the previous round had already failed under that name.
        Open();
        LogCapture log;
        std::shared_ptr<Template> bad = Resources::Load<Template>("Templates/Bad");
        EXPECT_EQ(bad, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.Expected));
        // Instantiating a null template gives null, so a refused load can be passed straight on.
        EXPECT_EQ(Instantiate(bad), nullptr);
    }
}

TEST_F(TemplateTest, EveryErrorOfAFileIsReported) {
    std::vector<std::string> errors;
    const auto json = nlohmann::json::parse(R"({"name": "Root", "layer": -1, "components": [
        {"type": "Sphere", "Radius": true}, {"type": "Nope"}, {"type": "Spin", "Target": {"ref": "Gone"}}]})");
    // Parse gets the JSON directly and no file is written; the name serves as the prefix of the
    // messages.
    EXPECT_EQ(Template::Parse(json, "Templates/Three.json", &errors), nullptr);
    // One error for each of the four faults: the layer, the radius, the unknown type and the
    // reference. Checking goes on after a fault, and the unknown type doesn't keep the Spin after
    // it from being checked.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Templates/Three.json: Root.layer: layer -1 is outside 0..31");
    EXPECT_EQ(errors[1], "Templates/Three.json: Root/Sphere.Radius: expected number");
    EXPECT_EQ(errors[2], "Templates/Three.json: Root/Nope: unknown component type 'Nope'");
    EXPECT_EQ(errors[3], "Templates/Three.json: Root/Spin.Target: no object 'Gone' in this template");
    // Parsing leaves the world empty; objects come into being with Instantiate.
    EXPECT_EQ(World.ObjectCount(), 0u);
}
