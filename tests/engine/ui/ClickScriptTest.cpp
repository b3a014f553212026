// `at N click NAME` in input scripts: the tap lands on what the name finds on screen at that frame.

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <string>
#include <vector>

namespace {

using engine::UiRect;
using engine::Vector2;

// Handlers append "<object name>:<event>" here as they fire, so a test can compare both which
// objects heard something and in what order. The vector outlives each fixture object, which is why
// the fixture's constructor has to empty it.
std::vector<std::string> g_Heard;

class Offer : public engine::Component {};
class MegaOffer final : public Offer {};

// Hears presses on an element without a button, like a start area.
class PressArea final : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(const engine::PointerEvent&) override { g_Heard.push_back(GetObject().Name() + ":down"); }
};

// Stands behind a button's OnClick. Its ":click" entries keep a completed button click distinct
// from the ":down" a PressArea records at the press itself.
class ClickRecorder final : public engine::Component {
public:
    void Heard() { g_Heard.push_back(GetObject().Name() + ":click"); }
};

class ClickScriptTest : public ui_test::UiTest {
protected:
    // Registering ties the text after `click` to a component type, so a script can say "Offer"
    // without any object having that name. The constructor runs for each test, so the same names
    // are registered again in one process.
    ClickScriptTest() {
        g_Heard.clear();
        engine::ComponentRegistry::Register<Offer>("Offer");
        engine::ComponentRegistry::Register<MegaOffer>("MegaOffer");
        engine::ComponentRegistry::Register<PressArea>("PressArea");
    }

    // Both anchors sit at the parent's lower-left corner, so `centre` is measured from there and
    // not from the parent's middle.
    UiRect& Box(const std::string& name, engine::Component& parent, Vector2 centre, Vector2 size = {200, 200}) {
        UiRect& rect = MakeElement(name, parent, {0, 0}, {0, 0}, size, centre);
        rect.GetObject().AddComponent<engine::UiImage>();
        return rect;
    }
    void Button(const std::string& name, engine::Component& parent, Vector2 centre) {
        engine::Object& object = Box(name, parent, centre, {160, 80}).GetObject();
        object.AddComponent<engine::UiButton>().OnClick.Add<&ClickRecorder::Heard>(&object.AddComponent<ClickRecorder>());
    }

    // `frames` must reach past the last `at` in the text, with room for that tap to finish, or its
    // events are missing from g_Heard.
    void Run(std::string_view text, int frames) {
        std::optional<engine::InputScript> script = engine::InputScript::Parse(text);
        ASSERT_TRUE(script);
        engine::Input::RunScript(std::move(*script));
        Step(frames);
    }
};

TEST_F(ClickScriptTest, TapsTheButtonOnOrUnderTheNamedElement) {
    engine::Canvas& canvas = MakeCanvas();
    // A derived offer comes first: only the exact registered type counts.
    UiRect& mega = Box("Mega panel", canvas, {300, 1500}, {500, 300});
    mega.GetObject().AddComponent<MegaOffer>();
    // The button lies on the panel's centre. If a derived type matched "Offer", the first entry
    // heard would be "Mega button:click" and not "Watch:click".
    Button("Mega button", mega, {250, 150});
    // The offer carries no button itself; its button is a grandchild, away from the panel's centre.
    UiRect& panel = Box("Offer panel", canvas, {540, 900}, {600, 400});
    panel.GetObject().AddComponent<Offer>();
    UiRect& row = MakeElement("Row", panel, {0, 0}, {1, 0}, {0, 100}, {0, 50});
    // The panel's lower-left corner is at (240, 700), so this button is centred on (340, 750) and
    // spans 260..420 by 710..790. A tap on the panel's centre, (540, 900), would miss it.
    Button("Watch", row, {100, 50});
    // A hidden twin of the start area comes first in the hierarchy and is passed over.
    UiRect& hidden = Box("Start area", canvas, {540, 300});
    hidden.GetObject().AddComponent<PressArea>();
    hidden.GetObject().SetActive(false);
    Box("Start area", canvas, {540, 400}).GetObject().AddComponent<PressArea>();
    Step();

    engine::LogCapture log;
    // Offer and PressArea are found by component type, the Start area and the Mega button by
    // object name. That is why "Start area:down" is expected twice in a row: two different names
    // lead to the same object.
    Run("at 2 click Offer\n"
        "at 6 click NoSuchThing   # logged, and the script goes on\n"
        "at 8 click Start area\n"
        "at 12 click PressArea\n"
        "at 16 click Mega button\n",
        20);
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"Watch:click", "Start area:down", "Start area:down",
                                                  "Mega button:click"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'NoSuchThing'"));
    // Exactly one error also shows that the other four names were resolved without complaint.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ClickScriptTest, NamesWhatIsOnScreenWhenItsFrameComes) {
    engine::Canvas& canvas = MakeCanvas();
    UiRect& later = Box("Later", canvas, {540, 960});
    later.GetObject().AddComponent<PressArea>();
    later.GetObject().SetActive(false);
    Step();

    engine::LogCapture log;
    // Both lines are parsed while the element is still inactive, so a name lookup during parsing
    // would fail them both. Step(3) passes frame 2 with the element hidden, and it is activated
    // before frame 6 comes, so one press is heard.
    std::optional<engine::InputScript> script = engine::InputScript::Parse("at 2 click Later\nat 6 click Later\n");
    ASSERT_TRUE(script);
    engine::Input::RunScript(std::move(*script));
    Step(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Later'"));
    later.GetObject().SetActive(true);
    Step(6);
    EXPECT_EQ(g_Heard, std::vector<std::string>{"Later:down"});
}

// Parsing needs no canvas and no frames, hence a plain TEST without the fixture.
TEST(ClickScriptParse, NeedsAName) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::InputScript::Parse("at 3 click\n"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "expected 'click NAME'"));
    EXPECT_TRUE(engine::InputScript::Parse("at 3 click Play Button  # a name with a blank\n"));
}

}  // namespace
