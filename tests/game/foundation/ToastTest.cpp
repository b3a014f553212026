/*
 * Checks ToastManager through its static interface: a test asks for toasts, steps frames of 0.02
 * s, then looks at the list of live toasts and at the canvas that parents them. The manager's
 * state is static and would outlive a test, so the fixture resets it both before and after each
 * one. The look of the toasts comes from a content file that the fixture writes, so durations and
 * sort order are compared with known numbers.
 */
#include "game/foundation/Toast/ToastManager.h"
#include "tests/game/foundation/FoundationFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

using OstrelPackages::Tool::Toast;
using OstrelPackages::Tool::ToastManager;

class ToastTest : public foundation_test::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        ToastManager::Reset();
        // The tests rely on these values: the 1.0 s duration sets their frame counts, and order 30
        // is compared with the canvas. The file is written before the content is opened.
        WriteContent("ToastData.json", R"({"m_Duration": 1.0, "m_OrderInLayer": 30, "m_FontColor": [1, 1, 0, 1]})");
        OpenContent();
    }
    void TearDown() override {
        ToastManager::Reset();
        FoundationTest::TearDown();
    }
};

TEST_F(ToastTest, TwoToastsInOneFrameLiveUntilEachFadesOut) {
    ToastManager::NewToast("Video not ready yet");
    ToastManager::NewToast("Second");
    ASSERT_EQ(ToastManager::Toasts().size(), 2u);
    engine::Canvas& canvas = ToastManager::Canvas();
    EXPECT_EQ(canvas.GetObject().Name(), "ToastCanvas");
    EXPECT_EQ(canvas.GetObject().Layer(), 5);
    EXPECT_EQ(canvas.SortOrder(), 30);
    Toast* first = ToastManager::Toasts()[0];
    EXPECT_EQ(first->GetObject().Name(), "Toast | Video not ready yet");
    EXPECT_EQ(first->Message(), "Video not ready yet");
    const engine::UiRect* rect = engine::UiRect::Of(first->GetObject());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0.2f, 0.75f));
    EXPECT_EQ(rect->AnchorMax(), engine::Vector2(0.8f, 0.85f));
    EXPECT_EQ(rect->SizeDelta(), engine::Vector2(0.0f));
    EXPECT_EQ(ToastManager::Toasts()[1]->GetTransform().Parent(), &canvas.GetTransform()) << "same place, same canvas";

    Step(10);  // 0.2 s: faded in
    EXPECT_EQ(first->GetObject().GetComponent<engine::UiGroup>()->Alpha(), 1.0f);
    // 50 frames in all, or 1.0 s. With a fade-in of about 0.1 s before the full second, the
    // fade-out has not begun; the 30 frames after this reach 1.6 s, past its end.
    Step(40);  // still inside its second
    EXPECT_EQ(ToastManager::Toasts().size(), 2u);
    Step(30);
    EXPECT_TRUE(ToastManager::Toasts().empty()) << "both faded out and went";
}

TEST_F(ToastTest, FadesOnTimeWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0.0f);
    ToastManager::NewToast("Paused");
    // 70 frames make 1.4 s against a life of about 1.2 s. The toast can only end here if its fades
    // do not depend on scaled time, which stands still.
    Step(70);  // about 0.1 s in, 1 s shown, about 0.1 s out
    EXPECT_TRUE(ToastManager::Toasts().empty());
}

TEST_F(ToastTest, CanvasSurvivesSceneLoadsAndIsMadeAgainWhenGone) {
    ToastManager::NewToast("Before the load");
    engine::Canvas* canvas = &ToastManager::Canvas();
    World.Scenes().SetBuildList({"Loading", "Main"});
    World.Scenes().Load("Main", engine::LoadMode::Single);
    Step();
    EXPECT_EQ(&ToastManager::Canvas(), canvas);
    EXPECT_EQ(ToastManager::Toasts().size(), 1u) << "the toast on screen survived with its canvas";

    // The toasts are children of the canvas, so they go with it. The next request must then build
    // a fresh canvas and not reuse the destroyed one.
    World.Destroy(&canvas->GetObject());
    Step();
    ToastManager::NewToast("After");
    EXPECT_NE(&ToastManager::Canvas(), nullptr);
    EXPECT_FALSE(ToastManager::Canvas().IsDestroyed());
    EXPECT_EQ(ToastManager::Toasts().size(), 1u) << "only the new toast; the destroyed one is gone";
}

TEST_F(ToastTest, MissingLookShowsNothing) {
    engine::Resources::Close();
    ToastManager::Reset();
    engine::LogCapture capture;
    ToastManager::NewToast("Nobody sees this");
    EXPECT_TRUE(capture.Contains(
        engine::LogLevel::Error,
        "ToastData is missing, generate a new one here : OstrelPackages/ToastManager/CreateToastData"));
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error,
                         "ToastData is missing, generate a new one here : OstrelPackages/Toast/Create Toast Data"));
    EXPECT_TRUE(ToastManager::Toasts().empty());
}

}  // namespace
