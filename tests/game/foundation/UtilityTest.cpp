/*
 * Tests the small helpers of the game one by one: JSON files, list operations, arithmetic, a hub
 * that shows one group of buttons at a time, and a fading view. The list and arithmetic helpers
 * report bad input through an error log and a harmless result, so those tests hold a LogCapture
 * while they call them and check that the data is unchanged. The hub and view tests run in a
 * world, because they depend on objects being switched on and off and, for the fade, on frames
 * passing.
 */
#include "game/foundation/Utility/Arithmetic.h"
#include "game/foundation/Utility/ButtonHub.h"
#include "game/foundation/Utility/ExtensionMethodsList.h"
#include "game/foundation/Utility/JsonHelper.h"
#include "game/foundation/Utility/View.h"
#include "tests/game/foundation/FoundationFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace OstrelPackages::Tool;

struct SavedMission {
    int id = 0;
    int64_t startDate = 0;
    std::string type;
    // Names each field for the JSON helpers, so the same function serves saving and loading. A
    // field left out here would not survive the round trip that the tests compare with operator==.
    template <class V>
    void Visit(V& v) {
        v.Field("id", id);
        v.Field("startDate", startDate);
        v.Field("type", type);
    }
    bool operator==(const SavedMission&) const = default;
};

TEST(JsonHelper, ArraysTravelInTheirWrapper) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "missions.json";
    EXPECT_TRUE(JsonHelper::LoadArray<SavedMission>(file).empty()) << "a missing file is an empty list";
    EXPECT_FALSE(JsonHelper::Load<SavedMission>(file).has_value());

    // The first date does not fit in 32 bits and the second is negative, so equality after loading
    // shows that startDate keeps its full width and its sign.
    const std::vector<SavedMission> missions = {{1, 638'400'000'000'000'000LL, "BreakWall"}, {2, -5, "CollectCoins"}};
    ASSERT_TRUE(JsonHelper::SaveArray(file, missions));
    const std::string text = foundation_test::ReadText(file);
    EXPECT_EQ(text.find("{\n"), 0u) << "pretty-printed";
    EXPECT_NE(text.find("\"array\""), std::string::npos);
    EXPECT_EQ(JsonHelper::LoadArray<SavedMission>(file), missions);

    // Save puts a bare object where the wrapped array was; Load reads that form, while LoadArray
    // expects the "array" member.
    ASSERT_TRUE(JsonHelper::Save(file, missions[0]));
    EXPECT_EQ(JsonHelper::Load<SavedMission>(file), missions[0]);

    // The two readers take different text: FromJsonArray accepts a bare array, and
    // FromJsonArrayWithWrapper accepts the wrapped form that ToJsonArray produces.
    EXPECT_EQ(JsonHelper::FromJsonArray<int>("[1, 2]"), (std::vector<int>{1, 2}));
    EXPECT_EQ(JsonHelper::FromJsonArrayWithWrapper<int>(JsonHelper::ToJsonArray(std::vector<int>{3})),
              (std::vector<int>{3}));
}

TEST(JsonHelper, UnreadableFilesReadAsNothing) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "missions.json";
    // The text breaks off inside the array, so parsing fails. Both loaders then give their empty
    // result, and the log names the file.
    foundation_test::WriteText(file, "{\"array\": [");
    engine::LogCapture capture;
    EXPECT_TRUE(JsonHelper::LoadArray<SavedMission>(file).empty());
    EXPECT_FALSE(JsonHelper::Load<SavedMission>(file).has_value());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "missions.json"));
    foundation_test::WriteText(file, "[1, 2]");
    EXPECT_TRUE(JsonHelper::LoadArray<SavedMission>(file).empty()) << "not the wrapper";
}

TEST(ExtensionMethodsList, ShiftRotatesBothWays) {
    // A positive offset moves elements towards the end, with the last ones wrapping to the front:
    // 1 turns {1, 2, 3, 4} into {4, 1, 2, 3}. With four elements, 3 forward equals 1 back. Offsets
    // are not reduced modulo the size: 4 and -7 are refused with an error and leave the list
    // alone, while 0 succeeds without changing it.
    const struct {
        int Offset;
        std::vector<int> Expected;
        bool Done;
    } cases[] = {
        {1, {4, 1, 2, 3}, true}, {-1, {2, 3, 4, 1}, true}, {3, {2, 3, 4, 1}, true},
        {0, {1, 2, 3, 4}, true}, {4, {1, 2, 3, 4}, false}, {-7, {1, 2, 3, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Offset);
        std::vector<int> list = {1, 2, 3, 4};
        engine::LogCapture capture;
        EXPECT_EQ(ExtensionMethodsList::Shift(list, c.Offset), c.Done);
        EXPECT_EQ(list, c.Expected);
        EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "Can't shift, the list does not have enough elements"),
                  !c.Done);
    }
    // The pointer forms accept null: they log an error and return without touching a list.
    std::vector<int>* none = nullptr;
    engine::LogCapture capture;
    ExtensionMethodsList::Shift(none, 1);
    ExtensionMethodsList::Shuffle(none);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Can't shift, the list is null"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Can't shuffle, the list is null"));
}

