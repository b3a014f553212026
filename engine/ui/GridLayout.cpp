/*
 * Lays children out in equal cells. Arrange first settles the column and row counts, then sizes
 * the block of cells, aligns it in the content rect and hands each cell to PlaceChild. Children
 * keep the order of m_Children, so changing the start axis changes which cell a child gets.
 */
#include "engine/ui/GridLayout.h"

#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayout::SetConstraint(GridConstraint constraint, int count) {
    m_Constraint = constraint;
    m_ConstraintCount = std::max(1, count);
}

void GridLayout::Arrange(const Rect& content) {
    const int count = static_cast<int>(m_Children.size());
    if (count == 0) return;
    const Vector2 step = m_CellSize + m_Spacing;
    // The last cell needs no gap after it, so one gap is added to the room: 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3, where 320 / 110 would give 2. The small epsilon
    // keeps rounding from losing a cell that fits exactly, and a pitch of zero or less yields one
    // cell.
    auto fitting = [](float room, float cell, float gap) {
        const float pitch = cell + gap;
        return pitch > 0.0f ? std::max(1, static_cast<int>(std::floor((room + gap) / pitch + 1e-4f))) : 1;
    };
    // Visit can fill the field without passing through SetConstraint, so the divisor is clamped
    // here too.
    const int fixed = std::max(1, m_ConstraintCount);
    int columns;
    int rows;
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        // Rounds up, so a partly filled row counts: 7 children in 3 columns take (7 + 2) / 3 = 3
        // rows.
        rows = (count + columns - 1) / columns;
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else if (m_StartAxis == GridAxis::Horizontal) {
        columns = fitting(content.Width, m_CellSize.x, m_Spacing.x);
        rows = (count + columns - 1) / columns;
    } else {
        rows = fitting(content.Height, m_CellSize.y, m_Spacing.y);
        columns = (count + rows - 1) / rows;
    }
    // Only the cells in use count for alignment: three children in a four-column grid make a block of three.
    const int usedColumns = m_StartAxis == GridAxis::Horizontal ? std::min(columns, count) : columns;
    const int usedRows = m_StartAxis == GridAxis::Horizontal ? rows : std::min(rows, count);
    // A step includes a trailing gap, which is taken off once: 3 cells at a step of 110 span 330 -
    // 10 = 320.
    const Vector2 block(static_cast<float>(usedColumns) * step.x - m_Spacing.x,
                        static_cast<float>(usedRows) * step.y - m_Spacing.y);
    const float left = content.X + HorizontalFraction(m_ChildAlignment) * (content.Width - block.x);
    const float top = content.Y + content.Height - (1.0f - VerticalFraction(m_ChildAlignment)) * (content.Height - block.y);

    for (int i = 0; i < count; ++i) {
        const int column = m_StartAxis == GridAxis::Horizontal ? i % columns : i / rows;
        const int row = m_StartAxis == GridAxis::Horizontal ? i / columns : i % rows;
        const float x = left + static_cast<float>(column) * step.x;
        // Rows run downwards while y points up, and a Rect starts at its lower edge, hence the
        // cell height taken off as well.
        const float y = top - static_cast<float>(row) * step.y - m_CellSize.y;
        PlaceChild(*m_Children[static_cast<size_t>(i)], {x, y, m_CellSize.x, m_CellSize.y});
    }
}

}  // namespace engine
