#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestSupport.h"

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
