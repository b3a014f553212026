// The widgets' values: score and phrase texts, the energy counters' timer and bar, the keys and the progress bar.

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "game/core/Flow/GameScript.h"
#include "game/screens/EnergyCounters.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/ViewProgressBar.h"
#include "tests/game/screens/ScreensFixture.h"

#include <chrono>

namespace {

using namespace screens_testing;
using namespace std::chrono_literals;
using Ostrel::Helper::Edge;

// Score puts a space between groups of three digits, counted from the right, so 1234567 becomes "1
// 234 567" and a number below 1000 has none. Fill replaces each {X}, not just the first, and
// returns a text without one unchanged.
TEST(ScreenTexts, ScoresPhrasesAndTimers) {
    EXPECT_EQ(ScreenText::Score(0), "0");
    EXPECT_EQ(ScreenText::Score(1000), "1 000");
    EXPECT_EQ(ScreenText::Score(1234567), "1 234 567");
    EXPECT_EQ(ScreenText::Fill("BEST: {X}", "1 000"), "BEST: 1 000");
    EXPECT_EQ(ScreenText::Fill("{X} / {X}", "3"), "3 / 3");
    EXPECT_EQ(ScreenText::Fill("NO PLACE", "3"), "NO PLACE");

    struct Case {
        int Energy, Max;
        std::chrono::seconds Until;
        const char* Shows;
    };
    // The timer drops whole hours and keeps minutes and seconds: 1 h 2 min 3 s reads 02:03.
    for (const Case c : {Case{3, 5, 1h + 2min + 3s, "02:03"}, Case{4, 5, 59s, "00:59"}, Case{0, 5, 0s, "00:00"},
                         // A refill that is due reads negative until the catch-up: never a negative clock.
                         Case{2, 5, -(12min + 40s), "00:00"},
                         // At and above the cap (rewards can pass it) the timer is full, whatever the clock.
                         Case{5, 5, 3min, "FULL"}, Case{7, 5, -3min, "FULL"}}) {
        // The longest text expected here, such as 02:03, takes five characters, so eight bytes
        // leave room for a terminator.
        char buffer[8];
        EXPECT_EQ(EnergyText::Timer(c.Energy, c.Max, c.Until, buffer), c.Shows) << c.Energy << "/" << c.Max;
    }
    // 3 of 5 is 0.6, while 7 of 5 would be 1.4 and is held at 1, so a reward above the cap cannot
    // overdraw the bar.
    EXPECT_FLOAT_EQ(EnergyText::Fill(3, 5), 0.6f);
    EXPECT_FLOAT_EQ(EnergyText::Fill(7, 5), 1.0f);
    EXPECT_FLOAT_EQ(EnergyText::Fill(3, 0), 0.0f) << "no cap: an empty bar";
    EXPECT_FLOAT_EQ(EnergyText::Fill(3, -2), 0.0f);
}

class WidgetsTest : public ScreensTest {};

// The counter takes its values from the shared ABTestLoader::Energy() during a frame, so each
// change of the settings is followed by one step before the texts are read.
TEST_F(WidgetsTest, TheChiselCounterShowsCountTimerAndBarOnlyWhileInteractable) {
    EnergyConfig& energy = ABTestLoader::Energy();
    // The settings outlive a test, so they start from the defaults here and are put back at the
    // end.
    energy = EnergyConfig{};
    energy.UseEnergy = true;
    // 62 minutes go past the hour on purpose: 1 h 02 min has to show as 02:00.
    energy.TimeTillRefill = 62;
    // A drop from full starts the refill clock now, whatever an earlier test left in the preferences.
    energy.RefillEnergy();
    energy.SetCurrentEnergy(3);
    engine::Object& root = Build(R"({"name": "Chisels", "components": [
        {"type": "UiRect", "AnchorMin": [0.2, 0.9], "AnchorMax": [0.6, 0.95], "SizeDelta": [0, 0]}, {"type": "UiGroup"},
        {"type": "ChiselsCounter", "TimerText": {"ref": "Timer"}, "EnergyCounter": {"ref": "Count"}, "EnergyBar": {"ref": "Bar"}}],
      "children": [
        {"name": "Timer", "components": [{"type": "UiRect"}, {"type": "UiText"}]},
        {"name": "Count", "components": [{"type": "UiRect"}, {"type": "UiText"}]},
        {"name": "Bar", "components": [{"type": "UiRect"}, {"type": "UiImage", "Type": 2, "FillAmount": 1}]}]})");
    auto* counter = root.GetComponent<ChiselsCounter>();
    // The texts are looked up again on each call, so a check sees what the last frame wrote.
    auto text = [&](const char* name) { return World.FindObject(name)->GetComponent<engine::UiText>()->Text(); };
    auto fill = [&] { return World.FindObject("Bar")->GetComponent<engine::UiImage>()->FillAmount(); };
    Step(1, 1.0f / 30.0f);
    EXPECT_EQ(text("Count"), "3/5");
    EXPECT_EQ(text("Timer"), "02:00") << "62 minutes: the hours are not shown";
    EXPECT_FLOAT_EQ(fill(), 0.6f);

    energy.SetCurrentEnergy(5);
    Step(1, 1.0f / 30.0f);
    EXPECT_EQ(text("Timer"), "FULL");
    EXPECT_EQ(text("Count"), "5/5");
    EXPECT_FLOAT_EQ(fill(), 1.0f);

    // Hidden, it stops following.
    counter->HideGroup();
    // A counter that still followed would read 1/5 after the next frame; 5/5 is the text from
    // before it was hidden.
    energy.SetCurrentEnergy(1);
    Step(1, 1.0f / 30.0f);
    EXPECT_EQ(text("Count"), "5/5");

    counter->ShowGroupByDefault();
    // Without a cap the two widgets part ways: the bar is empty, since there is nothing to divide
    // by, while an energy of 1 is above the cap of 0 and so the timer reads FULL.
    energy.MaxEnergy = 0;
    Step(1, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    EXPECT_EQ(text("Timer"), "FULL");
    energy = EnergyConfig{};
}

