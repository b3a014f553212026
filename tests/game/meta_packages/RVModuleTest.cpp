/*
 * Runs the rewarded-video modules over a booted data layer, from the JSON records through the view
 * model to the views and the manager. Room classes are registered under the type names in the
 * records before the patch is attached, because a record whose class is not registered gets no
 * module. Most tests then show a module, feed it a play or a video outcome, and read its state and
 * the reward pool all records but one share. The view tests add an effect player that holds its
 * tickets, so the time between paying a reward and its landing can be observed.
 */
#include "tests/game/meta_packages/RewardPoolFixture.h"

#include "engine/ui/UiButton.h"
#include "game/foundation/Utility/ButtonHub.h"
#include "game/meta_packages/RVModules/RVModuleListener.h"
#include "game/meta_packages/RVModules/RVModuleManager.h"
#include "game/meta_packages/RVModules/RVModuleViews.h"

#include <vector>

namespace reward_pool_test {
namespace {

using namespace OstrelPackages::Meta::RVModule;
using OstrelPackages::Meta::Button::RVModuleButtonHubView;
using OstrelPackages::Tool::ButtonHub;
using Module = OstrelPackages::Meta::RVModule::RVModule;

// Adds nothing to the base but a type of its own. SubRoom derives from it so that a lookup by
// exact class can be told apart from one that accepts subclasses.
class TestRoom : public Module {
public:
    using Module::Module;
};
class SubRoom : public TestRoom {
public:
    using TestRoom::TestRoom;
};
// Like the chest room, its watched video refills the room and pays nothing.
class RefillRoom : public Module {
public:
    using Module::Module;
    // Neither branch collects anything, so no effect is started on behalf of this room's video.
    // The canvas test relies on that: a watched video has to leave the module in Special.
    void RVCompleted(bool completed) override {
        if (completed)
            Special();
        else
            Closing();
    }
};

// Record 85 needs some class under the chest room's name to be built at all, and the manager tests
// need that module.
class StandInChestRoom : public Module {
public:
    using Module::Module;
};

// Has to stay equal to the type of record 85. The registry is searched with it, and the error for
// a chest room that cannot be displayed is expected to contain it.
constexpr const char* c_ChestRoomName = "OstrelPackages.Meta.ChestRoom.ChestRoom";

// Records in data order: a subclass first, two of one class, a refill room with a multiplier of 0, a class
// nobody registered, a pool that is only coins, and the game's chest room.
inline constexpr const char* c_Modules = R"({"data": [
    {"id": 79, "name": "Sub", "type": "Tests.Rooms.SubRoom", "RandomCollectibleId": 60},
    {"id": 80, "name": "Room", "type": "Tests.Rooms.TestRoom", "rvMultiplier": 3, "RandomCollectibleId": 60},
    {"id": 81, "name": "Second room", "type": "Tests.Rooms.TestRoom", "RandomCollectibleId": 60},
    {"id": 82, "name": "Refill", "type": "Tests.Rooms.RefillRoom", "rvMultiplier": 0, "RandomCollectibleId": 60},
    {"id": 83, "name": "Unknown", "type": "Tests.Rooms.Nope", "RandomCollectibleId": 60},
    {"id": 84, "name": "Coins only", "type": "Tests.Rooms.TestRoom", "RandomCollectibleId": 1},
    {"id": 85, "name": "Chest", "type": "OstrelPackages.Meta.ChestRoom.ChestRoom", "RandomCollectibleId": 60}
]})";

// The screen of TestRoom: it collects a reward at each play.
class TestRoomView : public RVModuleView {
public:
    // Ties the view to one class through the registry, so TestRoom must be registered before a
    // view is used. Modules of other classes leave the view hidden.
    const RVModuleClass* RVType() const override { return RVModuleRegistry::Of<TestRoom>(); }
    engine::Transform* Root() const override { return nullptr; }
    // Keeps the full sequence, so a test can check the order of states and that none came twice.
    void OnRVModuleStateChange(RVModuleState state) override { seen.push_back(state); }
    // Collects at once, without an animation of its own. A Play therefore reaches the effect
    // player within the same call.
    void PlayCollect(ICollectible*) override { CollectReward(1); }
    std::vector<RVModuleState> seen;
};

