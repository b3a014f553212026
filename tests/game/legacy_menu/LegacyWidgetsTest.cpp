// The legacy menu's widgets: the button's press, click and icon swap, the progress bar's easing and colours, and
// the chart driver's saved series of scores.

#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "game/legacy_menu/ButtonScript.h"
#include "game/legacy_menu/LegacyMenuComponents.h"
#include "game/legacy_menu/ProgressBarScript.h"
#include "game/legacy_menu/ProgressionGraphManagerScript.h"
#include "tests/game/screens/ScreensFixture.h"

#include <vector>

namespace {

using engine::Vector2;
// One frame of the test clock. RunFor turns seconds into whole frames of this length, so 0.1 s is
// 3 frames and 0.6 s is 18.
constexpr float c_FrameDt = 1.0f / 30.0f;

// Counts the clicks the designers wire to it.
class ClickCounter : public engine::Component {
public:
    int Clicks = 0;
    // Registered under the name "Count", by which the button's JSON wires it as a designer call.
    // No test calls it directly, so a count of 1 proves that the wiring works as well as the
    // click.
    void Count() { ++Clicks; }
    template <class V>
    void Visit(V&) {}
};

// Builds widgets from the JSON below or from code and steps them by hand. Pointer events are
// handed straight to the component, so no pointer position is ever tested against a rect.
class LegacyWidgetsTest : public screens_testing::ScreensTest {
protected:
    LegacyWidgetsTest() {
        // Registration comes before any Build, because the JSON names its component types and the
        // wired method by string.
        RegisterLegacyMenuComponents();
        engine::ComponentRegistry::Register<ClickCounter>("ClickCounter");
        engine::ComponentRegistry::RegisterMethod<&ClickCounter::Count>("Count");
    }

    // Adding 0.5 rounds to the nearest frame instead of cutting off. Without it, a quotient such
    // as 17.9999 from float division would lose a frame.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_FrameDt + 0.5f), c_FrameDt); }
    // Counts direct children by name. An icon's copies share the name "Icon", so this tells how
    // many are present at once, and an object already marked destroyed is left out even while it
    // is still listed as a child.
    static int Alive(const engine::Object& parent, const char* name) {
        int count = 0;
        for (const engine::Transform* child : parent.GetTransform().Children())
            if (!child->GetObject().IsDestroyed() && child->GetObject().Name() == name) ++count;
        return count;
    }
};

// The "ref" values are paths from the root, and the empty one is the root itself, where the
// ClickCounter sits. The face rests at y = 8 and the shadow at y = -12, and the press test expects
// exactly these two heights.
constexpr const char* c_Button = R"({"name": "Button", "components": [
    {"type": "UiRect", "SizeDelta": [200, 200]}, {"type": "ClickCounter"},
    {"type": "ButtonScript", "Background": {"ref": "Face"}, "Shadow": {"ref": "Shadow"}, "Icon": {"ref": "Face/Icon"},
     "ButtonClickEvent": [{"ref": "", "component": "ClickCounter", "call": "Count"}]}],
  "children": [
    {"name": "Shadow", "components": [{"type": "UiRect", "AnchoredPosition": [0, -12]}, {"type": "UiImage"}]},
    {"name": "Face", "components": [{"type": "UiRect", "AnchoredPosition": [0, 8]}, {"type": "UiImage"}],
     "children": [{"name": "Icon", "components": [{"type": "UiRect", "SizeDelta": [80, 80]}, {"type": "UiImage"}]}]}]})";