TEST_F(WidgetsTest, AThirdKeyOfFiveLightsThreeSlidesInAndGoesAwayAgain) {
    std::string keys;
    // The comma goes before each key except the first, because JSON allows none after the last.
    for (int i = 1; i <= 5; ++i)
        keys += std::string(i > 1 ? "," : "") + R"({"name": "K)" + std::to_string(i) +
                R"(", "components": [{"type": "UiRect"}, {"type": "UiImage"}]})";
    engine::Object& root = Build(R"({"name": "Keys", "components": [
        {"type": "UiRect", "AnchorMin": [0.6, 0.7], "AnchorMax": [0.95, 0.75], "SizeDelta": [0, 0]}, {"type": "UiGroup"},
        {"type": "ViewKeyCounter", "KeyContainer": {"ref": "Icons"}}],
      "children": [{"name": "Icons", "components": [{"type": "UiRect"}], "children": [)" + keys + "]}]}");
    auto* counter = root.GetComponent<ViewKeyCounter>();
    ASSERT_EQ(counter->KeyVisuals().size(), 5u);
    // A duration of zero puts the counter at its end position in this call, with no frame stepped.
    counter->Hide(0.0f);
    const auto away = counter->InitAnchors().GetOffScreenAnchors(Edge::RIGHT);
    EXPECT_FLOAT_EQ(counter->Rect()->AnchorMin().x, away.Min().x) << "put away at once";

    // The event alone brings the counter in; the test never calls a show method on it.
    GameScript::OnKeyCollected.Raise(3);
    for (size_t i = 0; i < 5; ++i) {
        const engine::Color c = counter->KeyVisuals()[i].Get()->GetColor();
        // The red channel tells a lit key (1) from an unlit one (0); for a count of 3 the indices
        // 0 to 2 are lit.
        EXPECT_FLOAT_EQ(c.r, i < 3 ? 1.0f : 0.0f) << "key " << i + 1;
    }
    // 15 frames at 30 a second are half a second.
    Step(15, 1.0f / 30.0f);
    EXPECT_NEAR(counter->Rect()->AnchorMin().x, counter->InitAnchors().Min().x, 0.02f) << "nearly in after 0.5 s";
    // Shortly after (the publisher's delay ticks once a second), it slides out over 1 s.
    Step(75, 1.0f / 30.0f);
    EXPECT_NEAR(counter->Rect()->AnchorMin().x, away.Min().x, 1e-3f);
}

// The bar shows one minus the raised fraction: 0.25 dug leaves 0.75, which is also the fill's
// horizontal scale. A raised -1 would give 2 and is held at 1.
TEST_F(WidgetsTest, TheProgressBarShowsWhatIsLeftToDig) {
    engine::Object& root = Build(R"({"name": "Bar", "components": [
        {"type": "UiRect", "AnchorMin": [0.1, 0.9], "AnchorMax": [0.9, 0.95], "SizeDelta": [0, 0]}, {"type": "UiGroup"},
        {"type": "ViewProgressBar", "ProgressImage": {"ref": "Fill"}}],
      "children": [{"name": "Fill", "components": [{"type": "UiRect"}, {"type": "UiImage"}]}]})");
    auto* bar = root.GetComponent<ViewProgressBar>();
    LevelManagerScript::OnLengthProgress.Raise(0.25f);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.75f);
    EXPECT_FLOAT_EQ(World.FindObject("Fill")->GetTransform().LocalScale().x, 0.75f);
    LevelManagerScript::OnLengthProgress.Raise(-1.0f);
    EXPECT_FLOAT_EQ(bar->Progress(), 1.0f);
}

}  // namespace