class RVModuleTest : public RewardPoolTest {
protected:
    void SetUp() override {
        RewardPoolTest::SetUp();
        RegisterRVModules();
        RVModuleRegistry::Register<TestRoom>("Tests.Rooms.TestRoom");
        RVModuleRegistry::Register<SubRoom>("Tests.Rooms.SubRoom");
        RVModuleRegistry::Register<RefillRoom>("Tests.Rooms.RefillRoom");
        // Until the game's chest room registers itself, a plain room stands in under its name.
        if (!RVModuleRegistry::Find(c_ChestRoomName)) RVModuleRegistry::Register<StandInChestRoom>(c_ChestRoomName);
    }
    // Replaces the module list alone; the pool keeps the fixture's default of three collectibles
    // that are excluded once picked. The patch comes after Boot because it needs the started data
    // layer.
    void BootModules() {
        PoolLists lists;
        lists.Modules = c_Modules;
        Boot(lists);
        AttachModules();
    }
    // Separate from BootModules because a relaunch with Quit and Start needs the patch again, but
    // must not write the content anew.
    void AttachModules() {
        FabricFacade::AttachPatch(OstrelPackages::Tech::Structure::FabricPatch::Create<RVModulePatch>());
    }

    // Looked up on each call, so it also gives the right view model after a relaunch. The patch
    // must be attached, since the result is dereferenced unchecked.
    RVModuleViewModel& Modules() { return *FabricFacade::Retailer().GetViewModel<RVModuleViewModel>(); }
    // Searches by record id, as two records may share a class. Asking for a record that was not
    // built, such as 83, throws instead of returning null.
    Module& ModuleOf(int configId) {
        for (const auto& module : Modules().Modules())
            if (module->config->id == configId) return *module;
        throw std::runtime_error("no module");
    }
    // Gives null for a name nobody registered, which the tests use to pass an unknown class to
    // Show.
    const RVModuleClass* Class(const char* name) { return RVModuleRegistry::Find(name); }
};

