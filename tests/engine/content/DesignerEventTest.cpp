/*
 * Checks events whose calls are written as data in a template: a call names an object by path, a
 * component type, a registered operation and perhaps an argument. A Switch carries the events and
 * a Bell records what reaches it, so the first test loads a template, instantiates it, invokes the
 * event and reads the Bell's fields. The second puts malformed calls through the same load and
 * looks for the exact message in the log. Components and operations have to be registered before
 * the load, because a template that uses an unknown name is refused.
 */
#include "engine/content/DesignerEvent.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectDump.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/engine/content/TestComponents.h"

using namespace engine;
using namespace content_test;

namespace {

// Counts what the events did to it.
class Bell final : public Component {
public:
    int Rings = 0;
    float Volume = 0.0f;
    std::string Said;
    bool Lit = false;
    int Count = 0;
    void Ring() { ++Rings; }
    void SetVolume(float volume) { Volume = volume; }
    // Appends instead of assigning, so an unwanted second call would show as "dingding".
    void Say(const std::string& text) { Said += text; }
    void Light(bool on) { Lit = on; }
    void Add(int n) { Count += n; }
};

// The names given to Visit are the keys used in the JSON. The test data leaves OnReleased out,
// which shows that an event absent from the file stays empty.
class Switch final : public Component {
public:
    DesignerEvent OnPressed;
    DesignerEvent OnReleased;
    template <class V>
    void Visit(V& v) {
        v.Field("OnPressed", OnPressed);
        v.Field("OnReleased", OnReleased);
    }
};

class DesignerEventTest : public ContentTest {
protected:
    // The five operations cover no argument, a float, a text, a boolean and an integer.
    // RegisterMethod is given no component name, because the member pointer already carries the
    // class.
    void SetUp() override {
        RegisterTestComponents();
        ComponentRegistry::Register<Bell>("Bell");
        ComponentRegistry::Register<Switch>("Switch");
        ComponentRegistry::RegisterMethod<&Bell::Ring>("Ring");
        ComponentRegistry::RegisterMethod<&Bell::SetVolume>("SetVolume");
        ComponentRegistry::RegisterMethod<&Bell::Say>("Say");
        ComponentRegistry::RegisterMethod<&Bell::Light>("Light");
        ComponentRegistry::RegisterMethod<&Bell::Add>("Add");
    }

    // Writes before it opens, since the index is built from the files present at that moment. The
    // refusal test calls this once per case under the same name and relies on the reopening to get
    // the new text.
    std::shared_ptr<Template> Load(std::string_view json) {
        Write("Templates/Switch.json", json);
        Open();
        return Resources::Load<Template>("Templates/Switch");
    }
};

// Ring stands first and last, so two rings show that a repeated call is kept and run both times.
// The refs are paths seen from the root, where "Bell" is the child.
constexpr std::string_view c_Switch = R"({
    "name": "Switch",
    "components": [{"type": "Switch",
        "OnPressed": [
            {"ref": "Bell", "component": "Bell", "call": "Ring"},
            {"ref": "Bell", "component": "Bell", "call": "SetVolume", "argument": 0.5},
            {"ref": "Bell", "component": "Bell", "call": "Say", "argument": "ding"},
            {"ref": "Bell", "component": "Bell", "call": "Light", "argument": true},
            {"ref": "Bell", "component": "Bell", "call": "Add", "argument": 3},
            {"ref": "Bell", "component": "Bell", "call": "Ring"}
        ]}],
    "children": [{"name": "Bell", "components": [{"type": "Bell"}]}]
})";

}  // namespace