TEST(ExtensionMethodsList, SwapRefusesIndexesOutsideTheList) {
    std::vector<int> list = {1, 2, 3};
    engine::LogCapture capture;
    // Index 5 is beyond the three elements, and the message gives the index and the size. The
    // negative index below is refused too, and neither call alters the list.
    EXPECT_FALSE(ExtensionMethodsList::Swap(list, 0, 5));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Can't swap indexes, the list is out of range : 5 > 3"));
    EXPECT_FALSE(ExtensionMethodsList::Swap(list, -1, 2));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ExtensionMethodsList::Swap(list, 0, 2));
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST(ExtensionMethodsList, SwapRangeTradesPlaces) {
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6};
    // Both ends of a range are included, and the ranges may differ in length and come in either
    // order. Here {5, 6} trades with {0, 1, 2}, so the untouched 3 and 4 between them move one
    // place to the left.
    EXPECT_TRUE(ExtensionMethodsList::SwapRange(list, 5, 6, 0, 2));
    EXPECT_EQ(list, (std::vector<int>{5, 6, 3, 4, 0, 1, 2}));
    engine::LogCapture capture;
    // The last valid index is 6, so an end of 7 is refused although it equals the size. The calls
    // below fail on a reversed range, on ranges sharing indexes 2 and 3, and on a negative start.
    EXPECT_FALSE(ExtensionMethodsList::SwapRange(list, 0, 7, 1, 1));
    EXPECT_TRUE(capture.Contains("out of range : 7 > 7"));
    EXPECT_FALSE(ExtensionMethodsList::SwapRange(list, 3, 1, 5, 6));
    EXPECT_FALSE(ExtensionMethodsList::SwapRange(list, 0, 3, 2, 4)) << "overlapping";
    EXPECT_FALSE(ExtensionMethodsList::SwapRange(list, -1, 0, 2, 3));
    EXPECT_EQ(list, (std::vector<int>{5, 6, 3, 4, 0, 1, 2}));
}

TEST(ExtensionMethodsList, RandomPicksAndContainment) {
    // A fixed seed makes the picks the same on every run.
    engine::Random::Seed(3);
    const std::vector<int> list = {7, 8, 9};
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(ExtensionMethodsList::ContainsAll(list, {ExtensionMethodsList::GetRandomValue(list)}));
    // An empty list has nothing to pick, so the result is the default value of the element type, 0
    // for int.
    EXPECT_EQ(ExtensionMethodsList::GetRandomValue(std::vector<int>{}), 0);
    // Containment ignores how often a value occurs: 9 is asked for twice but is in the list once.
    EXPECT_TRUE(ExtensionMethodsList::ContainsAll(list, {9, 9, 7}));
    EXPECT_FALSE(ExtensionMethodsList::ContainsAll(list, {7, 1}));
    std::vector<int> shuffled = {1, 2, 3, 4, 5};
    ExtensionMethodsList::Shuffle(shuffled);
    EXPECT_TRUE(ExtensionMethodsList::ContainsAll(shuffled, {1, 2, 3, 4, 5}));
}

TEST(Arithmetic, RemapAndItsEmptyRanges) {
    EXPECT_FLOAT_EQ(Arithmetic::Remap(5, 0, 10, 0, 100), 50.0f);
    EXPECT_FLOAT_EQ(Arithmetic::Remap(15, 0, 10, 0, 100), 150.0f) << "not clamped";
    EXPECT_FLOAT_EQ(Arithmetic::Remap(5, 0, 10, 0, 100, 30), 30.0f);
    engine::LogCapture capture;
    // An input range of 3 to 3 has no width to divide by. This call and the two after it each
    // return the lower output bound, 10, and together they log three errors.
    EXPECT_FLOAT_EQ(Arithmetic::Remap(5, 3, 3, 10, 20), 10.0f);
    EXPECT_FLOAT_EQ(Arithmetic::Remap(5, 0, 10, 10, 20, 0), 10.0f);
    EXPECT_FLOAT_EQ(Arithmetic::Remap(5, 2, 2, 10, 20, 5), 10.0f);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(Arithmetic::IntPower(3, 4), 81);
    EXPECT_EQ(Arithmetic::IntPower(-2, 3), -8);
    EXPECT_EQ(Arithmetic::IntPower(7, 0), 1);
    // A negative power would be a fraction, so the integer result is 0.
    EXPECT_EQ(Arithmetic::IntPower(2, -1), 0);
}

