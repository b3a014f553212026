/*
 * Checks that a UiSpritePool hands out a fixed number of images, returns null when none is left,
 * takes back its own, and does all this without allocating once it has been used.
 */
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/ui/UiSpritePool.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <optional>
#include <vector>

namespace {

class SpritePoolTest : public ui_test::UiTest {};

TEST_F(SpritePoolTest, HandsOutItsImagesRunsDryAndTakesThemBackWithoutAllocating) {
    auto& canvas = MakeCanvas();
    engine::UiRect& holder = MakeElement("Fx", canvas, {0, 0}, {1, 1}, {0, 0});
    auto& pool = holder.GetObject().AddComponent<engine::UiSpritePool>();
    // Set before the first Step, whose frame makes the images. When the capacity is raised
    // afterwards, Warm makes the missing two.
    pool.Capacity = 3;
    pool.Size = {40, 40};
    Step();
    EXPECT_EQ(pool.Made(), 3);
    pool.Capacity = 5;
    pool.Warm();
    EXPECT_EQ(pool.Available(), 5);

    auto& small = MakeElement("Small", canvas, {0, 0}, {1, 1}, {0, 0}).GetObject().AddComponent<engine::UiSpritePool>();
    std::optional<engine::diagnostics::AllocationScope> scope;
    std::vector<engine::UiImage*> taken;
    taken.reserve(32);
    for (int lap = 0; lap < 4; ++lap) {
        // Counting starts with the second lap, as the first may still allocate while images are
        // made and buffers grow. The vector was reserved for all 32 images, so push_back adds
        // nothing to the count.
        if (lap == 1) scope.emplace();
        taken.clear();
        while (engine::UiImage* image = small.Take()) taken.push_back(image);
        Ui.BuildDrawList();
        for (engine::UiImage* image : taken) small.Give(image);
        small.Give(taken.front());  // twice: ignored
    }
    EXPECT_EQ(scope->Count(), 0u);
    EXPECT_EQ(taken.size(), 32u);
    EXPECT_EQ(small.Available(), 32);
    EXPECT_FALSE(taken.front()->GetObject().ActiveSelf());

    // An image taken is on, centred and full size; another pool's image is not taken back.
    engine::UiImage* image = pool.Take();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetObject().ActiveInHierarchy());
    ui_test::ExpectNear(engine::UiRect::Of(image->GetObject())->SizeDelta(), {40, 40});
    small.Give(image);
    EXPECT_TRUE(image->GetObject().ActiveSelf());
    EXPECT_EQ(small.Available(), 32);
}

}  // namespace
