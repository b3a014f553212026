/*
 * Follows a view through its life: creation, binding to the fabric on its first frame, waiting for
 * view models, fading, and disposal. Fades are driven by timers that the TimeManager advances at
 * fixed steps of 0.02 s, so the fixture creates a manager and the tests turn fade durations into
 * step counts with a few to spare. The fabric is reached through static calls, and the test view
 * keeps static switches and counters too, so what a test leaves in them matters to the next one.
 */
#include "game/foundation/Structure/CanvasView.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/foundation/Structure/View.h"
#include "game/foundation/Structure/ViewModel.h"
#include "game/foundation/Time/TimeManager.h"
#include "tests/game/foundation/FoundationFixture.h"

#include "engine/ui/UiGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace OstrelPackages::Tech::Structure;
using OstrelPackages::Tech::Database;
using OstrelPackages::Tech::TimeManager;

class LevelViewModel : public ViewModel {
public:
    // Cleared before the model is added, this holds back readiness until MakeReady is called, so
    // arrival and readiness can be tested apart.
    bool readyOnInit = true;
    void MakeReady() { OnInitializationComplete(); }

protected:
    void InitializeViewModel() override {
        if (readyOnInit) OnInitializationComplete();
    }
    void DisposeManaged() override {}
    void DisposeUnmanaged() override {}
};

// A separate type that still converts to LevelViewModel, so it would fit a slot waiting for one.
class LateLevelViewModel : public LevelViewModel {};

class FadeView : public View {
public:
    // The switches are static because OnInitialization reads them during binding. They must be set
    // before the first frame, and SetUp clears them. The disposal counter is not cleared there, so
    // a test that compares it sets it to 0 itself.
    static inline bool s_WaitForLevel = false;
    static inline bool s_StartVisible = false;
    static inline int s_Disposals = 0;
    int readyCount = 0;
    int changedCount = 0;
    LevelViewModel* level = nullptr;

protected:
    void OnInitialization(FabricRetailer& retailer) override {
        visibilityChanged.Add<&FadeView::OnChanged>(this);
        // The pointer may still be null after this call; OnViewModelAdded then passes the slot to
        // FillArrived when a model arrives.
        if (s_WaitForLevel) level = WaitViewModel<LevelViewModel>(retailer);
        if (s_StartVisible) SetVisibilityState(Visibility::Visible);
    }
    void OnViewModelAdded(FabricRetailer&, IViewModel& viewModel) override { FillArrived(viewModel, level); }
    void OnViewModelsReady() override { ++readyCount; }
    void DisposeManaged() override {
        ++s_Disposals;
    }

private:
    void OnChanged(View&) { ++changedCount; }
};

class ViewTest : public foundation_test::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        FadeView::s_WaitForLevel = false;
        FadeView::s_StartVisible = false;
        ShipTestContent();
        // Without a manager a timer starts but never advances, so no fade would finish.
        World.CreateObject("Time").AddComponent<TimeManager>();
        Database::Initialize();
    }

    FadeView& MakeView(float fading = 0.2f) {
        FadeView& view = World.CreateObject("View").AddComponent<FadeView>();
        // Setting the duration after AddComponent is early enough, because the view binds only on
        // its first frame.
        view.fadingDuration = fading;
        return view;
    }
};

TEST_F(ViewTest, BindsOnItsFirstFrameAndStartsHidden) {
    FadeView& view = MakeView();
    EXPECT_FALSE(view.IsBound());
    Step();
    EXPECT_TRUE(view.IsBound());
    EXPECT_EQ(view.readyCount, 1) << "nothing awaited: ready inside the binding";
    EXPECT_EQ(view.Alpha(), 0.0f);
    EXPECT_FALSE(view.GetObject().ActiveSelf());
    EXPECT_EQ(FabricFacade::GetViews<FadeView>().size(), 1u);
}

TEST_F(ViewTest, ViewSetVisibleInItsOwnCodeStartsShown) {
    FadeView::s_StartVisible = true;
    FadeView& view = MakeView(0.1f);
    Step();
    EXPECT_TRUE(view.GetObject().ActiveSelf()) << "not switched off at binding";
    EXPECT_EQ(view.Alpha(), 1.0f);
    EXPECT_EQ(view.GetVisibility(), Visibility::Visible);
    view.SetVisibility(false);
    // A fade of 0.1 s takes 5 fixed steps; the other 3 are margin.
    Step(8);
    EXPECT_EQ(view.GetVisibility(), Visibility::Hidden);
    EXPECT_FALSE(view.GetObject().ActiveSelf());
}

