// The chest room on the modules' framework: a room of 9 chests and 3 keys built in code from small templates,
// the chest's open animation being the shipped one (its event hands the reward out), stepped at 30 frames a
// second of real time.

#include "tests/game/meta_packages/RewardPoolFixture.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/platform/Haptics.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Utility/ButtonHub.h"
#include "game/meta_packages/ChestRoom/ChestRoom.h"
#include "game/meta_packages/RVModules/RVModuleManager.h"
#include "game/meta_packages/RVModules/RVModuleViews.h"

#include <vector>

namespace reward_pool_test {
namespace {

using namespace OstrelPackages::Meta::ChestRoom;
using namespace OstrelPackages::Meta::RVModule;
using OstrelPackages::Meta::Button::RVModuleButtonHubView;
using OstrelPackages::Tool::ButtonHub;

// At this frame length, Tap's 15 steps are half a second, and the tests' waits are given as frame
// counts.
constexpr float c_Frame = 1.0f / 30.0f;

// RandomCollectibleId 60 is the id of the pool that the chests draw from. A test that passes its
// own pool list must give its pool this id, as the pack test does.
inline constexpr const char* c_ChestModule = R"({"data": [
    {"id": 85, "name": "Chest", "type": "OstrelPackages.Meta.ChestRoom.ChestRoom", "RandomCollectibleId": 60}
]})";

// A chest whose "Visual" plays the shipped chest animation and relays its event; reveals and a key without art.
inline constexpr const char* c_ChestTemplate = R"({"name": "Chest", "components": [
    {"type": "UiRect"}, {"type": "UiImage"}, {"type": "UiButton"},
    {"type": "Chest", "chestVisual": {"ref": "Visual"}, "button": {"ref": ""},
     "chestHidderBig": "Templates/Big", "chestHidderText": "Templates/Text"}],
  "children": [{"name": "Visual", "components": [
    {"type": "UiRect"}, {"type": "Animator", "Controller": "Animations/ChestRoomChest", "UnscaledTime": true},
    {"type": "ChestVisual", "animator": {"ref": "Visual"}, "timeBetweenLoop": 1},
    {"type": "ChestAnimationTrigger", "chest": {"ref": ""}}],
    "children": [{"name": "Glow", "components": [{"type": "UiRect"}]}, {"name": "Lid", "components": [{"type": "UiRect"}]}]}]})";
// The reveal for a single item, an image without a number. The root's name, "Big" here and "Text"
// in the next template, is how the pack test tells which one a chest made.
inline constexpr const char* c_BigReveal = R"({"name": "Big", "components": [
    {"type": "UiRect"}, {"type": "UiImage"}, {"type": "ChestHidder", "image": {"ref": ""}}]})";
inline constexpr const char* c_TextReveal = R"({"name": "Text", "components": [
    {"type": "UiRect"}, {"type": "UiText"}, {"type": "ChestHidder", "text": {"ref": ""}}]})";
inline constexpr const char* c_Key = R"({"name": "Key", "components": [
    {"type": "UiRect"}, {"type": "UiImage"}, {"type": "KeyVisual"}]})";

// Builds a whole room from code: content files, module data, views, chests, keys and the button
// hub. A test calls BuildRoom, optionally AttachHeldFx, then Show, and from there acts through
// taps and the canvas's video result.
class ChestRoomTest : public RewardPoolTest {
protected:
    using Module = OstrelPackages::Meta::RVModule::RVModule;

    void SetUp() override {
        RewardPoolTest::SetUp();
        engine::RegisterUiComponents();
        engine::RegisterAnimationComponents();
        RegisterRVModules();
        // The counts are static and carry over from test to test, so they are reset before each
        // one.
        engine::Haptics::ResetCounts();
    }
    void TearDown() override {
        // A static hook that one test sets. Left in place, it would make the offer count as
        // declined in the tests that run afterwards.
        ButtonHub::UseGradualUnlocks = nullptr;
        RewardPoolTest::TearDown();
    }

