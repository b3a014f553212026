/*
 * Covers how services, view models and patches find each other and how they are disposed. A
 * retailer holds the registered view models and services; a service names the view model classes
 * it needs as template arguments and completes once, when they are all present and ready. Patches
 * supply both kinds, a Fabric attaches and disposes the patches, FabricFacade gives static access
 * to a shared Fabric, and FabricTailor drives that one from the world's events. The test classes
 * write their disposals to a common journal, so that order and number can be compared.
 */
#include "game/foundation/Structure/Fabric.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/foundation/Structure/FabricTailor.h"
#include "game/foundation/Structure/PatchRegistry.h"
#include "game/foundation/Structure/Service.h"
#include "game/foundation/Structure/ViewModel.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OstrelPackages::Tech::Structure;

// One list for the whole process, returned by reference so that tests can empty it. Disposals in
// other tests may add to it as well, so a test that reads it has to clear it first.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The number makes each instantiation a class of its own, which the retailer's lookup by exact
// class needs to tell them apart. It also marks the journal entries, as in "vm2 managed".
template <int N>
class TestViewModel : public ViewModel {
public:
    // When false, the view model is registered and initialised but stays not ready until the test
    // calls MakeReady.
    bool readyOnInit = true;
    int initializeCount = 0;

    // Opens the protected completion call to the tests, so that readiness can come later than
    // registration.
    void MakeReady() { OnInitializationComplete(); }

protected:
    void InitializeViewModel() override {
        ++initializeCount;
        if (readyOnInit) OnInitializationComplete();
    }
    void DisposeManaged() override { Journal().push_back("vm" + std::to_string(N) + " managed"); }
    void DisposeUnmanaged() override { Journal().push_back("vm" + std::to_string(N) + " unmanaged"); }
};
using ScoreViewModel = TestViewModel<1>;
using ShopViewModel = TestViewModel<2>;
// Of another run-time class, so registered beside a ScoreViewModel, yet it would fit a ScoreViewModel slot.
class LateScoreViewModel : public ScoreViewModel {};

// A service with freely chosen view model slots that records the calls it gets, so that a test can
// check how often each came.
template <class... VMs>
class CountingService : public Service<VMs...> {
public:
    int completeCount = 0;
    int updateCount = 0;
    // Keeps the argument of each call in order, so that a repeated or missing notification shows.
    std::vector<bool> pausedCalls;
    // Heads the journal entries; the patches below set it to tell their services apart.
    std::string name = "service";

    using Service<VMs...>::viewModel;
    void Update() override { ++updateCount; }

protected:
    void OnInitializationComplete() override { ++completeCount; }
    void Paused(bool isPause) override { pausedCalls.push_back(isPause); }
    void DisposeManaged() override {
        // The override still calls the base, so the service's own clean-up is not cut out by the
        // journal entry.
        Service<VMs...>::DisposeManaged();
        Journal().push_back(name + " managed");
    }
    void DisposeUnmanaged() override { Journal().push_back(name + " unmanaged"); }
};
using ScoreService = CountingService<ScoreViewModel>;

// Adds nothing but a run-time class of its own, for the test of exact lookup.
class DerivedScoreService : public ScoreService {};

// The four orders in which a service and the view model it needs can arrive.
struct ArrivalCase {
    const char* Name;
    bool ViewModelFirst;
    // False means the test makes the view model ready itself, after both sides have been added.
    bool ReadyOnArrival;
};

