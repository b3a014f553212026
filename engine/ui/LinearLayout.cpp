/*
 * Places children one after another along a row or column. Arrange measures the whole line first,
 * because its alignment depends on the total length, then walks the children with a running offset
 * from the start edge. One body serves both directions, with m_Vertical choosing which axis is the
 * main one.
 */
#include "engine/ui/LinearLayout.h"

#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine {

void LinearLayout::Arrange(const Rect& content) {
    const size_t count = m_Children.size();
    if (count == 0) return;
    const bool controlMain = m_Vertical ? m_ControlChildHeight : m_ControlChildWidth;
    const bool controlCross = m_Vertical ? m_ControlChildWidth : m_ControlChildHeight;
    const float room = m_Vertical ? content.Height : content.Width;
    const float cross = m_Vertical ? content.Width : content.Height;
    const float gaps = m_Spacing * static_cast<float>(count - 1);
    // Gaps come off before the room is divided: 320 with three children and gaps of 10 gives (320
    // - 20) / 3 = 100. Gaps wider than the room give zero, not a negative size.
    const float share = std::max(0.0f, (room - gaps) / static_cast<float>(count));

    float total = gaps;
    for (UiRect* child : m_Children) {
        const Vector2 size = ChildSize(*child);
        // Must count the same main-axis size that the placing loop uses, or the line would be
        // misaligned.
        total += controlMain ? share : (m_Vertical ? size.y : size.x);
    }

    const float h = HorizontalFraction(m_ChildAlignment);
    const float v = VerticalFraction(m_ChildAlignment);
    // Distance along the line from its start edge (left for rows, top for columns) to the first child.
    float along = m_Vertical ? (1.0f - v) * (content.Height - total) : h * (content.Width - total);
    const float top = content.Y + content.Height;

    for (size_t i = 0; i < count; ++i) {
        // Reversing changes only the order of the walk; the line still starts at the same edge.
        UiRect& child = *m_Children[m_ReverseOrder ? count - 1 - i : i];
        Vector2 size = ChildSize(child);
        if (m_Vertical) {
            if (controlMain) size.y = share;
            if (controlCross) size.x = cross;
            // Across the line each child is aligned by its own size, so children of different
            // widths can start at different x.
            const float x = content.X + h * (content.Width - size.x);
            PlaceChild(child, {x, top - along - size.y, size.x, size.y});
            along += size.y + m_Spacing;
        } else {
            if (controlMain) size.x = share;
            if (controlCross) size.y = cross;
            const float y = content.Y + v * (content.Height - size.y);
            PlaceChild(child, {content.X + along, y, size.x, size.y});
            along += size.x + m_Spacing;
        }
    }
}

}  // namespace engine
