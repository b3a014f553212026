/*
 * Checks the quads that images write into a draw list: simple, aspect-preserving, filled along a
 * line or around a centre, sliced, and raw with a UV rect of its own. The tests lay out no canvas;
 * they call Populate with a rect chosen by hand and read the list directly. Results are mostly
 * measured by covered area, mean corner position and UVs, so many of the checks do not depend on
 * how a shape is divided into quads. Settings stay on the image between calls within a test, so
 * later checks build on earlier ones.
 */
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>
#include <memory>

namespace {

using engine::FillMethod;
using engine::ImageType;
using engine::Rect;
using engine::UiDrawList;
using engine::UiImage;
using engine::Vector2;

class ImageTest : public ui_test::UiTest {
protected:
    // The image is a reference, so it has to be bound in the initialiser list. The sprite is also
    // kept in the fixture, so a test can change its border while the image is using it.
    ImageTest() : Image(World.CreateObject("Image").AddComponent<UiImage>()) {
        auto texture = std::make_shared<engine::Texture>(100, 100);
        Sprite = std::make_shared<engine::Sprite>(texture);
        Image.SetSprite(Sprite);
    }

    void Populate(const Rect& rect) {
        // Without this, quads from an earlier call would stay in the list and be added to the area
        // and the centroid.
        List.Clear();
        Image.Populate(List, rect, engine::Color::White(), 1.0f);
    }

    // Area covered by the quads (each four corners round; triangles repeat a corner).
    float Area() const {
        // Uses the shoelace formula on each quad. For a 300 x 200 rect the cross products add up
        // to 120000, and half of that is 60000. A repeated corner adds nothing, and the absolute
        // value makes the winding irrelevant. Overlapping quads count twice, so an area that
        // matches the rect also speaks against overlaps.
        float area = 0.0f;
        const auto v = List.Vertices();
        for (size_t q = 0; q + 3 < v.size(); q += 4) {
            float twice = 0.0f;
            for (size_t i = 0; i < 4; ++i) {
                const Vector2& a = v[q + i].Position;
                const Vector2& b = v[q + (i + 1) % 4].Position;
                twice += a.x * b.y - b.x * a.y;
            }
            area += std::abs(twice) * 0.5f;
        }
        return area;
    }

    // The plain mean of the corners, not weighted by area: exact for a single rectangle, but for a
    // radial fill just a hint of which side is covered. It needs at least one vertex, or it
    // divides by zero.
    Vector2 Centroid() const {
        Vector2 sum(0.0f);
        for (const auto& vertex : List.Vertices()) sum += vertex.Position;
        return sum / static_cast<float>(List.Vertices().size());
    }

    UiImage& Image;
    std::shared_ptr<engine::Sprite> Sprite;
    UiDrawList List;
};

TEST_F(ImageTest, SimpleCoversTheRectWithTheSprite) {
    Populate({0, 0, 300, 200});
    ASSERT_EQ(List.QuadCount(), 1u);
    EXPECT_FLOAT_EQ(Area(), 60000.0f);
    EXPECT_EQ(List.Commands()[0].Image, Sprite->GetTexture().get());

    Image.SetSprite(nullptr);  // a plain colour
    Populate({0, 0, 300, 200});
    EXPECT_EQ(List.Commands()[0].Image, nullptr);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInside) {
    Image.SetSprite(std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(200, 100)));
    Image.SetPreserveAspect(true);
    Populate({0, 0, 100, 100});
    // A 200 x 100 sprite fits a 100-unit square at half size, so it covers 100 x 50 = 5000 and
    // stays centred.
    EXPECT_FLOAT_EQ(Area(), 5000.0f);
    ui_test::ExpectNear(Centroid(), {50, 50});
}

TEST_F(ImageTest, FilledLinearShowsTheAmountFromItsOrigin) {
    Image.SetType(ImageType::Filled);
    struct Case {
        FillMethod Method;
        int Origin;
        float Amount;
        Vector2 Centroid;
    };
    // Origin 0 is the left or bottom edge, origin 1 the right or top. A quarter of 200 is 50
    // units: from the left it spans 0..50 with its centre at 25, from the right 150..200 with its
    // centre at 175.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {25, 100}},  {FillMethod::Horizontal, 1, 0.25f, {175, 100}},
        {FillMethod::Vertical, 0, 0.5f, {100, 50}},     {FillMethod::Vertical, 1, 0.5f, {100, 150}},
        {FillMethod::Horizontal, 0, 1.0f, {100, 100}},
    };
    for (const Case& c : cases) {
        Image.SetFillMethod(c.Method);
        Image.SetFillOrigin(c.Origin);
        Image.SetFillAmount(c.Amount);
        Populate({0, 0, 200, 200});
        EXPECT_NEAR(Area(), 40000.0f * c.Amount, 1e-2f);
        ui_test::ExpectNear(Centroid(), c.Centroid);
        // The texture is cut the same way: UVs follow the positions.
        for (const auto& v : List.Vertices()) ui_test::ExpectNear(v.UV, v.Position / 200.0f);
    }
    // An empty fill must add no quad at all, not one without width.
    Image.SetFillAmount(0.0f);
    Populate({0, 0, 200, 200});
    EXPECT_EQ(List.QuadCount(), 0u);
    Image.SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(Image.FillAmount(), 1.0f);
}