    // The order matters: the files are written before Boot and before the templates are loaded
    // from them, and the module patch is attached before the manager is created. The views are
    // wired last, and one frame lets them all start before the test shows the room.
    void BuildRoom(PoolLists lists = {}) {
        const char* content = std::getenv("SHAVINGS_CONTENT_DIR");
        // The shipped animation is copied into the test's own content. Its event is what hands out
        // the reward, so a change to the real clip's timing shows up in these tests.
        WriteContent("Animations/ChestRoomChest.json",
                     foundation_test::ReadText(std::filesystem::path(content ? content : "content") /
                                               "Animations/ChestRoomChest.json"));
        WriteContent("Templates/Chest.json", c_ChestTemplate);
        WriteContent("Templates/Big.json", c_BigReveal);
        WriteContent("Templates/Text.json", c_TextReveal);
        WriteContent("Templates/Key.json", c_Key);
        // Only the module list is replaced. Pools or other lists passed by the test go on to Boot
        // unchanged.
        lists.Modules = c_ChestModule;
        Boot(lists);
        FabricFacade::AttachPatch(OstrelPackages::Tech::Structure::FabricPatch::Create<RVModulePatch>());

        engine::Object& root = World.CreateObject("RVModules");
        root.AddComponent<LinkToView>();
        manager = &root.AddComponent<RVModuleManager>();
        canvas = &World.CreateObject("Canvas").AddComponent<RVModuleCanvasView>();
        engine::Object& room = World.CreateObject("ChestRoomView");
        view = &room.AddComponent<ChestRoomView>();

        engine::Object& areaObject = World.CreateObject("Chests", &room.GetTransform());
        area = &areaObject.AddComponent<ChestArea>();
        area->chest = engine::Resources::Load<engine::Template>("Templates/Chest");
        area->chestGrid = &World.CreateObject("Grid", &areaObject.GetTransform());
        keys = &World.CreateObject("Keys", &room.GetTransform()).AddComponent<KeyArea>();
        keys->keyTemplate = engine::Resources::Load<engine::Template>("Templates/Key");
        engine::Object& best = World.CreateObject("Best", &room.GetTransform());
        best.AddComponent<engine::UiImage>();
        BestRewardArea& bestArea = best.AddComponent<BestRewardArea>();
        bestArea.image = best.GetComponent<engine::UiImage>();

        view->chestArea = area;
        view->keyArea = keys;
        view->bestRewardArea = &bestArea;

        // The hub: the video offer and its decline.
        engine::UiButton& video = World.CreateObject("Video").AddComponent<engine::UiButton>();
        engine::UiButton& decline = World.CreateObject("Decline").AddComponent<engine::UiButton>();
        hub = &World.CreateObject("Hub").AddComponent<ButtonHub>();
        // The hub picks its buttons by state name: none while the room is idle, the video and the
        // decline once the keys are spent.
        hub->states = {{"IdleChestRoom", {}}, {"BonusChestRoom", {&video, &decline}}};
        World.CreateObject("HubView").AddComponent<RVModuleButtonHubView>().buttons = hub;
        Step();
    }
    // Optional. With it, each collected reward stays in flight until LandAll is called. Without
    // it, fx stays null and rewards land at once.
    void AttachHeldFx() {
        Fx().AttachCollectFx(World.CreateObject("Fx").AddComponent<HeldFx>());
        fx = dynamic_cast<HeldFx*>(Fx().CollectFXs().front());
    }
    // The closing action of showing n counts into closings[n]: fixture members, as a room still open when the
    // test ends closes at the teardown.
    void Show(int n) { manager->DisplayRvModule(::RVModule::CHEST_ROOM, [this, n] { ++closings[n]; }); }

