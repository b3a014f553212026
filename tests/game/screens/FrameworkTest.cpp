// Anchors, the safe-area mapping, fading groups and the widgets' hand-over between screens.

#include "engine/tween/Tweens.h"
#include "game/screens/Anchors.h"
#include "game/screens/SafeCanvas.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/screens/ViewProgressBar.h"
#include "tests/game/screens/ScreensFixture.h"

#include <optional>

namespace {

using engine::Vector2;
using Ostrel::Helper::Anchors;
using Ostrel::Helper::Edge;
using namespace screens_testing;

void ExpectNear(const Vector2& actual, const Vector2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// On a 1000 x 2000 screen.
TEST_F(ScreensTest, SafeAnchorsAddTheOffsetThenScaleThenClamp) {
    struct Case {
        const char* what;
        std::optional<engine::Rect> safe;
        Vector2 rawMin, rawMax, min, max;
    };
    const engine::Rect bottomInset(0, 100, 1000, 1800);  // p = (0, 0.05), s = (1, 0.9)
    const engine::Rect sideInset(50, 0, 900, 2000);      // p = (0.05, 0), s = (0.9, 1)
    const Case cases[] = {
        {"full screen keeps the anchors", std::nullopt, {0.2f, 0.4f}, {0.6f, 0.8f}, {0.2f, 0.4f}, {0.6f, 0.8f}},
        {"full screen clamps to 0..1", std::nullopt, {-0.2f, 0.3f}, {1.5f, 0.6f}, {0.0f, 0.3f}, {1.0f, 0.6f}},
        {"bottom inset, whole screen", bottomInset, {0, 0}, {1, 1}, {0.0f, 0.05f}, {1.0f, 0.945f}},
        {"bottom inset, outside 0..1", bottomInset, {-0.2f, -0.5f}, {1.3f, 1.4f}, {0.0f, 0.05f}, {1.0f, 0.95f}},
        {"bottom inset, a centred point", bottomInset, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.495f}, {0.5f, 0.495f}},
        {"side inset, a centred point", sideInset, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.495f, 0.5f}, {0.495f, 0.5f}},
        {"side inset, the left edge", sideInset, {0, 0.1f}, {0.1f, 0.2f}, {0.05f, 0.1f}, {0.135f, 0.2f}},
    };
    for (const Case& c : cases) {
        if (c.safe) engine::Screen::SetSafeArea(*c.safe);
        else engine::Screen::ClearSafeArea();
        const Anchors safe(c.rawMin, c.rawMax, true);
        ExpectNear(safe.Min(), c.min, std::string(c.what) + " min");
        ExpectNear(safe.Max(), c.max, std::string(c.what) + " max");
        ExpectNear(safe.Size(), c.max - c.min, std::string(c.what) + " size");
        ExpectNear(safe.RawMin(), c.rawMin, std::string(c.what) + " raw min");
        // Unmapped anchors are the raw ones, even outside 0..1.
        const Anchors raw(c.rawMin, c.rawMax, false);
        ExpectNear(raw.Min(), c.rawMin, std::string(c.what) + " unmapped min");
        ExpectNear(raw.Max(), c.rawMax, std::string(c.what) + " unmapped max");
    }
    engine::Screen::SetSafeArea(bottomInset);
    ExpectNear(SafeCanvas::RatioSafeScreen(), {1.0f, 0.9f}, "ratio");
}