TEST_F(RVModuleTest, ModulesAreBuiltOnlyForRegisteredClassesWithAWeightedPool) {
    // Opened before the boot, because the errors about bad records are logged while the modules
    // are built.
    engine::LogCapture capture;
    BootModules();
    ASSERT_TRUE(Modules().IsReady());
    std::vector<int> built;
    for (const auto& module : Modules().Modules()) built.push_back(module->config->id);
    // Two of the seven records are left out: 83 has no registered class, and 84 names collectible
    // 1, which is no pool. The rest keep their data order.
    EXPECT_EQ(built, (std::vector<int>{79, 80, 81, 82, 85}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Tests.Rooms.Nope"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "collectible 1 is no weighted reward pool"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "multiplier of 0"));
    // A multiplier of 0 is reported but does not cost the record its module; it counts as 1.
    EXPECT_EQ(ModuleOf(82).RvMultiplier(), 1);

    // The exact class is shown, the first of its records; a subclass is not its base.
    Modules().Show(Class("Tests.Rooms.TestRoom"));
    // Record 79 comes earlier but is a SubRoom, and 81 has the same class but comes later, so 80
    // is the match.
    EXPECT_EQ(Modules().Current(), &ModuleOf(80));
    EXPECT_EQ(Modules().ModuleType()->shortName, "TestRoom");
    Modules().Show<SubRoom>();
    EXPECT_EQ(Modules().Current(), &ModuleOf(79));
    EXPECT_EQ(ModuleOf(80).State(), RVModuleState::Hidden) << "showing another hides the current one";
    // The class is null here, and the module already shown stays current.
    Modules().Show(Class("Tests.Rooms.Nope"));
    EXPECT_EQ(Modules().Current(), &ModuleOf(79));
}

TEST_F(RVModuleTest, StatesRaiseOnlyOnAChangeAndTheOpenCountIsSaved) {
    BootModules();
    std::vector<const RVModuleClass*> changes;
    std::vector<RVModuleState> states;
    // The listeners write into local vectors, so the connections are kept in variables and reset
    // before the data layer quits.
    engine::Connection c1 = Modules().moduleChange.Connect([&](const RVModuleClass* type) { changes.push_back(type); });
    engine::Connection c2 = Modules().stateChange.Connect([&](RVModuleState state) { states.push_back(state); });
    const RVModuleClass* room = Class("Tests.Rooms.TestRoom");

    Modules().Show(room);
    Modules().Show(room);  // already current: no new module change, no new state, one more opening
    EXPECT_EQ(changes, (std::vector<const RVModuleClass*>{room}));
    EXPECT_EQ(states, (std::vector<RVModuleState>{RVModuleState::Idle}));
    EXPECT_EQ(Modules().ModuleOpenCount(), 2);
    // Each opening also raises the pool's show count, which the override rows of a pool are
    // matched against.
    EXPECT_EQ(Pool().ShowCount(), 2);

    Modules().Complete();
    Modules().Complete();
    Modules().Hide();
    EXPECT_EQ(states, (std::vector<RVModuleState>{RVModuleState::Idle, RVModuleState::Complete, RVModuleState::Hidden}));
    // Hiding raises the module change with a null class. The second Hide below finds nothing
    // current and raises nothing.
    EXPECT_EQ(changes, (std::vector<const RVModuleClass*>{room, nullptr}));
    EXPECT_EQ(Modules().Current(), nullptr);
    Modules().Hide();
    EXPECT_EQ(changes.size(), 2u);
    c1.Reset();
    c2.Reset();

    Quit();
    Start();
    AttachModules();
    // The count is stored per record, not per class: 80 and 81 are both TestRoom, yet 81 still has
    // 0.
    EXPECT_EQ(ModuleOf(80).ModuleOpenCount(), 2);
    EXPECT_EQ(ModuleOf(81).ModuleOpenCount(), 0);
}

TEST_F(RVModuleTest, VideoOutcomesPayTheDrawnRewardAndAPlayWithoutAModuleDoesNothing) {
    BootModules();
    std::vector<ICollectible*> drawn;
    engine::Connection c = Modules().collected.Connect([&](ICollectible* reward) { drawn.push_back(reward); });
    // With nothing shown, neither a play nor a video outcome may draw from the pool.
    Modules().Play(true);  // no module shown
    Modules().ApplyRVBonuses(true);
    EXPECT_TRUE(drawn.empty());

    Modules().Show(Class("Tests.Rooms.TestRoom"));
    Modules().Play(true);
    ASSERT_EQ(drawn.size(), 1u);
    ICollectible* reward = drawn[0];
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Playing);
    // A watched video with a multiplier of 3: the drawn reward three times, the state kept.
    Modules().ApplyRVBonuses(true);
    // One reward times the multiplier of 3 gives 3, so the Play before it announced the reward
    // without paying it.
    EXPECT_EQ(reward->Amount(), 3);
    EXPECT_EQ(Pool().Last(), reward);
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Playing);

    // Skipped: one reward, then closing.
    ICollectible* next = Pool().Next();
    // No seed is set, so the pending reward may be either collectible left. Comparing with its
    // earlier amount works for both.
    const double before = next->Amount();
    Modules().ApplyRVBonuses(false);
    // The multiplier of 3 is not applied to a skipped video.
    EXPECT_EQ(next->Amount(), before + 1);
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Closing);
}

// ---- Views ----

class RVModuleViewTest : public RVModuleTest {
protected:
    // The data layer has to be running before the effect player can be attached to its effect
    // service.
    void SetUp() override {
        RVModuleTest::SetUp();
        BootModules();
        Fx().AttachCollectFx(World.CreateObject("Fx").AddComponent<HeldFx>());
        // Stays null when the service lists no player or its first is of another type.
        fx = Fx().CollectFXs().empty() ? nullptr : dynamic_cast<HeldFx*>(Fx().CollectFXs()[0]);
    }
    HeldFx* fx = nullptr;
};