    Module& Room() { return *manager->GetRvModule(::RVModule::CHEST_ROOM); }
    RVModuleState State() { return Room().State(); }
    // Goes through at(), so an index past the last chest throws instead of reading beyond the
    // list.
    Chest& ChestAt(size_t i) { return *area->chests.at(i).Get(); }
    // A tap, then the time the open animation takes to reach its event, then the effects landing.
    void Tap(size_t i) {
        // Raises the button's own click signal, so the chest's check for a free key is part of
        // what is tested.
        ChestAt(i).button->OnClick.Raise();
        Step(15, c_Frame);
        if (fx) fx->LandAll();
    }
    // Counts the chests that are still shut. Nine minus the opened ones is what a finished room
    // should report.
    int ClosedChests() {
        int closed = 0;
        for (const auto& chest : area->chests) closed += chest->isOpen ? 0 : 1;
        return closed;
    }
    RVModuleManager* manager = nullptr;
    RVModuleCanvasView* canvas = nullptr;
    ChestRoomView* view = nullptr;
    ChestArea* area = nullptr;
    KeyArea* keys = nullptr;
    ButtonHub* hub = nullptr;
    HeldFx* fx = nullptr;
    // One counter per showing, so a closing action that runs twice, or runs for a later showing,
    // can be told from a correct one.
    int closings[3] = {0, 0, 0};
};

// Nine chests and three keys, with the rewards landing at once and with one effect in flight each time.
class ChestRoomEffectsTest : public ChestRoomTest, public ::testing::WithParamInterface<bool> {};

// Plays the full course twice, once with rewards landing at once and once with an effect held in
// flight. Three keys open chests 0 to 2, the video buys three more keys for chests 3 to 5, and a
// decline then closes the room with three chests shut.
TEST_P(ChestRoomEffectsTest, ThreeKeysOpenThreeChestsTheVideoRefillsThemAndADeclineLeavesThreeShut) {
    const bool effectInFlight = GetParam();
    {
        BuildRoom();
        if (effectInFlight) AttachHeldFx();
        Show(0);
        ASSERT_EQ(State(), RVModuleState::Idle);
        ASSERT_EQ(area->chests.size(), 9u);
        EXPECT_EQ(keys->KeysLeft(), 3);

        // Does by hand what Tap does, because the checks have to run between the animation's event
        // and the landing of the effect.
        for (size_t i = 0; i < 3; ++i) {
            ChestAt(i).button->OnClick.Raise();
            Step(15, c_Frame);
            if (effectInFlight) {
                // One ticket for each opened chest. It is 1 again for the second and third chest,
                // so the earlier ones have been cleared by LandAll.
                EXPECT_EQ(fx->tickets.size(), 1u);
                EXPECT_NE(State(), RVModuleState::Complete) << "waits for the effect";
                fx->LandAll();
            }
            EXPECT_TRUE(ChestAt(i).isOpen);
            EXPECT_NE(ChestAt(i).chestHidder.Get(), nullptr) << "the reward shows in chest " << i;
        }
        // The third tap spent the last key while six chests were still shut, so the room offers
        // the video instead of closing.
        EXPECT_EQ(State(), RVModuleState::Bonus);
        EXPECT_EQ(keys->KeysLeft(), 0);
        EXPECT_EQ(Pool().PickCount(), 3);

        // A tap while no key is left leaves the chest shut, to be opened after the refill.
        Tap(3);
        EXPECT_FALSE(ChestAt(3).isOpen);
        EXPECT_EQ(Pool().PickCount(), 3);

        // Passes in the result of the video offer: true for watched, false for declined. True
        // refills the keys to three and moves the room from Bonus to Special.
        canvas->OnRVCompleted(true);
        EXPECT_EQ(State(), RVModuleState::Special);
        EXPECT_EQ(keys->KeysLeft(), 3);
        EXPECT_EQ(keys->keys.size(), 3u) << "the spent keys are lit again, none added";
        // Chest 3 was tapped without a key before, and opening now shows that the failed tap did
        // not use it up.
        for (size_t i = 3; i < 6; ++i) Tap(i);
        EXPECT_EQ(State(), RVModuleState::Bonus);
        EXPECT_EQ(Pool().PickCount(), 6);

        canvas->OnRVCompleted(false);
        EXPECT_EQ(State(), RVModuleState::Hidden);
        EXPECT_EQ(closings[0], 1);
        EXPECT_EQ(ClosedChests(), 3);
        EXPECT_EQ(Pool().PickCount(), 6) << "the declined video pays nothing";

        // The room is gone: the shut chests' idle loops end with it.
        std::vector<int> giggles;
        // The counts are noted after closing and compared 150 frames, or 5 s, later. With 1 s
        // between loops, a loop that was still running would have added several giggles by then.
        for (const auto& chest : area->chests) giggles.push_back(chest->chestVisual->Giggles());
        Step(150, c_Frame);
        for (size_t i = 0; i < area->chests.size(); ++i) {
            EXPECT_FALSE(ChestAt(i).chestVisual->isAlive);
            EXPECT_EQ(ChestAt(i).chestVisual->Giggles(), giggles[i]) << "chest " << i << " giggled after closing";
        }
    }
}