TEST_F(ScreensTest, OffScreenAndCentreAnchorsKeepTheSizeOrCollapseIt) {
    const Anchors widget({0.2f, 0.4f}, {0.6f, 0.5f}, false);
    struct Case {
        Edge edge;
        Vector2 min, max;
    };
    const Case cases[] = {
        {Edge::UP, {0.2f, 1.0f}, {0.6f, 1.1f}},
        {Edge::DOWN, {0.2f, -150.1f}, {0.6f, -150.0f}},
        {Edge::RIGHT, {1.0f, 0.4f}, {1.4f, 0.5f}},
        {Edge::LEFT, {-0.4f, 0.4f}, {0.0f, 0.5f}},
        {static_cast<Edge>(7), {0.2f, 1.0f}, {0.6f, 1.1f}},  // unknown edges leave by the top
    };
    for (const Case& c : cases) {
        const Anchors off = widget.GetOffScreenAnchors(c.edge);
        const std::string what = "edge " + std::to_string(static_cast<int>(c.edge));
        ExpectNear(off.Min(), c.min, what);
        ExpectNear(off.Max(), c.max, what);
        ExpectNear(off.Size(), widget.Size(), what + " size");
    }
    const Anchors centre = Anchors({0.2f, 0.4f}, {0.6f, 0.8f}, false).GetCenterAnchors();
    ExpectNear(centre.Min(), {0.4f, 0.6f}, "centre min");
    ExpectNear(centre.Max(), {0.4f, 0.6f}, "centre max");
}

// A widget takes its anchors once: a safe area that changes later is not followed, and its rect keeps the
// designed anchors until a screen slides it.
TEST_F(ScreensTest, AWidgetCapturesItsSafeAnchorsOnceAtWakeUp) {
    engine::Screen::SetSafeArea({0, 100, 1000, 1800});
    engine::Object& object = World.CreateObject("Widget");
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.SetAnchors({0, 0}, {1, 1});
    object.AddComponent<engine::UiGroup>();
    auto& widget = object.AddComponent<ViewComponent>();
    engine::Screen::ClearSafeArea();
    ExpectNear(widget.InitAnchors().Min(), {0.0f, 0.05f}, "min");
    ExpectNear(widget.InitAnchors().Max(), {1.0f, 0.945f}, "max");
    ExpectNear(rect.AnchorMin(), {0, 0}, "rect untouched");
}