TEST_F(RVModuleViewTest, AWatchedVideoCompletesAfterItsEffectsAndOneThatPaysNothingLeavesNoWait) {
    RVModuleCanvasView& canvas = World.CreateObject("Canvas").AddComponent<RVModuleCanvasView>();
    Step();
    ASSERT_TRUE(canvas.IsBound());
    ASSERT_NE(fx, nullptr);

    Modules().Show(Class("Tests.Rooms.TestRoom"));
    canvas.OnRVCompleted(true);
    EXPECT_TRUE(canvas.WaitsForEffects());
    // The reward is already paid, but HeldFx still keeps its ticket, and the canvas completes the
    // module when the last effect has landed.
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Idle) << "still flying";
    fx->LandAll();
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Complete);
    EXPECT_FALSE(canvas.WaitsForEffects());

    // The refill room's video pays nothing: no wait is left to complete it after a later reward's effects.
    Modules().Show(Class("Tests.Rooms.RefillRoom"));
    canvas.OnRVCompleted(true);
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Special);
    EXPECT_FALSE(canvas.WaitsForEffects());
    // An unrelated reward starts an effect of its own. Had the refill left a wait behind, landing
    // this effect would move the module from Special to Complete.
    Model().Collect(c_A, 1, "Test", 0);
    fx->LandAll();
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Special);

    // Without any effect player the module completes at once.
    Fx().DettachCollectFx(*fx);
    Modules().Show(Class("Tests.Rooms.TestRoom"));
    canvas.OnRVCompleted(true);
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Complete);
}

TEST_F(RVModuleViewTest, AModuleScreenShowsForItsClassAndCompletesWhenItsRewardHasLanded) {
    TestRoomView& view = World.CreateObject("Room").AddComponent<TestRoomView>();
    Step();
    Modules().Show(Class("Tests.Rooms.RefillRoom"));
    EXPECT_FALSE(view.IsShown());
    EXPECT_TRUE(view.seen.empty());

    Modules().Show(Class("Tests.Rooms.TestRoom"));
    ASSERT_TRUE(view.IsShown());
    // While shown, the view is the source that effects for the pool's collectibles start from;
    // hiding it has to withdraw that again, as checked at the end.
    EXPECT_EQ(Fx().GetSourceFor(Item(c_A)), &view);
    Modules().Play(true);
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Playing);
    fx->LandAll();
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Complete);
    // Hidden comes first because the view is told the state the module has when it takes it on,
    // before the showing turns it Idle.
    EXPECT_EQ(view.seen, (std::vector<RVModuleState>{RVModuleState::Hidden, RVModuleState::Idle, RVModuleState::Playing,
                                                     RVModuleState::Complete}));

    // With no effect player the reward completes the module at once.
    Fx().DettachCollectFx(*fx);
    Modules().Play(true);
    EXPECT_EQ(Modules().ModuleState(), RVModuleState::Complete);
    // One pick for each of the two plays, with or without an effect player.
    EXPECT_EQ(Pool().PickCount(), 2);
    Modules().Hide();
    EXPECT_FALSE(view.IsShown());
    EXPECT_EQ(Fx().GetSourceFor(Item(c_A)), nullptr);
}

TEST_F(RVModuleViewTest, TheManagerRunsEachClosingActionOncePerShowing) {
    engine::Object& root = World.CreateObject("RVModules");
    LinkToView& link = root.AddComponent<LinkToView>();
    RVModuleManager& manager = root.AddComponent<RVModuleManager>();
    Step();
    // The enum value leads to the module through the registered class name, here the one built
    // from record 85.
    Module* chest = manager.GetRvModule(::RVModule::CHEST_ROOM);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->config->id, 85);

    int first = 0, second = 0;
    manager.DisplayRvModule(::RVModule::CHEST_ROOM, [&] { ++first; });
    EXPECT_EQ(chest->State(), RVModuleState::Idle);
    ASSERT_NE(link.FadeTimer(), nullptr);
    EXPECT_TRUE(link.FadeTimer()->IsRunning()) << "the link fades out while a module shows";
    // Closing runs the action and Hide follows it, so this pair would count 2 if the action were
    // not dropped after its first run.
    chest->Closing();
    chest->Hide();
    EXPECT_EQ(first, 1);

    // A second showing in the same process runs only its own action; hidden without closing, it still runs.
    manager.DisplayRvModule(::RVModule::CHEST_ROOM, [&] { ++second; });
    Modules().Hide();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Nothing is left waiting that a later showing could run by mistake.
    EXPECT_EQ(manager.PendingClosings(), 0u);
    EXPECT_EQ(chest->ModuleOpenCount(), 2);
}