TEST(Service, CompletesOnceWhateverTheOrderOfArrival) {
    const ArrivalCase cases[] = {
        {"view model registered and ready", true, true},
        {"view model registered, ready later", true, false},
        {"service first, view model arrives ready", false, true},
        {"service first, view model arrives not ready", false, false},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FabricRetailer retailer;
        auto vm = std::make_shared<ScoreViewModel>();
        vm->readyOnInit = c.ReadyOnArrival;
        auto service = std::make_shared<ScoreService>();
        // Stays at -1 if the announcement never comes. The handler notes the count at the moment
        // AddService announces the service, which tells completion inside that call from
        // completion later on.
        int completeWhenAnnounced = -1;
        engine::Connection announced = retailer.serviceAdded.Connect(
            [&](FabricRetailer&, IService&) { completeWhenAnnounced = service->completeCount; });

        if (c.ViewModelFirst) retailer.AddViewModel(vm);
        retailer.AddService<IService>(service);
        if (!c.ViewModelFirst) retailer.AddViewModel(vm);

        // Only the first case has all it needs when the service is added, so it expects 1 at the
        // announcement; the other three expect 0.
        const bool readyAtOnce = c.ViewModelFirst && c.ReadyOnArrival;
        EXPECT_EQ(completeWhenAnnounced, readyAtOnce ? 1 : 0) << "completion inside AddService";
        // Both have arrived by now in whichever order, so readiness alone decides whether the
        // service is complete.
        EXPECT_EQ(service->completeCount, c.ReadyOnArrival ? 1 : 0);
        if (!c.ReadyOnArrival) {
            // Being registered is not enough: a view model that is not ready still counts as
            // awaited.
            EXPECT_EQ(service->AwaitedViewModelCount(), 1);
            vm->MakeReady();
        }
        EXPECT_EQ(service->completeCount, 1);
        EXPECT_EQ(service->AwaitedViewModelCount(), 0);
        EXPECT_EQ(service->viewModel, vm.get());
        // Further changes of readiness do not complete it again.
        vm->SetIsReady(false);
        vm->SetIsReady(true);
        EXPECT_EQ(service->completeCount, 1);
        // Done waiting: a later view model that fits the slot changes nothing.
        retailer.AddViewModel(std::make_shared<LateScoreViewModel>());
        EXPECT_EQ(service->viewModel, vm.get());
        EXPECT_EQ(service->AwaitedViewModelCount(), 0);
        EXPECT_EQ(service->completeCount, 1);
    }
}

TEST(Service, WaitsForEveryViewModelOfItsSlots) {
    FabricRetailer retailer;
    auto score = std::make_shared<ScoreViewModel>();
    score->readyOnInit = false;
    auto shop = std::make_shared<ShopViewModel>();
    auto service = std::make_shared<CountingService<ScoreViewModel, ShopViewModel>>();
    retailer.AddViewModel(score);
    retailer.AddService<IService>(service);
    // One view model is registered but not ready and the other is not registered at all; both
    // slots count as awaited, which gives 2.
    EXPECT_EQ(service->AwaitedViewModelCount(), 2);
    retailer.AddViewModel(shop);
    // The shop view model arrived ready, but the score slot is still open and holds completion
    // back.
    EXPECT_EQ(service->completeCount, 0);
    score->MakeReady();
    EXPECT_EQ(service->completeCount, 1);
    EXPECT_EQ(service->AwaitedViewModelCount(), 0);
}

TEST(Service, RunningStateStartsOffAndPausesOnlyOnChange) {
    Fabric fabric;
    auto service = std::make_shared<ScoreService>();
    fabric.retailer.AddService<IService>(service);
    fabric.Update();
    EXPECT_EQ(service->updateCount, 0) << "no update before the first focus-gained notification";
    fabric.OnApplicationFocus(true);
    // The second notification changes nothing, so it must not add another Paused call.
    fabric.OnApplicationFocus(true);
    fabric.Update();
    EXPECT_EQ(service->updateCount, 1);
    fabric.OnApplicationFocus(false);
    fabric.Update();
    EXPECT_EQ(service->updateCount, 1);
    // Three focus notifications make two changes: gaining focus gives Paused(false), losing it
    // gives Paused(true).
    EXPECT_EQ(service->pausedCalls, (std::vector<bool>{false, true}));
}

TEST(Retailer, LooksUpExactClassesAndKeepsTheFirstOfEach) {
    FabricRetailer retailer;
    auto first = std::make_shared<ScoreViewModel>();
    auto second = std::make_shared<ScoreViewModel>();
    retailer.AddViewModel(first);
    retailer.AddViewModel(second);
    EXPECT_EQ(retailer.viewModels.size(), 1u);
    EXPECT_EQ(first->initializeCount, 1);
    EXPECT_EQ(second->initializeCount, 0) << "the duplicate is never initialised";
    EXPECT_EQ(retailer.GetViewModel<ScoreViewModel>(), first.get());
    EXPECT_EQ(retailer.GetViewModel<ShopViewModel>(), nullptr);

    // Handed over as an IService, yet found below as DerivedScoreService: the object's own class
    // counts, not the type it was passed as.
    auto derived = std::make_shared<DerivedScoreService>();
    retailer.AddService<IService>(derived);
    EXPECT_EQ(retailer.GetService<ScoreService>(), nullptr) << "a base class does not match";
    EXPECT_EQ(retailer.GetService<DerivedScoreService>(), derived.get());
}

