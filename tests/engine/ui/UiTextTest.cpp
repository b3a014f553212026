#include "engine/diagnostics/AllocationCounter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using engine::UiRect;
using engine::UiText;

class UiTextTest : public ui_test::UiTest {
protected:
    UiTextTest() {
        Rect = &MakeElement("Message", MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60});
        Label = &Rect->GetObject().AddComponent<UiText>();
    }
    UiRect* Rect = nullptr;
    UiText* Label = nullptr;
};

TEST_F(UiTextTest, BestFitFollowsTheTextAndTheRect) {
    ASSERT_TRUE(engine::Font::Default());
    Label->SetBestFit(true);
    Label->SetBestFitSizes(30, 50);
    Label->SetText("Video not ready yet");
    Step();
    const float fitted = Label->Layout().Size;
    EXPECT_GE(fitted, 30.0f);
    EXPECT_LE(fitted, 50.0f);

    Label->SetText("Video not ready yet, try again later");
    Step();
    EXPECT_LT(Label->Layout().Size, fitted);

    Rect->SetSizeDelta({2000, 200});
    Step();
    EXPECT_FLOAT_EQ(Label->Layout().Size, 50.0f);
}

// A screen's widget collapsing to its centre and growing back, its rect at other sizes each time as at a real
// frame rate: the label scales the layout of its largest rect instead of fitting (and rasterising) every size.
TEST_F(UiTextTest, ABestFitLabelCollapsingWithItsRectScalesOneLayoutAndFitsWhereItStops) {
    ASSERT_TRUE(engine::Font::Default());
    Label->SetBestFit(true);
    Label->SetBestFitSizes(8, 200);
    Label->SetAlignment(engine::UiAlignment::Center);
    Label->SetText("RESTART");
    Rect->SetSizeDelta({600, 120});
    Step();
    const float rest = Label->DrawnLayout().Size;
    auto collapseAndGrow = [&](float phase) {
        for (int frame = 0; frame < 24; ++frame) {
            const float t = std::abs(1.0f - (static_cast<float>(frame) + phase) / 12.0f);
            Rect->SetSizeDelta({600 * t, 120 * t});
            Step();
            const engine::TextLayoutResult& drawn = Label->DrawnLayout();
            EXPECT_LE(drawn.Extent.x, 600 * t + 0.01f);
            EXPECT_LE(drawn.Extent.y, 120 * t + 0.01f);
            EXPECT_NEAR(drawn.Size, rest * std::min(t, 1.0f), 0.01f);
        }
    };
    collapseAndGrow(0.0f);
    {
        const engine::diagnostics::AllocationScope allocations;
        collapseAndGrow(0.37f);
        EXPECT_EQ(allocations.Count(), 0u);
    }

    // At rest in a smaller rect, it is fitted again: the next frame draws the best fit, not the scaled layout.
    Rect->SetSizeDelta({300, 60});
    Step();
    Step();
    const float settled = Label->DrawnLayout().Size;
    EXPECT_EQ(settled, Label->Layout().Size);
    EXPECT_EQ(settled, std::floor(settled));

    // Collapsed to nothing, it draws nothing, whatever its text becomes.
    Rect->SetSizeDelta({0, 0});
    Step();
    Label->SetText("RESTART 2");
    Step();
    Step();
    EXPECT_EQ(Label->DrawnLayout().LineCount, 0);
    EXPECT_EQ(Ui.DrawList().QuadCount(), 0u);
}

// A score popping in: first shown at half its size, it grows to its rect over half a second at 30 frames a
// second. It is fitted again only every fifth of growth or so, drawn at the size it would be fitted at, and fitted
// exactly where it stops.
TEST_F(UiTextTest, ABestFitLabelGrowingPastItsFirstRectFitsEveryFewFramesNotEveryFrame) {
    ASSERT_TRUE(engine::Font::Default());
    Label->SetBestFit(true);
    Label->SetBestFitSizes(8, 400);
    Label->SetAlignment(engine::UiAlignment::Center);
    Label->SetText("3 107");
    Rect->SetSizeDelta({600, 160});
    Step();
    Step();
    const float full = Label->DrawnLayout().Size;

    auto popIn = [&](float width, float height) {
        int allocatingFrames = 0;
        for (int frame = 0; frame <= 15; ++frame) {
            const float t = 0.5f + 0.5f * static_cast<float>(frame) / 15.0f;
            Rect->SetSizeDelta({width * t, height * t});
            const engine::diagnostics::AllocationScope allocations;
            Step();
            if (allocations.Count() > 0) ++allocatingFrames;
            const engine::TextLayoutResult& drawn = Label->DrawnLayout();
            EXPECT_LE(drawn.Extent.x, width * t + 0.01f);
            EXPECT_NEAR(drawn.Size, full * t * width / 600.0f, full * 0.05f) << "frame " << frame;
        }
        return allocatingFrames;
    };
    // A rect it never had, as at the first show of a screen.
    EXPECT_LE(popIn(900, 240), 5);
    Step();
    EXPECT_EQ(Label->DrawnLayout().Size, Label->Layout().Size);

    // Capped at its largest size, it is not drawn any larger while the rect grows.
    Label->SetBestFitSizes(8, 40);
    Rect->SetSizeDelta({300, 80});
    Step();
    Step();
    const float capped = Label->DrawnLayout().Size;
    ASSERT_EQ(capped, 40.0f);
    for (int frame = 1; frame <= 10; ++frame) {
        Rect->SetSizeDelta({300 + 10.0f * frame, 80 + 3.0f * frame});
        Step();
        EXPECT_EQ(Label->DrawnLayout().Size, capped);
    }
}

TEST_F(UiTextTest, InlineSpritesDrawWithTheirOwnTexture) {
    ASSERT_TRUE(engine::Font::Default());
    auto coin = std::make_shared<engine::Texture>(32, 32);
    Label->SetSprites({std::make_shared<engine::Sprite>(coin)});
    Label->SetText("<sprite=0>120");
    const engine::UiDrawList& list = Ui.BuildDrawList();
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].Image, coin.get());
    EXPECT_EQ(list.Commands()[0].VertexCount, 4u);
    EXPECT_EQ(list.Commands()[1].Image, engine::Font::Default()->Atlas().GetTexture().get());
}

TEST_F(UiTextTest, LabelsLetHitsThroughUnlessAskedNotTo) {
    Label->SetText("Tap");
    Step();
    EXPECT_EQ(Ui.Raycast({540, 960}), nullptr);
    Label->SetRaycastTarget(true);
    EXPECT_EQ(Ui.Raycast({540, 960}), &Rect->GetObject());
}

}  // namespace