TEST_F(ScreensTest, FadeToStopsTheRunningFadeWhileHideAndShowLeaveItRunning) {
    engine::Object& object = World.CreateObject("Panel");
    auto& group = object.AddComponent<engine::UiGroup>();
    group.SetAlpha(0.8f);
    group.SetInteractable(false);
    auto& panel = object.AddComponent<ViewGroup>();

    // FadeTo(from, to) jumps to the start, clamps the end and replaces a fade going the other way.
    panel.FadeTo(1.0f, 0.0f, 1.0f, 0.0f);
    Step(25, 0.02f);
    panel.FadeTo(0.3f, 1.5f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.3f);
    float last = group.Alpha();
    for (int frame = 0; frame < 30; ++frame) {  // at 30 frames a second
        Step(1, 1.0f / 30.0f);
        EXPECT_GE(group.Alpha(), last) << "frame " << frame;
        last = group.Alpha();
    }
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);

    // HideGroup in the middle of a fade: hidden at once, and the fade carries on from there.
    panel.FadeTo(0.0f, 1.0f, 1.0f, 0.0f);
    Step(15, 1.0f / 30.0f);
    panel.HideGroup();
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(panel.IsInteractable());
    EXPECT_FALSE(group.BlocksInput());
    Step(1, 1.0f / 30.0f);
    EXPECT_GT(group.Alpha(), 0.0f);
    Step(30, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);

    // Back to the designed state; IsInteractable switches input blocking with it.
    panel.ShowGroupByDefault();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.8f);
    EXPECT_FALSE(group.Interactable());
    EXPECT_TRUE(group.BlocksInput());
    panel.SetInteractable(true);
    EXPECT_TRUE(panel.IsInteractable());
    EXPECT_TRUE(group.BlocksInput());

    // The one-value form fades from where it stands, after its delay.
    group.SetAlpha(0.5f);
    panel.FadeTo(0.0f, 0.5f, 0.5f);
    Step(10, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    Step(20, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

TEST_F(ScreensTest, AGroupWithoutAUiGroupIsReportedAndDoesNothing) {
    engine::LogCapture log;
    auto& bare = Make<ViewGroup>("Bare");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Bare' has no UiGroup"));
    bare.FadeTo(0.0f, 1.0f, 1.0f, 0.0f);
    bare.HideGroup();
    bare.SetInteractable(true);
    EXPECT_FALSE(bare.IsInteractable());
    Step(5);
}

// The score slides from its place on the menu to its place on the game screen; from below the screen when the
// menu's score, or the menu itself, is gone. Showing again restarts the slide from the start.
TEST_F(ScreensTest, TheScoreIsHandedOverAndADestroyedWidgetReadsAsAbsent) {
    WriteContent("S/MainMenuView.json", ScreenJson("Menu", "MainMenuView", "", "[0.1, 0.6]", "[0.5, 0.7]"));
    WriteContent("S/GameView.json", ScreenJson("Game", "HandOverGame", "", "[0.3, 0.8]", "[0.7, 0.9]"));
    OpenContent();
    struct Case {
        const char* what;
        bool destroyScore, destroyMenu;
        Vector2 startMin;
    };
    const Case cases[] = {
        {"menu score there", false, false, {0.1f, 0.6f}},
        {"menu score destroyed", true, false, {0.3f, -150.1f}},
        {"menu destroyed", false, true, {0.3f, -150.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIManager& manager = MakeManager({"S/MainMenuView", "S/GameView"});
        Change(GameState::IDLE);
        MainMenuView* menu = manager.GetView<MainMenuView>();
        ASSERT_TRUE(menu);
        Score* menuScore = nullptr;
        ASSERT_TRUE(menu->TryGetViewComponent(menuScore));
        if (c.destroyScore) World.Destroy(&menuScore->GetObject());
        if (c.destroyMenu) World.Destroy(&menu->GetObject());
        Step();
        if (c.destroyScore) {
            EXPECT_FALSE(manager.GetView<MainMenuView>()->HasViewComponent<Score>());
        }

        Change(GameState::PLAY);
        GameView* game = manager.GetView<GameView>();
        ASSERT_TRUE(game);
        Score* score = nullptr;
        ASSERT_TRUE(game->TryGetViewComponent(score));
        ExpectNear(score->Rect()->AnchorMin(), c.startMin, "start");
        Step(20, 1.0f / 30.0f);
        EXPECT_GT(score->Rect()->AnchorMin().y, c.startMin.y);
        // Shown again mid-slide, with nothing before it: from below the screen again, not from where it is.
        game->Show(nullptr);
        ExpectNear(score->Rect()->AnchorMin(), {0.3f, -150.1f}, "restart");
        Step(40, 1.0f / 30.0f);
        ExpectNear(score->Rect()->AnchorMin(), {0.3f, 0.8f}, "arrived");
        if (c.destroyMenu) {
            // A screen destroyed under the manager is none from then on: its states show nothing.
            EXPECT_EQ(manager.GetView<MainMenuView>(), nullptr);
            Change(GameState::IDLE);
            EXPECT_EQ(manager.CurrentView(), game);
        }
        World.Destroy(&manager.GetObject());
        Step();
    }
}

// After a reload of "Main" the bar of the old scene is gone, and Instance with it.
TEST_F(ScreensTest, TheProgressBarInstanceIsNoneOnceItsBarIsDestroyed) {
    engine::Object& bar = World.CreateObject("Bar");
    bar.AddComponent<engine::UiRect>();
    bar.AddComponent<engine::UiGroup>();
    auto& progress = bar.AddComponent<ViewProgressBar>();
    ASSERT_EQ(ViewProgressBar::Instance(), &progress);
    LevelManagerScript::OnLengthProgress.Raise(0.25f);
    EXPECT_FLOAT_EQ(progress.Progress(), 0.75f);
    progress.SetProgress(1.5f);
    EXPECT_FLOAT_EQ(progress.Progress(), 1.0f);
    World.Destroy(&bar);
    Step();
    EXPECT_EQ(ViewProgressBar::Instance(), nullptr);
    LevelManagerScript::OnLengthProgress.Raise(0.5f);  // nothing hears it any more
}

}  // namespace