TEST(Service, DisposedServiceLeavesNoHandlerBehind) {
    FabricRetailer retailer;
    auto service = std::make_shared<ScoreService>();
    retailer.AddService<IService>(service);  // waits for a ScoreViewModel
    // Disposing removes the handler with which a waiting service listens for new view models, so
    // it has to come before the test lets go of the service.
    service->Dispose();
    service.reset();
    auto vm = std::make_shared<ScoreViewModel>();
    retailer.AddViewModel(vm);  // must not reach the freed service
    EXPECT_EQ(retailer.viewModelAdded.HandlerCount(), 0u);
}

// Supplies a view model and the service that waits for it. Each of the two writes two journal
// entries when disposed, so this patch accounts for four.
class ScorePatch : public FabricPatch {
protected:
    void FillCollections() override {
        viewModels.push_back(std::make_shared<ScoreViewModel>());
        auto service = std::make_shared<ScoreService>();
        service->name = "score service";
        services.push_back(service);
    }
};

class ShopPatch : public FabricPatch {
protected:
    void FillCollections() override {
        viewModels.push_back(std::make_shared<ShopViewModel>());
        auto service = std::make_shared<CountingService<ShopViewModel>>();
        service->name = "shop service";
        services.push_back(service);
    }
};

// Brings a second view model of the class ScorePatch already supplies, so the retailer turns it
// down when both are attached.
class TwinScorePatch : public FabricPatch {
protected:
    void FillCollections() override { viewModels.push_back(std::make_shared<ScoreViewModel>()); }
};

TEST(Fabric, DisposesPatchesFromTheLastAttachedServicesFirst) {
    Journal().clear();
    Fabric fabric;
    fabric.AttachPatch(FabricPatch::Create<ScorePatch>());
    fabric.AttachPatch(FabricPatch::Create<ShopPatch>());
    ASSERT_EQ(fabric.retailer.services.size(), 2u);
    fabric.Dispose();
    // A repeated call must dispose nothing more; extra entries would break the comparison below.
    fabric.Dispose();
    // The shop patch came last and goes first. Within a patch the service goes before the view
    // model it points to, and in each object the managed part goes before the unmanaged.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"shop service managed", "shop service unmanaged", "vm2 managed",
                                                   "vm2 unmanaged", "score service managed", "score service unmanaged",
                                                   "vm1 managed", "vm1 unmanaged"}));
    EXPECT_TRUE(fabric.patches.empty());
    EXPECT_TRUE(fabric.retailer.viewModels.empty());
}

TEST(Fabric, DetachLeavesWhatAnotherPatchRegistered) {
    Journal().clear();
    Fabric fabric;
    fabric.AttachPatch(FabricPatch::Create<ScorePatch>());
    fabric.AttachPatch(FabricPatch::Create<TwinScorePatch>());  // its view model is a duplicate: not registered
    // The temporary only tells which class to detach; the patch removed is the one attached above.
    fabric.DettachPatch(TwinScorePatch{});
    EXPECT_TRUE(Journal().empty()) << "nothing of the twin was registered, so nothing is disposed";
    EXPECT_EQ(fabric.patches.size(), 1u);
    // The twin's view model has the same class as the registered one, so a detach that went by
    // class alone would have removed the wrong one here.
    EXPECT_NE(fabric.retailer.GetViewModel<ScoreViewModel>(), nullptr);
}

TEST(FabricFacade, AttachesOneOfEachPatchClass) {
    FabricFacade::AttachPatch(FabricPatch::Create<ScorePatch>());
    FabricFacade::AttachPatch(FabricPatch::Create<ScorePatch>());
    EXPECT_EQ(FabricFacade::fabric().patches.size(), 1u);
    FabricFacade::DettachPatch(ShopPatch{});  // not attached: ignored
    EXPECT_EQ(FabricFacade::fabric().patches.size(), 1u);
    // The facade's fabric is shared by the whole process, so it has to be emptied for the tests
    // that follow.
    FabricFacade::Dispose();
    EXPECT_TRUE(FabricFacade::fabric().patches.empty());
}

