/*
 * Sends taps and drags at screen points and checks which element hears them, using Recorder
 * components that write to one shared log. Tests place boxes by hand, run a Step so that they are
 * laid out, then press, move and release. The order of the log entries shows both who received an
 * event and in what sequence. Other tests count button clicks instead, or compare what the game
 * and the UI each read from the input.
 */
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::UiImage;
using engine::UiRect;
using engine::Vector2;

// Writes "name:event" for every pointer event it hears.
class Recorder final : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler {
public:
    // The log is kept by reference, so it has to outlive any event sent to the recorder. Recorders
    // given the same list interleave their entries in the order the events arrive.
    Recorder(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void OnPointerDown(const engine::PointerEvent&) override { m_Log.push_back(m_Name + ":down"); }
    void OnPointerUp(const engine::PointerEvent&) override { m_Log.push_back(m_Name + ":up"); }
    void OnPointerClick(const engine::PointerEvent&) override { m_Log.push_back(m_Name + ":click"); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

class PointerRoutingTest : public ui_test::UiTest {
protected:
    // A 200 x 200 image centred at a canvas point (canvas units are pixels on this screen).
    UiRect& Box(const std::string& name, engine::Component& parent, Vector2 centre, bool recorder = true) {
        // Both anchors are at the parent's lower-left corner, so the centre is measured from
        // there, also when the parent is another box. Without a recorder the box can still be hit
        // but handles nothing itself.
        UiRect& rect = MakeElement(name, parent, {0, 0}, {0, 0}, {200, 200}, centre);
        rect.GetObject().AddComponent<UiImage>();
        if (recorder) rect.GetObject().AddComponent<Recorder>(Log, name);
        return rect;
    }

    std::vector<std::string> Log;
};

TEST_F(PointerRoutingTest, TheTopmostElementInDrawOrderTakesThePress) {
    auto& canvas = MakeCanvas();
    UiRect& back = Box("Back", canvas, {500, 500});
    Box("Front", canvas, {550, 550});
    Box("Child", back, {0, 0});  // the back's child, at its lower-left corner: drawn over its parent
    Step();

    // Back covers 400..600 on both axes, Front 450..650 and Child 300..500. The third tap, at
    // (1000, 1000), is over none of them and leaves no entry.
    Tap({580, 580});  // only Back and Front cover it: Front is the later sibling
    Tap({420, 420});  // Back and its Child: the child is drawn last
    Tap({1000, 1000});
    const std::vector<std::string> expected = {"Front:down", "Front:up",    "Front:click",
                                               "Child:down", "Child:up",    "Child:click"};
    EXPECT_EQ(Log, expected);
}

TEST_F(PointerRoutingTest, CanvasesAreHitInSortOrder) {
    auto& overlay = MakeCanvas("Overlay", 10);
    auto& screens = MakeCanvas("Screens", 0);
    auto& toasts = MakeCanvas("Toasts", 10);
    Box("Screen", screens, {500, 500});
    Box("Overlay", overlay, {500, 500});
    Step();
    // Toasts is still empty here, so the overlay wins over Screen by its higher order even though
    // its canvas was made first.
    Tap({500, 500});
    Box("Toast", toasts, {500, 500});  // same order as the overlay, enabled later: on top
    Step();
    Tap({500, 500});
    const std::vector<std::string> expected = {"Overlay:down", "Overlay:up", "Overlay:click",
                                               "Toast:down",   "Toast:up",   "Toast:click"};
    EXPECT_EQ(Log, expected);
}

TEST_F(PointerRoutingTest, OnlyRaycastTargetsUnderBlockingGroupsAreHit) {
    auto& canvas = MakeCanvas();
    Box("Behind", canvas, {500, 500});
    UiRect& label = Box("Label", canvas, {500, 500});
    // Label has a recorder and lies over Behind, so it would log the press if it were hit. Turning
    // its image off as a target lets the press fall through.
    label.GetObject().GetComponent<UiImage>()->SetRaycastTarget(false);
    UiRect& panel = Box("Panel", canvas, {500, 500});
    auto& group = panel.GetObject().AddComponent<engine::UiGroup>();
    group.SetBlocksInput(false);
    Step();
    Tap({500, 500});
    // The first entry is enough to tell who took the press, since the down event comes before the
    // up and the click.
    EXPECT_EQ(Log.front(), "Behind:down");

    // A faded group still blocks: only the flag lets hits through.
    Log.clear();
    group.SetBlocksInput(true);
    group.SetAlpha(0.0f);
    Tap({500, 500});
    EXPECT_EQ(Log.front(), "Panel:down");
}

TEST_F(PointerRoutingTest, EventsGoToTheNearestHandlerAbove) {
    auto& canvas = MakeCanvas();
    UiRect& card = Box("Card", canvas, {500, 500});
    // Centred at (100, 100) from the card's corner, the icon covers the card exactly. The tap
    // therefore hits the icon, and the events climb to its parent.
    Box("Icon", card, {100, 100}, false);  // no handler of its own
    Step();
    Tap({500, 500});
    EXPECT_EQ(Log, (std::vector<std::string>{"Card:down", "Card:up", "Card:click"}));
}

TEST_F(PointerRoutingTest, ReleaseReachesThePressedElementAnywhereButClicksOnlyOverIt) {
    auto& canvas = MakeCanvas();
    Box("A", canvas, {300, 300});
    Box("B", canvas, {800, 800});
    Step();
    Press({300, 300});
    Step();
    MoveTo({800, 800});
    Step();
    // The release is over B, yet A gets the up event because it took the press. B hears nothing,
    // and A gets no click because the pointer is no longer over it.
    Release({800, 800});
    Step();
    EXPECT_EQ(Log, (std::vector<std::string>{"A:down", "A:up"}));

    // Leaving and coming back before the release still clicks.
    Log.clear();
    Press({300, 300});
    Step();
    MoveTo({1000, 300});
    Step();
    MoveTo({310, 300});
    Step();
    Release({310, 300});
    Step();
    EXPECT_EQ(Log, (std::vector<std::string>{"A:down", "A:up", "A:click"}));

    // A press that began off the UI never reaches it.
    Log.clear();
    Press({1000, 100});
    Step();
    // The pointer is over A at the release, but the target was settled at the press, which hit
    // nothing.
    MoveTo({300, 300});
    Step();
    Release({300, 300});
    Step();
    EXPECT_TRUE(Log.empty());
}

TEST_F(PointerRoutingTest, PressesOnTheUiAreHiddenFromTheGame) {
    auto& canvas = MakeCanvas();
    Box("Button", canvas, {300, 300});
    Step();

    Press({300, 300});
    Step();
    // Input's own queries answer for the game and leave out a press the UI has taken, while
    // System() gives the unfiltered state.
    EXPECT_FALSE(engine::Input::PointerDown());
    EXPECT_TRUE(engine::Input::System().PointerDown());  // the UI still reads it
    EXPECT_TRUE(Ui.PointerCaptured());
    EXPECT_TRUE(Ui.PointerOverUi());
    Release({300, 300});
    Step();
    EXPECT_FALSE(engine::Input::PointerUp());
    EXPECT_TRUE(Ui.PointerCaptured());  // through the frame of the release

    // This point is outside the button, which spans 200..400, so the game sees both the press and
    // the release.
    Press({900, 1500});
    Step();
    EXPECT_TRUE(engine::Input::PointerDown());
    EXPECT_FALSE(Ui.PointerCaptured());
    EXPECT_FALSE(Ui.PointerOverUi());
    Release({900, 1500});
    Step();
    EXPECT_TRUE(engine::Input::PointerUp());
}

TEST_F(PointerRoutingTest, MasksClipHits) {
    auto& canvas = MakeCanvas();
    Box("Behind", canvas, {500, 500});
    // The viewport covers 250..350 on both axes, which is the area its mask leaves open. It has no
    // recorder and so adds no entries to the log.
    UiRect& viewport = MakeElement("Viewport", canvas, {0, 0}, {0, 0}, {100, 100}, {300, 300});
    viewport.GetObject().AddComponent<engine::UiMask>();
    Box("Inside", viewport, {50, 250});  // spans 150..350 of the viewport, so 400..600 on screen, mostly outside
    Step();
    Tap({500, 500});  // under Inside but outside the mask: Behind
    Tap({340, 300});  // inside the mask but Inside does not reach: nothing
    EXPECT_EQ(Log, (std::vector<std::string>{"Behind:down", "Behind:up", "Behind:click"}));
}

TEST_F(PointerRoutingTest, ButtonsClickOnlyWhenInteractable) {
    auto& canvas = MakeCanvas();
    UiRect& panel = MakeElement("Panel", canvas, {0, 0}, {1, 1}, {0, 0});
    auto& group = panel.GetObject().AddComponent<engine::UiGroup>();
    UiRect& rect = Box("Play", panel, {540, 960}, false);
    auto& button = rect.GetObject().AddComponent<engine::UiButton>();
    int clicks = 0;
    engine::Connection connection = button.OnClick.Connect([&] { ++clicks; });
    Step();

    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // The button shows its disabled state by lowering the alpha of the image on its own object.
    EXPECT_LT(rect.GetObject().GetComponent<UiImage>()->Tint().a, 1.0f);  // looks disabled

    button.SetInteractable(true);
    // The button's own flag is on again, but a group above it that is off is enough to stop
    // clicks.
    group.SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // A group that ignores the ones above starts afresh.
    auto& inner = rect.GetObject().AddComponent<engine::UiGroup>();
    // The inner group sits on the button's object, between the button and the panel's group. With
    // the groups above ignored, its own setting counts and the click goes through.
    inner.SetIgnoreParentGroups(true);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);

    // Clear drops the listener even though the test still holds its connection.
    button.OnClick.Clear();
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRoutingTest, ListenersAddAndRemoveByIdentity) {
    struct Hud {
        int Clicks = 0;
        void OnPlay() { ++Clicks; }
    } hud;
    auto& canvas = MakeCanvas();
    UiRect& rect = Box("Play", canvas, {540, 960}, false);
    auto& button = rect.GetObject().AddComponent<engine::UiButton>();
    // A listener is identified by its method and object together, with no connection to keep.
    // Adding the same pair twice registers it twice, so one tap counts two.
    button.OnClick.Add<&Hud::OnPlay>(&hud);
    button.OnClick.Add<&Hud::OnPlay>(&hud);
    Step();
    Tap({540, 960});
    EXPECT_EQ(hud.Clicks, 2);
    // Remove takes out one of the two registrations, so the next tap adds one: 2 + 1 = 3.
    button.OnClick.Remove<&Hud::OnPlay>(&hud);
    Tap({540, 960});
    EXPECT_EQ(hud.Clicks, 3);
}

TEST_F(PointerRoutingTest, DestroyingThePressedElementIsSafe) {
    auto& canvas = MakeCanvas();
    UiRect& rect = Box("Doomed", canvas, {300, 300});
    Step();
    Press({300, 300});
    Step();
    // The frame after this runs with the pointer still held, so the release comes when its target
    // is gone. No up or click is logged.
    World.Destroy(&rect.GetObject());
    Step();
    Release({300, 300});
    Step();
    EXPECT_EQ(Log, (std::vector<std::string>{"Doomed:down"}));
    EXPECT_FALSE(Ui.PointerOverUi());
}

TEST_F(PointerRoutingTest, RotatedAndScaledElementsAreHitByTheirShape) {
    auto& canvas = MakeCanvas();
    UiRect& bar = MakeElement("Bar", canvas, {0, 0}, {0, 0}, {400, 40}, {500, 500});
    bar.GetObject().AddComponent<UiImage>();
    bar.GetObject().AddComponent<Recorder>(Log, "Bar");
    // Turned about its centre, the bar covers 480..520 across and 300..700 up. (500, 680) is now
    // inside, while (680, 500) would have hit the bar as it lay before.
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});  // now 40 wide and 400 tall
    Step();
    Tap({500, 680});
    Tap({680, 500});
    EXPECT_EQ(Log, (std::vector<std::string>{"Bar:down", "Bar:up", "Bar:click"}));
}

}  // namespace