TEST_F(LegacyWidgetsTest, TheFaceSitsOnItsShadowWhilePressedAndAReleaseAnywhereClicks) {
    engine::Object& root = Build(c_Button);
    auto& button = *root.GetComponent<ButtonScript>();
    ButtonPressed* pressed = button.ThisButtonPressed();
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->ThisButtonScript(), &button);
    EXPECT_EQ(&pressed->GetObject(), button.Background.Get());
    int codeClicks = 0;
    // A listener added from code, beside the designers' ButtonClickEvent from the JSON. One
    // release must reach both, once each.
    engine::Connection link = button.OnButtonClick.Connect([&] { ++codeClicks; });
    Step(1, c_FrameDt);
    engine::Transform& face = button.Background->GetTransform();
    EXPECT_FLOAT_EQ(face.LocalPosition().y, 8.0f);

    engine::PointerEvent event;
    pressed->OnPointerDown(event);
    EXPECT_TRUE(pressed->IsPressed());
    // The face is moved as frames run, not inside OnPointerDown, so its height is read after
    // stepping.
    Step(2, c_FrameDt);
    EXPECT_FLOAT_EQ(face.LocalPosition().y, -12.0f) << "on the shadow";
    EXPECT_EQ(root.GetComponent<ClickCounter>()->Clicks, 0) << "a press alone does not click";

    // Released off the button (the UI system sends the up wherever the pointer is).
    event.Position = {-500.0f, -500.0f};
    // (-500, -500) is far outside the 200 by 200 button, yet the release still counts as a click.
    // A change that makes the click depend on the pointer position would fail here.
    pressed->OnPointerUp(event);
    EXPECT_FALSE(pressed->IsPressed());
    EXPECT_EQ(root.GetComponent<ClickCounter>()->Clicks, 1);
    EXPECT_EQ(codeClicks, 1);
    Step(2, c_FrameDt);
    EXPECT_FLOAT_EQ(face.LocalPosition().y, 8.0f) << "back in place";
}