TEST_F(DesignerEventTest, CallsTheNamedOperationsOfTheNewObjectsInOrder) {
    std::shared_ptr<Template> source = Load(c_Switch);
    ASSERT_NE(source, nullptr);
    Object* made = Instantiate(source);
    ASSERT_NE(made, nullptr);
    auto* sw = made->GetComponent<Switch>();
    auto* bell = made->GetComponentInChildren<Bell>();
    ASSERT_TRUE(sw && bell);
    EXPECT_TRUE(sw->OnReleased.Empty());

    sw->OnPressed.Invoke();
    EXPECT_EQ(bell->Rings, 2);
    EXPECT_FLOAT_EQ(bell->Volume, 0.5f);
    EXPECT_EQ(bell->Said, "ding");
    EXPECT_TRUE(bell->Lit);
    EXPECT_EQ(bell->Count, 3);

    // A copy of the live object calls its own bell; a dump reads back as the same event.
    Object* copy = Instantiate(*made);
    // The copy's bell starts from zero, so 2 means that two calls reached it. If the copied event
    // still pointed at the original, the copy would show 0 and the original 4.
    copy->GetComponent<Switch>()->OnPressed.Invoke();
    EXPECT_EQ(copy->GetComponentInChildren<Bell>()->Rings, 2);
    EXPECT_EQ(bell->Rings, 2);
    std::vector<std::string> errors;
    EXPECT_NE(Template::Parse(nlohmann::json::parse(DumpObject(*made).dump()), "dump", &errors), nullptr)
        << (errors.empty() ? "" : errors.front());

    // Raising looks nothing up and allocates nothing; a destroyed target is skipped.
    {
        // The event has been invoked before, so this measures a repeat. Said grows from "ding" to
        // "dingding", eight characters, which the common standard libraries hold inside the string
        // object, so the bell itself adds no allocation.
        diagnostics::AllocationScope scope;
        sw->OnPressed.Invoke();
        EXPECT_EQ(scope.Count(), 0u);
    }
    // The frame run by Step comes between the request to destroy and the invoke. From here on bell
    // must not be read; the check is that the invoke gets through without its target.
    World.Destroy(&bell->GetObject());
    Step();
    sw->OnPressed.Invoke();
}

TEST_F(DesignerEventTest, AnUnknownOperationRefusesTheTemplateNamingFileAndField) {
    struct Case {
        const char* Call;
        const char* Expected;
    };
    // A case is the single element of OnPressed, hence the [0] in the paths. A path reads object,
    // slash, component type, dot, field, index and then the key at fault. An empty ref means the
    // root itself, which has a Switch but no Bell, so it gives "no Bell on ''".
    const Case cases[] = {
        {R"({"ref": "Bell", "component": "Bell", "call": "Rng"})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0].call: unknown operation 'Rng' of Bell"},
        {R"({"ref": "Bell", "component": "Bel", "call": "Ring"})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0].component: unknown component type 'Bel'"},
        {R"({"ref": "Bell", "call": "Ring"})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0].component: a call names the component type"},
        {R"({"ref": "Nobody", "component": "Bell", "call": "Ring"})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0]: no object 'Nobody' in this template"},
        {R"({"ref": "", "component": "Bell", "call": "Ring"})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0]: no Bell on ''"},
        {R"({"ref": "Bell", "component": "Bell", "call": "Ring", "argument": 1})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0].argument: Bell.Ring takes no argument"},
        {R"({"ref": "Bell", "component": "Bell", "call": "SetVolume"})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0].argument: Bell.SetVolume needs an argument"},
        {R"({"ref": "Bell", "component": "Bell", "call": "SetVolume", "argument": "loud"})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0].argument: expected number"},
        {R"({"ref": "Bell", "component": "Bell", "call": "Ring", "when": 2})",
         "Templates/Switch.json: Switch/Switch.OnPressed[0].when: unknown key of a call"},
        {R"("Ring")", "Templates/Switch.json: Switch/Switch.OnPressed[0]: expected a call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Call);
        // A fresh capture per case, so a message from an earlier round can't satisfy this one.
        LogCapture log;
        const std::string json = std::string(R"({"name": "Switch", "components": [{"type": "Switch", "OnPressed": [)") +
                                 c.Call + R"(]}], "children": [{"name": "Bell", "components": [{"type": "Bell"}]}]})";
        EXPECT_EQ(Load(json), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.Expected));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Switch.json: refused"));
    }
}
