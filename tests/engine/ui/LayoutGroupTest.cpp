/*
 * Builds a 1000 x 400 container, gives it a row, column or grid layout, and compares where the
 * cells land with positions worked out by hand. A test adds cells, changes settings, runs a frame
 * with Step and then reads the result through Placed. Settings and children are changed before the
 * Step, because the expected positions are those the layout has reached once the frame has run. Y
 * grows upward, so the topmost cells have the largest y.
 */
#include "engine/ui/GridLayout.h"
#include "engine/ui/LinearLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <vector>

namespace {

using engine::Rect;
using engine::UiAlignment;
using engine::UiRect;
using engine::Vector2;
using ui_test::ExpectNear;

class LayoutGroupTest : public ui_test::UiTest {
protected:
    // A 1000 x 400 container whose own space has its origin at its lower-left corner.
    UiRect& Container() {
        return MakeElement("Container", MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 400}, {0, 0}, {0, 0});
    }
    UiRect& Cell(UiRect& parent, Vector2 size = {100, 50}) {
        return MakeElement("Cell", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    }
    // A child's rect in its parent's space.
    static Rect Placed(const UiRect& child) {
        // GetRect is relative to the child's pivot, so the local position is added to reach the
        // lower-left corner. That position counts from the parent's pivot, which Container puts at
        // its own corner.
        const Rect r = child.GetRect();
        return {child.GetTransform().LocalPosition().x + r.X, child.GetTransform().LocalPosition().y + r.Y, r.Width,
                r.Height};
    }
};

TEST_F(LayoutGroupTest, RowPlacesChildrenLeftToRightWithPaddingAndSpacing) {
    UiRect& row = Container();
    auto& layout = row.GetObject().AddComponent<engine::RowLayout>();
    layout.SetPadding({10, 0, 20, 0});
    layout.SetSpacing(5);
    UiRect& a = Cell(row);
    UiRect& b = Cell(row, {200, 80});
    Step();
    // The third padding value is the top one: 400 - 20 - 50 = 330. The next cell starts at 10 +
    // 100 + 5 = 115 and shares the top edge at 380, so its y is 380 - 80 = 300.
    EXPECT_EQ(Placed(a), Rect(10, 330, 100, 50));  // top-left, below the top padding
    EXPECT_EQ(Placed(b), Rect(115, 300, 200, 80));

    layout.SetChildAlignment(UiAlignment::Center);
    Step();
    // The line (305 wide) centred in the 990 left by the padding; each child centred across.
    EXPECT_EQ(Placed(a), Rect(10 + (990 - 305) * 0.5f, (380 - 50) * 0.5f, 100, 50));
}

TEST_F(LayoutGroupTest, RowReLaysWhenChildrenComeAndGo) {
    UiRect& row = Container();
    row.GetObject().AddComponent<engine::RowLayout>().SetSpacing(10);
    UiRect& first = Cell(row);
    UiRect& second = Cell(row);
    Step();
    EXPECT_FLOAT_EQ(Placed(second).X, 110.0f);

    UiRect& third = Cell(row);
    Step();
    EXPECT_FLOAT_EQ(Placed(third).X, 220.0f);

    World.Destroy(&first.GetObject());
    Step();
    EXPECT_FLOAT_EQ(Placed(second).X, 0.0f);
    EXPECT_FLOAT_EQ(Placed(third).X, 110.0f);

    // An inactive child gives up its slot and its gap just as a destroyed one does, so the third
    // cell moves from 110 to 0.
    second.GetObject().SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(Placed(third).X, 0.0f);

    third.SetIgnoreLayout(true);
    third.SetAnchoredPosition({500, -100});
    Step();
    EXPECT_FLOAT_EQ(third.AnchoredPosition().x, 500.0f);  // left where it was put
}

TEST_F(LayoutGroupTest, ColumnStacksTopDownAndCanSizeChildren) {
    UiRect& column = Container();
    auto& layout = column.GetObject().AddComponent<engine::ColumnLayout>();
    layout.SetSpacing(20);
    layout.SetControlChildWidth(true);
    layout.SetControlChildHeight(true);
    UiRect& a = Cell(column);
    UiRect& b = Cell(column);
    Step();
    EXPECT_EQ(Placed(a), Rect(0, 210, 1000, 190));  // two equal shares of 400 less one gap
    EXPECT_EQ(Placed(b), Rect(0, 0, 1000, 190));

    layout.SetReverseOrder(true);
    Step();
    EXPECT_EQ(Placed(a), Rect(0, 0, 1000, 190));
}

TEST_F(LayoutGroupTest, GridFillsRowsOfFixedCells) {
    UiRect& grid = Container();
    auto& layout = grid.GetObject().AddComponent<engine::GridLayout>();
    layout.SetCellSize({300, 100});
    layout.SetSpacing({20, 10});
    std::vector<UiRect*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Cell(grid));
    Step();
    // Flexible: three 300-wide cells fit in 1000 with 20 between.
    EXPECT_EQ(Placed(*cells[0]), Rect(0, 300, 300, 100));
    EXPECT_EQ(Placed(*cells[2]), Rect(640, 300, 300, 100));
    // A fourth cell would need 1260 units, so it wraps to the second row: 400 - 100 - 10 - 100 =
    // 190.
    EXPECT_EQ(Placed(*cells[3]), Rect(0, 190, 300, 100));

    layout.SetConstraint(engine::GridConstraint::FixedColumnCount, 2);
    layout.SetChildAlignment(UiAlignment::TopRight);
    Step();
    // Two columns make a block 620 wide, which spans 380..1000 when aligned right. The fifth cell
    // is alone in the third row but keeps to the block's left column, at y = 400 - 3 * 100 - 2 *
    // 10 = 80.
    EXPECT_EQ(Placed(*cells[1]), Rect(1000 - 300, 300, 300, 100));
    EXPECT_EQ(Placed(*cells[4]), Rect(1000 - 620, 80, 300, 100));

    layout.SetConstraint(engine::GridConstraint::FixedRowCount, 2);
    layout.SetStartAxis(engine::GridAxis::Vertical);
    layout.SetChildAlignment(UiAlignment::TopLeft);
    Step();
    EXPECT_EQ(Placed(*cells[1]), Rect(0, 190, 300, 100));  // columns first
    EXPECT_EQ(Placed(*cells[2]), Rect(320, 300, 300, 100));
}

}  // namespace