TEST_F(ViewTest, FadeStateMachineWithHideDuringFadeIn) {
    FadeView& view = MakeView(0.2f);  // 10 fixed steps
    Step();
    view.SetVisibility(true);
    EXPECT_TRUE(view.GetObject().ActiveSelf());
    // Five of the ten steps bring the opacity to about one half.
    Step(5);
    const float halfway = view.Alpha();
    EXPECT_NEAR(halfway, 0.5f, 0.06f);
    EXPECT_EQ(view.GetVisibility(), Visibility::Hidden) << "the stored visibility changes at the end of a fade";

    view.SetVisibility(false);  // reverses from the current opacity
    // Two accepted requests give a count of 2 although neither fade has ended. The two ignored
    // requests below leave it there.
    EXPECT_EQ(view.changedCount, 2);
    view.SetVisibility(false);  // already fading out: ignored
    view.SetVisibility(true);   // object still active: ignored, the fade-out completes
    EXPECT_EQ(view.changedCount, 2);
    Step();
    EXPECT_LT(view.Alpha(), halfway);
    Step(12);
    EXPECT_EQ(view.Alpha(), 0.0f);
    EXPECT_EQ(view.GetVisibility(), Visibility::Hidden);
    EXPECT_FALSE(view.GetObject().ActiveSelf()) << "the fade ended: the restarted timer was advanced";

    view.SetVisibility(true);
    Step(12);
    EXPECT_EQ(view.Alpha(), 1.0f);
    EXPECT_EQ(view.GetVisibility(), Visibility::Visible);
    EXPECT_TRUE(view.GetObject().ActiveSelf());
}

TEST_F(ViewTest, ZeroFadingDurationEndsAtOnce) {
    FadeView& view = MakeView(0.0f);
    Step();
    view.SetVisibility(true);
    EXPECT_EQ(view.Alpha(), 1.0f);
    EXPECT_EQ(view.GetVisibility(), Visibility::Visible);
}

TEST_F(ViewTest, ShowBeforeBindingWaitsForTheBinding) {
    FadeView& view = MakeView(0.1f);
    view.SetVisibility(true);  // no fade timer yet
    EXPECT_EQ(view.changedCount, 0);
    Step();
    EXPECT_TRUE(view.GetObject().ActiveSelf()) << "the kept request fades the view in once bound";
    Step(8);
    EXPECT_EQ(view.GetVisibility(), Visibility::Visible);
}

TEST_F(ViewTest, WaitsForViewModelsThatArriveLaterOrGetReadyLater) {
    FadeView::s_WaitForLevel = true;
    FadeView& view = MakeView();
    Step();
    EXPECT_EQ(view.AwaitedViewModelCount(), 1);
    EXPECT_EQ(view.readyCount, 0);
    auto level = std::make_shared<LevelViewModel>();
    level->readyOnInit = false;
    FabricFacade::Retailer().AddViewModel(level);
    // The slot is filled as soon as the model arrives, but the view reports ready only once the
    // model does.
    EXPECT_EQ(view.level, level.get());
    EXPECT_EQ(view.readyCount, 0);
    level->MakeReady();
    EXPECT_EQ(view.readyCount, 1);
    EXPECT_EQ(view.AwaitedViewModelCount(), 0);
    // Done waiting: a later view model that fits the slot changes nothing.
    FabricFacade::Retailer().AddViewModel(std::make_shared<LateLevelViewModel>());
    EXPECT_EQ(view.level, level.get());
    EXPECT_EQ(view.AwaitedViewModelCount(), 0);
    EXPECT_EQ(view.readyCount, 1);
}

TEST_F(ViewTest, FabricDisposalDisposesEveryBoundViewOnce) {
    FadeView::s_Disposals = 0;
    FadeView& a = MakeView();
    MakeView();
    MakeView();
    Step();
    ASSERT_EQ(FabricFacade::fabric().views.size(), 3u);
    // The walk must cope with views leaving the list as it goes; skipping one would leave the
    // disposal count below 3.
    FabricFacade::Dispose();  // each view unbinds itself while the fabric walks its list
    EXPECT_TRUE(FabricFacade::fabric().views.empty());
    EXPECT_EQ(FadeView::s_Disposals, 3);
    World.Destroy(&a.GetObject());
    Step();
    EXPECT_EQ(FadeView::s_Disposals, 3) << "destroying a disposed view disposes nothing more";
}

TEST_F(ViewTest, DestroyedViewUnbindsItself) {
    FadeView& view = MakeView();
    Step();
    view.SetVisibility(true);
    World.Destroy(&view.GetObject());
    // The fade would need 10 steps, so 20 go well past the point where its timer would have ended.
    Step(20);  // the fade timer of the destroyed view must not call back into it
    EXPECT_TRUE(FabricFacade::fabric().views.empty());
}

class PanelView : public CanvasView {
protected:
    void DisposeManaged() override {}
};

TEST_F(ViewTest, CanvasViewFadesItsGroupAndBlocksInputWhileShown) {
    PanelView& view = World.CreateObject("Panel").AddComponent<PanelView>();
    view.fadingDuration = 0.1f;
    Step();
    engine::UiGroup& group = view.OpacityGroup();
    EXPECT_EQ(view.GetObject().GetComponent<engine::UiGroup>(), &group) << "added when missing";
    EXPECT_EQ(group.Alpha(), 0.0f);
    view.SetVisibility(true);
    // Input is blocked from the start of the fade-in and released at the start of the fade-out,
    // without waiting for the opacity to reach its end value.
    EXPECT_TRUE(group.BlocksInput());
    Step(8);
    EXPECT_EQ(group.Alpha(), 1.0f);
    view.SetVisibility(false);
    EXPECT_FALSE(group.BlocksInput());
}

}  // namespace