TEST_F(LegacyWidgetsTest, AnIconSwapGrowsTheNewIconOverTheOldAndOnlyTheLastStays) {
    engine::Object& root = Build(c_Button);
    auto& button = *root.GetComponent<ButtonScript>();
    engine::Object& face = *button.Background.Get();
    // The sprites serve only as distinct pointers to compare, and nothing here is drawn.
    auto first = std::make_shared<engine::Sprite>(nullptr, "first"), second = std::make_shared<engine::Sprite>(nullptr, "second");
    auto third = std::make_shared<engine::Sprite>(nullptr, "third");

    // With true the sprite is exchanged on the existing image, so Icon keeps pointing at the same
    // single child.
    button.ChangeSprite(first, true);
    EXPECT_EQ(button.Icon->GetComponent<engine::UiImage>()->GetSprite(), first);
    EXPECT_EQ(Alive(face, "Icon"), 1) << "an instant swap makes no copy";

    // Two swaps within 0.1 s: both copies grow while the older icons shrink; 2 s later only the last is left.
    button.ChangeSprite(second, false);
    // An animated swap moves Icon to the new copy at once, and that copy starts at scale 0 and
    // alpha 0. The pointer is kept because Icon moves on again with the third sprite, and the test
    // still has to watch this copy shrink.
    const engine::Object* middle = button.Icon.Get();
    EXPECT_FLOAT_EQ(middle->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(middle->GetComponent<engine::UiImage>()->Alpha(), 0.0f);
    Step(1, c_FrameDt);
    // One frame after the second sprite, so no icon has been removed yet: the original, the copy
    // with the second sprite and the copy with the third make three.
    button.ChangeSprite(third, false);
    EXPECT_EQ(Alive(face, "Icon"), 3);
    // 18 frames are enough for the newest icon to reach full size and for the interrupted one,
    // which had barely begun to grow, to be back near zero.
    RunFor(0.6f);
    const engine::Object* last = button.Icon.Get();
    EXPECT_EQ(last->GetComponent<engine::UiImage>()->GetSprite(), third);
    EXPECT_NEAR(last->GetTransform().LocalScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(last->GetComponent<engine::UiImage>()->Alpha(), 1.0f, 0.01f);
    EXPECT_NEAR(middle->GetTransform().LocalScale().x, 0.0f, 0.01f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(last->GetTransform().LocalPosition(),
                                           middle->GetTransform().LocalPosition(), 1e-3f)))
        << "the copy takes the icon's place";
    // This brings the time since the last swap to 2.2 s, past the removal of the older icons. From
    // here on "middle" must not be read, as its object is no longer counted among the living.
    RunFor(1.6f);
    EXPECT_EQ(Alive(face, "Icon"), 1);
    EXPECT_FALSE(last->IsDestroyed());
}

// Fill is stretched over the 400 wide bar with no size of its own, so its right offset is 0 when
// full and -400 when empty. At value p it is -(1 - p) * 400, which gives -200 at 0.5. Both Bar and
// Fill have a third child, there to show where the colouring stops.
constexpr const char* c_Bar = R"({"name": "Bar", "components": [
    {"type": "UiRect", "SizeDelta": [400, 40]}, {"type": "UiImage"},
    {"type": "ProgressBarScript", "ProgressBar": {"ref": "Fill"}, "SmoothTime": 0.2}],
  "children": [
    {"name": "Rim", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
    {"name": "Shine", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
    {"name": "Fill", "components": [{"type": "UiRect", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                                    {"type": "UiImage"}],
     "children": [{"name": "Tip", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
                  {"name": "Glow", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
                  {"name": "Label", "components": [{"type": "UiRect"}, {"type": "UiImage"}]}]}]})";

TEST_F(LegacyWidgetsTest, TheBarIsShortByWhatIsLeftAndEasesToItsTargetUntilSettled) {
    engine::Object& root = Build(c_Bar);
    auto& bar = *root.GetComponent<ProgressBarScript>();
    const engine::UiRect& fill = *bar.MyRectTransform();
    // Read before any frame has run: the bar writes its empty state while it is being built, so a
    // full bar is never seen first.
    EXPECT_FLOAT_EQ(fill.OffsetMax().x, -400.0f) << "empty from the start";

    bar.SetProgressionInstant(0.5f);
    EXPECT_FLOAT_EQ(fill.OffsetMax().x, -200.0f);
    // Five frames would reveal an ease still running towards an older target. An instant value
    // must move the target along with the shown value.
    Step(5, c_FrameDt);
    EXPECT_FLOAT_EQ(fill.OffsetMax().x, -200.0f) << "no easing after an instant value";

    // Targets are clamped to 0..1, so 1.7 becomes 1.0. Unclamped, the fill would run past the
    // right end of the bar.
    bar.SetProgression(1.7f);
    EXPECT_FLOAT_EQ(bar.PourcentageCible(), 1.0f);
    // 3 frames against a smooth time of 0.2 s leave the fill under way, so its offset lies
    // strictly between the old -200 and the final 0.
    RunFor(0.1f);
    EXPECT_GT(fill.OffsetMax().x, -200.0f);
    EXPECT_LT(fill.OffsetMax().x, 0.0f);
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(bar.Pourcentage(), 1.0f) << "the exact target is written once close";
    EXPECT_FLOAT_EQ(fill.OffsetMax().x, 0.0f);

    // Settled: a target within 0.001 is not shown; one further away is.
    bar.SetProgression(0.9995f);
    // 0.9995 is 0.0005 away from the shown 1.0, under the 0.001 threshold, so the settled bar does
    // not wake up and still reads exactly 1.0.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(bar.Pourcentage(), 1.0f);
    // Clamped to 0, which is a full 1.0 away from the shown value, so the easing starts again and
    // ends on the exact target.
    bar.SetProgression(-3.0f);
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(bar.Pourcentage(), 0.0f);
    EXPECT_FLOAT_EQ(fill.OffsetMax().x, -400.0f);
}

TEST_F(LegacyWidgetsTest, BarAndBackgroundColoursReachTheirFirstTwoChildren) {
    engine::Object& root = Build(c_Bar);
    auto& bar = *root.GetComponent<ProgressBarScript>();
    const engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    bar.ChangeBarColor(red);
    // Set after the bar colour on purpose. Fill is the third child of the root, so if the
    // background colour went beyond the first two children, Fill would turn blue here instead of
    // keeping its red.
    bar.ChangeBackroundColor(blue);
    const auto colour = [&](const char* path) {
        return root.GetTransform().Find(path)->GetObject().GetComponent<engine::UiImage>()->GetColor();
    };
    EXPECT_EQ(root.GetComponent<engine::UiImage>()->GetColor(), blue);
    EXPECT_EQ(colour("Rim"), blue);
    EXPECT_EQ(colour("Shine"), blue);
    EXPECT_EQ(colour("Fill"), red);
    EXPECT_EQ(colour("Fill/Tip"), red);
    EXPECT_EQ(colour("Fill/Glow"), red);
    // Label is Fill's third child and keeps the white it was built with.
    EXPECT_EQ(colour("Fill/Label"), engine::Color::White());
}

// Builds the chart in code instead of from JSON, with the saved scores passed in as a list whose
// index is the slot number.
class ProgressionGraphTest : public LegacyWidgetsTest {
protected:
    // The slots are stored before the manager is added, because it loads them when it starts.
    // NbrDeScore and SmoothTime are set before the first Step for the same reason, and GraphScript
    // goes onto the same object before the manager that drives it.
    ProgressionGraphManagerScript& MakeManager(const std::vector<int>& slots) {
        for (size_t i = 0; i < slots.size(); ++i)
            Store().SetInt(ProgressionGraphManagerScript::SlotKey(static_cast<int>(i)), slots[i]);
        engine::Object& canvas = World.CreateObject("Canvas");
        canvas.AddComponent<engine::UiRect>();
        canvas.AddComponent<engine::Canvas>();
        engine::Object& chart = World.CreateObject("Chart", &canvas.GetTransform());
        chart.AddComponent<engine::UiRect>().SetSizeDelta({400, 200});
        chart.AddComponent<GraphScript>();
        auto& manager = chart.AddComponent<ProgressionGraphManagerScript>();
        manager.NbrDeScore = static_cast<int>(slots.size());
        manager.SmoothTime = 0.2f;
        return manager;
    }
    std::vector<int> Slots(int count) {
        std::vector<int> slots;
        // The fallback of -1 keeps a missing slot apart from a stored 0, which is a normal value
        // for an empty slot.
        for (int i = 0; i < count; ++i) slots.push_back(Store().GetInt(ProgressionGraphManagerScript::SlotKey(i), -1));
        return slots;
    }
};

// A point's x is its slot number and its y the score. Slots 1, 3 and 4 give points at x = 1, 3 and
// 4: the empty slot 2 leaves a gap instead of moving later points to the left.
TEST_F(ProgressionGraphTest, LoadGraphShowsTheNonEmptySlotsAfterTheFirst) {
    ProgressionGraphManagerScript& manager = MakeManager({0, 120, 0, 300, 250});
    // The instance is set as soon as the component is added, before any frame has run.
    EXPECT_EQ(ProgressionGraphManagerScript::Instance(), &manager);
    Step(1, c_FrameDt);  // it loads as it starts
    GraphScript& graph = *manager.Graph();
    EXPECT_EQ(graph.Curve, (std::vector<Vector2>{{1, 120}, {3, 300}, {4, 250}}));
    EXPECT_EQ(graph.ListPoints.size(), 3u) << "drawn at once";

    // Gone with its object: no dangling instance.
    World.Destroy(&manager.GetObject());
    // The destroy request is carried out as the world steps, so the instance is checked only after
    // this frame.
    Step(1, c_FrameDt);
    EXPECT_EQ(ProgressionGraphManagerScript::Instance(), nullptr);
}

TEST_F(ProgressionGraphTest, EachAddedScoreShiftsTheSeriesWaitsItsDelayAndEasesInLikeTheFirst) {
    ProgressionGraphManagerScript& manager = MakeManager({0, 120, 0, 300, 250});
    Step(1, c_FrameDt);
    GraphScript& graph = *manager.Graph();

    // The stored slots shift at once, whatever the delay: {0, 120, 0, 300, 250} drops its first
    // entry and gains 400 at the end. Only the drawn curve waits, so quitting during the animation
    // cannot lose the score.
    manager.AddScore(400, 0.5f);
    EXPECT_EQ(Slots(5), (std::vector<int>{120, 0, 300, 250, 400}));
    ASSERT_EQ(graph.Curve.size(), 4u);
    EXPECT_EQ(graph.Curve.back(), Vector2(4, 250)) << "grows out of the previous newest";
    RunFor(0.4f);
    EXPECT_EQ(graph.Curve.back(), Vector2(4, 250)) << "waits its delay";
    // 2.7 s in total, which leaves 2.2 s of easing after the delay of 0.5 s. The end value is
    // written exactly, so the vectors can be compared without a tolerance.
    RunFor(2.3f);
    EXPECT_FALSE(manager.SmoothRefresh());
    EXPECT_EQ(graph.Curve.back(), Vector2(5, 400)) << "landed exactly";

    // A second score: the shown points move one slot left (slot 0 leaves), and it too waits and eases.
    manager.AddScore(500, 0.5f);
    EXPECT_EQ(Slots(5), (std::vector<int>{0, 300, 250, 400, 500}));
    ASSERT_EQ(graph.Curve.size(), 4u);
    // The curve was (1,120), (3,300), (4,250), (5,400). Moved one to the left, the first point
    // reaches slot 0 and is dropped, (3,300) becomes (2,300) and (5,400) becomes (4,400). The new
    // point starts on top of that last one.
    EXPECT_EQ(graph.Curve[0], Vector2(2, 300));
    EXPECT_EQ(graph.Curve.back(), Vector2(4, 400));
    // The timer goes back to zero with each new score. If it kept running from the first one, the
    // second delay would already be over and the point would jump.
    EXPECT_FLOAT_EQ(manager.Temps(), 0.0f);
    RunFor(0.4f);
    EXPECT_EQ(graph.Curve.back(), Vector2(4, 400));
    // 0.8 s after the score, so about 0.3 s into the easing: the point has left x = 4 and has not
    // yet reached its target at x = 5.
    RunFor(0.4f);
    EXPECT_GT(graph.Curve.back().x, 4.0f);
    EXPECT_LT(graph.Curve.back().x, 4.99f) << "eased, not one step";

    // A third while the second is on its way: the second takes its place first.
    manager.AddScore(50, 1.0f);
    // The moving point is first put on its target (5,500), then the whole curve moves one to the
    // left. (2,300) becomes (1,300), (5,500) becomes (4,500), and the new point starts as a copy
    // of it. Without that first step a half-way position would stay in the curve for good.
    EXPECT_EQ(graph.Curve, (std::vector<Vector2>{{1, 300}, {2, 250}, {3, 400}, {4, 500}, {4, 500}}));
    EXPECT_EQ(manager.Target(), Vector2(5, 50));
}

TEST_F(ProgressionGraphTest, AnEmptyChartOnlySavesTheScore) {
    ProgressionGraphManagerScript& manager = MakeManager({0, 0, 0});
    Step(1, c_FrameDt);
    // With no point on the chart there is nothing for the new one to grow out of, so only the
    // slots change and no easing starts. The score appears at the next LoadGraph, at x = 2 because
    // it was saved in the last of three slots.
    manager.AddScore(70, 0.0f);
    EXPECT_EQ(Slots(3), (std::vector<int>{0, 0, 70}));
    EXPECT_TRUE(manager.Graph()->Curve.empty());
    EXPECT_FALSE(manager.SmoothRefresh());
    manager.LoadGraph();
    EXPECT_EQ(manager.Graph()->Curve, (std::vector<Vector2>{{2, 70}}));
}

}  // namespace