TEST_F(ImageTest, RadialFillSweepsFromItsOriginInEitherDirection) {
    Image.SetType(ImageType::Filled);
    Image.SetFillMethod(FillMethod::Radial360);
    Image.SetFillOrigin(0);  // bottom
    // At whole quarter turns a square's swept area is the same share as the angle. At other
    // amounts that need not hold, so a new value here may need its own expected area. The
    // tolerance of 1 in 40000 leaves room for rounding in the corner positions.
    for (float amount : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Image.SetFillAmount(amount);
        Populate({0, 0, 200, 200});
        EXPECT_NEAR(Area(), 40000.0f * amount, 1.0f) << amount;
        for (const auto& v : List.Vertices()) ui_test::ExpectNear(v.UV, v.Position / 200.0f);
    }
    // A quarter from the bottom: clockwise fills the lower-left quarter, counter-clockwise the lower-right.
    Image.SetFillAmount(0.25f);
    Image.SetFillClockwise(true);
    Populate({0, 0, 200, 200});
    EXPECT_LT(Centroid().x, 100.0f);
    Image.SetFillClockwise(false);
    Populate({0, 0, 200, 200});
    EXPECT_GT(Centroid().x, 100.0f);
    EXPECT_LT(Centroid().y, 100.0f);

    // Half a turn clockwise from the top fills the right half.
    Image.SetFillOrigin(2);
    Image.SetFillAmount(0.5f);
    Image.SetFillClockwise(true);
    Populate({0, 0, 200, 200});
    EXPECT_GT(Centroid().x, 100.0f);

    // A wide rect: still the right share of its area at a half turn.
    Image.SetFillOrigin(1);
    // Still half a turn clockwise, set above. A straight line through the centre halves a
    // rectangle of any proportions: 400 * 100 / 2 = 20000.
    Populate({0, 0, 400, 100});
    EXPECT_NEAR(Area(), 20000.0f, 1.0f);
}

TEST_F(ImageTest, SlicedKeepsTheBordersAndStretchesTheRest) {
    Sprite->SetBorder({10, 20, 30, 40});  // left, bottom, right, top, in sprite pixels
    Image.SetType(ImageType::Sliced);
    Populate({0, 0, 300, 200});
    ASSERT_EQ(List.QuadCount(), 9u);
    EXPECT_FLOAT_EQ(Area(), 60000.0f);
    // The lower-left corner piece: 10 x 20 units showing the sprite's lower-left 10 x 20 pixels.
    const auto v = List.Vertices();
    // Vertex 2 is a quad's upper-right corner and vertex 0 its lower-left. The sprite is 100
    // pixels wide and high, so a border of 10 x 20 ends at UV (0.1, 0.2).
    ui_test::ExpectNear(v[2].Position, {10, 20});
    ui_test::ExpectNear(v[2].UV, {0.1f, 0.2f});
    // The upper-right piece.
    ui_test::ExpectNear(v[8 * 4 + 0].Position, {270, 160});
    ui_test::ExpectNear(v[8 * 4 + 0].UV, {0.7f, 0.6f});

    Image.SetFillCenter(false);
    Populate({0, 0, 300, 200});
    EXPECT_EQ(List.QuadCount(), 8u);

    // Smaller than its borders: they shrink together and nothing overlaps.
    Image.SetFillCenter(true);
    Populate({0, 0, 20, 30});
    EXPECT_NEAR(Area(), 600.0f, 1e-3f);
    // The borders need 10 + 30 = 40 units across but have 20, and 20 + 40 = 60 upwards but have
    // 30. Both shrink by half, so the left border becomes 5 and the bottom one 10.
    ui_test::ExpectNear(List.Vertices()[2].Position, {5, 10});
}

TEST_F(ImageTest, RawImageDrawsItsUvRect) {
    auto& raw = World.CreateObject("Raw").AddComponent<engine::UiRawImage>();
    raw.SetTexture(std::make_shared<engine::Texture>(8, 8));
    raw.SetUvRect({0.5f, 0.0f, 2.0f, 1.0f});
    raw.Populate(List, {0, 0, 100, 50}, engine::Color::White(), 1.0f);
    ASSERT_EQ(List.QuadCount(), 1u);
    ui_test::ExpectNear(List.Vertices()[0].UV, {0.5f, 0.0f});
    // The rect is given as origin and size, so its far corner is 0.5 + 2 = 2.5. UVs beyond 1 must
    // reach the vertices unclamped.
    ui_test::ExpectNear(List.Vertices()[2].UV, {2.5f, 1.0f});
    EXPECT_EQ(List.Commands()[0].Image, raw.GetTexture().get());
}

}  // namespace