// Inherits the score view model and service, so attaching it also brings a ScoreService that can
// be looked up.
class CollectiblePatch : public ScorePatch {};
class TradePatch : public FabricPatch {
protected:
    void FillCollections() override {}
};

TEST(PatchRegistry, OrdersPatchesAsTheProgramDefinesThem) {
    PatchRegistry::Clear();
    PatchRegistry::Register<ShopPatch>("ShopPatch");
    PatchRegistry::Register<ScorePatch>("SomeLaterPatch");
    PatchRegistry::Register<TradePatch>("TradePatch");
    PatchRegistry::Register<CollectiblePatch>("CollectiblePatch");
    engine::LogCapture capture;
    // A name registered twice brings a warning and no second entry: the list below has TradePatch
    // once.
    PatchRegistry::Register<TradePatch>("TradePatch");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "TradePatch"));
    std::vector<std::string> names;
    for (const auto& entry : PatchRegistry::Ordered()) names.push_back(entry.Name);
    // Neither registration order nor the alphabet: ShopPatch was registered first and comes third.
    // The registered name decides, not the class, so ScorePatch appears as SomeLaterPatch, at the
    // end.
    EXPECT_EQ(names, (std::vector<std::string>{"CollectiblePatch", "TradePatch", "ShopPatch", "SomeLaterPatch"}));
    PatchRegistry::Clear();
}

// Needs the foundation's fixture because a starting tailor initialises the database, which reads
// the content and data folders.
class TailorTest : public foundation_test::FoundationTest {};

TEST_F(TailorTest, BootsAttachesRunsAndDisposesOnce) {
    Journal().clear();
    PatchRegistry::Clear();
    PatchRegistry::Register<ShopPatch>("ShopPatch");
    PatchRegistry::Register<CollectiblePatch>("CollectiblePatch");
    ShipTestContent();

    engine::Object& root = World.CreateObject("Root");
    // Adding the component already boots everything, before any frame runs. The patches and the
    // content therefore have to be registered and shipped before this line.
    root.AddComponent<FabricTailor>();
    ASSERT_TRUE(OstrelPackages::Tech::Database::IsInitialized());
    Fabric& fabric = FabricFacade::fabric();
    ASSERT_EQ(fabric.patches.size(), 2u);
    // ShopPatch was registered first, yet the collectible patch is attached ahead of it.
    EXPECT_NE(dynamic_cast<CollectiblePatch*>(fabric.patches[0].get()), nullptr) << "definition order";
    EXPECT_EQ(root.GetScene(), &World.Scenes().Persistent());

    auto* score = fabric.retailer.GetService<ScoreService>();
    ASSERT_NE(score, nullptr);
    Step();  // Start stands for the first focus gained; LateUpdate updates running services
    EXPECT_EQ(score->updateCount, 1);
    Step();
    EXPECT_EQ(score->updateCount, 2);

    World.Shutdown();  // focus lost, pause (writes the store), quit (disposes)
    EXPECT_FALSE(OstrelPackages::Tech::Database::IsInitialized());
    EXPECT_TRUE(fabric.patches.empty());
    const size_t disposals = Journal().size();
    // Two patches, each with a service and a view model, and two entries for each object: 2 x 2 x
    // 2 = 8.
    EXPECT_EQ(disposals, 8u);
    World.Destroy(&root);
    Step();
    EXPECT_EQ(Journal().size(), disposals) << "the destroy after quit disposes nothing more";
    PatchRegistry::Clear();
}

TEST_F(TailorTest, DestroyWithoutQuitDisposesToo) {
    Journal().clear();
    PatchRegistry::Clear();
    PatchRegistry::Register<ScorePatch>("CollectiblePatch");
    ShipTestContent();
    engine::Object& root = World.CreateObject("Root");
    root.AddComponent<FabricTailor>();
    // No frame has run and no quit was sent, so the disposal has to come from the destroy itself.
    World.Destroy(&root);
    Step();
    // One patch with a service and a view model, two entries each.
    EXPECT_EQ(Journal().size(), 4u);
    EXPECT_FALSE(OstrelPackages::Tech::Database::IsInitialized());
    PatchRegistry::Clear();
}

}  // namespace