TEST_F(RVModuleViewTest, WithoutAModuleTheClosingActionRunsAtOnceAndIsLogged) {
    // The chest room's record is booted here too; this manager lacks the link and the frame step
    // that the one in the test before was given.
    RVModuleManager& manager = World.CreateObject("Bare").AddComponent<RVModuleManager>();
    engine::LogCapture capture;
    int closed = 0;
    manager.DisplayRvModule(::RVModule::CHEST_ROOM, [&] { ++closed; });
    // The action runs inside the call, so a caller waiting for the room to close is not left
    // hanging.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c_ChestRoomName));
}

TEST_F(RVModuleViewTest, TheButtonHubShowsTheStatesOfTheShownClassAndAnOfferItCannotShowIsDeclined) {
    auto button = [&](const char* name) -> engine::UiButton& {
        return World.CreateObject(name).AddComponent<engine::UiButton>();
    };
    engine::UiButton& idle = button("Idle");
    engine::UiButton& bonus = button("Bonus");
    ButtonHub& hub = World.CreateObject("Hub").AddComponent<ButtonHub>();
    // The keys are the state's name followed by the short name of the module's class, so Idle of
    // TestRoom looks up IdleTestRoom.
    hub.states = {{"IdleTestRoom", {&idle}}, {"BonusTestRoom", {&bonus}}};
    // Puts the bonus button up before the view exists, so finding it hidden after the step shows
    // that the view cleared the hub.
    hub.Show("BonusTestRoom");
    RVModuleButtonHubView& view = World.CreateObject("HubView").AddComponent<RVModuleButtonHubView>();
    view.buttons = &hub;
    Step();
    EXPECT_FALSE(bonus.GetObject().ActiveSelf()) << "the buttons start hidden";

    Modules().Show(Class("Tests.Rooms.TestRoom"));
    EXPECT_TRUE(idle.GetObject().ActiveSelf());
    Modules().Bonus();
    EXPECT_FALSE(idle.GetObject().ActiveSelf());
    EXPECT_TRUE(bonus.GetObject().ActiveSelf());
    Modules().Hide();
    EXPECT_FALSE(bonus.GetObject().ActiveSelf());

    // Gradual unlocks switch the whole hub off: the offer is taken as declined, so the room closes.
    ButtonHub::UseGradualUnlocks = [] { return true; };
    Modules().Show(Class("Tests.Rooms.TestRoom"));
    Modules().Bonus();
    // The hook is static and would also switch off the hubs of later tests, so it is cleared
    // before the check.
    ButtonHub::UseGradualUnlocks = nullptr;
    EXPECT_EQ(ModuleOf(80).State(), RVModuleState::Closing);
}

TEST_F(RVModuleViewTest, AListenerShowsTheRootsOfTheModulesState) {
    engine::Object& idleRoot = World.CreateObject("IdleRoot");
    engine::Object& bonusRoot = World.CreateObject("BonusRoot");
    RVModuleListener& listener = World.CreateObject("Listener").AddComponent<RVModuleListener>();
    // Hidden has no pair, so both roots are off until the module is shown.
    listener.displayPairs = {{&idleRoot, RVModuleState::Idle}, {&bonusRoot, RVModuleState::Bonus}};
    // Bound to one module, not to a class: record 81 has the same class but would not drive these
    // roots.
    listener.Bind(&ModuleOf(80));
    Step();
    EXPECT_FALSE(idleRoot.ActiveSelf());
    EXPECT_FALSE(bonusRoot.ActiveSelf());
    Modules().Show(ModuleOf(80));
    EXPECT_TRUE(idleRoot.ActiveSelf());
    ModuleOf(80).Bonus();
    EXPECT_FALSE(idleRoot.ActiveSelf());
    EXPECT_TRUE(bonusRoot.ActiveSelf());
}

}  // namespace
}  // namespace reward_pool_test