class ButtonHubTest : public testing_support::WorldTest {
protected:
    engine::UiButton& Button(const char* name) { return World.CreateObject(name).AddComponent<engine::UiButton>(); }
};

TEST_F(ButtonHubTest, ShowsOneNamedStateAtATime) {
    ButtonHub& hub = World.CreateObject("Hub").AddComponent<ButtonHub>();
    engine::UiButton& idle = Button("Idle");
    engine::UiButton& bonus = Button("Bonus");
    // The null entry checks that switching a state on and off skips missing buttons; it still
    // counts in the list of current buttons, which has size 2.
    hub.states = {{"IdleChestRoom", {&idle}}, {"BonusChestRoom", {&bonus, nullptr}}};
    hub.Show("IdleChestRoom");
    EXPECT_TRUE(idle.GetObject().ActiveSelf());
    hub.Show("BonusChestRoom");
    EXPECT_FALSE(idle.GetObject().ActiveSelf());
    EXPECT_TRUE(bonus.GetObject().ActiveSelf());
    hub.Show("NoSuchState");
    EXPECT_EQ(hub.CurrentState()->name, "BonusChestRoom") << "an unknown name leaves the current state shown";
    EXPECT_EQ(hub.GetCurrentStateButtons().size(), 2u);
    hub.Hide();
    EXPECT_FALSE(bonus.GetObject().ActiveSelf());
    EXPECT_TRUE(hub.GetCurrentStateButtons().empty());

    // The hook is static and shared by all hubs, so it is set back to null at the end to keep it
    // from reaching other tests.
    ButtonHub::UseGradualUnlocks = [] { return true; };
    hub.Show("IdleChestRoom");
    EXPECT_FALSE(hub.GetObject().ActiveSelf()) << "hidden whole while gradual unlocks are on";
    ButtonHub::UseGradualUnlocks = nullptr;
}

}  // namespace

namespace {

class PausePanel : public OstrelPackages::Tech::View<PausePanel> {};
class FadingViewTest : public testing_support::WorldTest {};

TEST_F(FadingViewTest, ShowsAndHidesOverItsTransition) {
    engine::Object& object = World.CreateObject("Pause");
    engine::UiGroup& group = object.AddComponent<engine::UiGroup>();
    // The object is inactive while the view is added, which leaves time to assign m_Group before
    // activation runs the view's creation code.
    object.SetActive(false);
    PausePanel& panel = object.AddComponent<PausePanel>();
    panel.m_Group = &group;
    object.SetActive(true);  // created: hidden, see-through, not interactable
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(group.BlocksInput());
    EXPECT_EQ(PausePanel::Instance(), &panel);

    int shown = 0, hidden = 0, finished = 0;
    engine::Connection a = PausePanel::OnShow.Connect([&] { ++shown; });
    engine::Connection b = PausePanel::OnHide.Connect([&] { ++hidden; });
    engine::Connection c = PausePanel::OnTransitionFinished.Connect([&] { ++finished; });
    panel.Hide();
    EXPECT_EQ(hidden, 1) << "raised even when already hidden";
    EXPECT_FALSE(panel.InTransition());
    panel.Show();
    EXPECT_EQ(shown, 1);
    // Eight frames of 0.02 s give an opacity of about 0.53. The tolerance of 0.08 allows for one
    // frame more or less, about 0.067.
    Step(8);  // 0.16 s of 0.3
    EXPECT_NEAR(group.Alpha(), 0.16f / 0.3f, 0.08f);
    EXPECT_FALSE(group.Interactable()) << "not interactable during the transition";
    Step(10);
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(group.Interactable());
    EXPECT_TRUE(group.BlocksInput());
    // The earlier Hide on a hidden panel started no transition, so only the show is counted.
    EXPECT_EQ(finished, 1);
}

}  // namespace