// Names the two runs by what differs, so a failure reads as "OneInFlight" or "None" instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Effects, ChestRoomEffectsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OneInFlight" : "None"; });

TEST_F(ChestRoomTest, TheSecondShowingRunsOnlyItsOwnClosingAndReusesTheGrid) {
    BuildRoom();
    Show(0);
    // A decline is accepted while the room is still idle with all its keys, and it closes the room
    // just as it does after the offer.
    canvas->OnRVCompleted(false);  // declined at once
    Show(1);
    EXPECT_EQ(State(), RVModuleState::Idle);
    EXPECT_EQ(area->chests.size(), 9u) << "the chests are reused";
    EXPECT_EQ(keys->keys.size(), 3u);
    EXPECT_EQ(Room().ModuleOpenCount(), 2);

    // As many keys as chests: the room closes after the last chest, with no video offer.
    view->keysMax = 9;
    // Raises the lit keys from three to the new maximum, so keysMax has to be set before this
    // call.
    view->FillUpKeys();
    std::vector<RVModuleState> states;
    // Connected after the second showing has begun, so the list holds only the states passed on
    // the way to closing.
    engine::Connection watch = Room().stateChanged.Connect([&](RVModuleState s) { states.push_back(s); });
    // The ninth tap spends the last key and opens the last chest at once. The opened room wins
    // over the empty key row: Closing appears once, and Bonus, the video offer, not at all.
    for (size_t i = 0; i < 9; ++i) Tap(i);
    // Still 1 from the first showing. If the room kept its old closing actions, the second closing
    // would raise this to 2.
    EXPECT_EQ(closings[0], 1);
    EXPECT_EQ(closings[1], 1);
    EXPECT_EQ(State(), RVModuleState::Hidden);
    EXPECT_EQ(std::count(states.begin(), states.end(), RVModuleState::Bonus), 0);
    EXPECT_EQ(std::count(states.begin(), states.end(), RVModuleState::Closing), 1);

    // A third showing closes every chest again and takes the reveals away.
    Show(2);
    EXPECT_EQ(ClosedChests(), 9);
    for (const auto& chest : area->chests) EXPECT_EQ(chest->chestHidder.Get(), nullptr);
}

TEST_F(ChestRoomTest, UnderGradualUnlocksTheOfferCountsAsDeclined) {
    BuildRoom();
    // Set before the showing, and cleared again in TearDown.
    ButtonHub::UseGradualUnlocks = [] { return true; };
    Show(0);
    for (size_t i = 0; i < 3; ++i) Tap(i);
    // No call to OnRVCompleted was made. After the third chest the room declined the offer itself
    // and went on to close.
    EXPECT_EQ(State(), RVModuleState::Hidden);
    EXPECT_EQ(closings[0], 1);
}

TEST_F(ChestRoomTest, IdleLoopsStartATenthApartInRealTimeAndHapticsHonourTheSwitch) {
    BuildRoom();
    Show(0);
    // Showing the room already requests some vibration, so this is the base against which the idle
    // loops are measured.
    const int afterShowing = engine::Haptics::RequestCount();
    EXPECT_GT(afterShowing, 0);
    auto giggled = [&] {
        std::vector<int> counts;
        for (const auto& chest : area->chests) counts.push_back(chest->chestVisual->Giggles());
        return counts;
    };
    Step(32, c_Frame);  // 1.07 s: the first chest's loop (no delay, then 1 s) alone
    EXPECT_EQ(giggled(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // 58 frames in all. The ninth chest is due at 1.8 s and the first chest's second giggle cannot
    // come before 2 s, so 1.93 s falls in the short span where each chest has giggled exactly
    // once.
    Step(26, c_Frame);  // 1.93 s: each chest once, the ninth 0.8 s after the first
    EXPECT_EQ(giggled(), (std::vector<int>(9, 1)));
    EXPECT_GT(engine::Haptics::RequestCount(), afterShowing);

    // Switched off while the room is open, so the setting has to be looked up at each vibration
    // and not just once when the room is shown.
    engine::Settings::Instance().SetInt("VibrationsStatus", 0);
    const int before = engine::Haptics::RequestCount();
    Tap(0);
    Step(60, c_Frame);
    // Proves that the tap worked, so the unchanged count below means silence and not a room where
    // nothing happened. The other eight chests also went on with their loops during those 2 s.
    EXPECT_TRUE(ChestAt(0).isOpen);
    EXPECT_EQ(engine::Haptics::RequestCount(), before) << "the room vibrated with vibrations off";
}

TEST_F(ChestRoomTest, APackOfOneKindShowsItsAmountAndASingleRewardItsIconAlone) {
    // The bag (10 coins) first, then the fallback A.
    WriteContent("Database/Config/Release/PackConfig.json", c_Packs);
    PoolLists lists;
    // The pool holds a single entry, 30, and leaves out what was already picked. The first draw
    // takes the bag and empties the pool, so the second draw gets the fallback, 11.
    lists.Pools = R"({"data": [{"id": 60, "name": "Pool", "collectiblesIds": [30], "weights": [1],
        "excludePickedElements": true, "fallbackId": 11}]})";
    BuildRoom(lists);
    Show(0);
    Tap(0);
    Tap(1);
    ASSERT_NE(ChestAt(0).chestHidder.Get(), nullptr);
    ASSERT_NE(ChestAt(1).chestHidder.Get(), nullptr);
    EXPECT_EQ(ChestAt(0).content.amount, 10);
    // An amount of 10 needs a number, so the text reveal is used. The single item in the next
    // chest gets the image reveal.
    EXPECT_EQ(ChestAt(0).chestHidder->GetObject().Name(), "Text");
    EXPECT_EQ(ChestAt(1).content.amount, 1);
    EXPECT_EQ(ChestAt(1).chestHidder->GetObject().Name(), "Big");
    // Showing a reward is not enough: the ten coins and the one item must also have reached the
    // player's stock.
    EXPECT_EQ(Item(c_Coins).Amount(), 10);
    EXPECT_EQ(Owned(c_A), 1);
}

// Tests the key row alone, in a world of its own, without module data or a content folder.
TEST(KeyAreaTest, SetKeysLightsSpentKeysBeforeMakingNewOnes) {
    engine::World world;
    engine::RegisterUiComponents();
    OstrelPackages::Meta::RVModule::RegisterRVModules();
    KeyArea& area = world.CreateObject("Keys").AddComponent<KeyArea>();
    area.keyTemplate = engine::Template::Parse(nlohmann::json::parse(c_Key), "Key");
    area.SetKeys(3);
    ASSERT_EQ(area.keys.size(), 3u);
    EXPECT_EQ(area.KeysLeft(), 3);
    EXPECT_TRUE(area.UseAKey());
    EXPECT_FALSE(area.keys[0]->isKeyEnable) << "the first lit key is spent first";
    // Asks for three lit keys while two are lit and one is spent. The spent key is lit again and
    // the row stays at three. Making a new key instead would leave four in the row.
    area.SetKeys(3);
    EXPECT_EQ(area.keys.size(), 3u);
    EXPECT_EQ(area.KeysLeft(), 3);
    // The key lit again counts like the others, so exactly three uses succeed. The fourth is
    // refused by the return value, and the row then reports no key available.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(area.UseAKey());
    EXPECT_FALSE(area.UseAKey());
    EXPECT_FALSE(area.IsAKeyAvailable());
}

}  // namespace
}  // namespace reward_pool_test
