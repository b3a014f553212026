#pragma once
// Children in a line, with a gap between them: left to right in a row, top to bottom in a column (or the
// other way round with ReverseOrder). The line as a whole sits in the padded rect by the child alignment.
// With ControlChildWidth or ControlChildHeight the layout also sizes the children on that axis: along the
// line they share the room equally, across it they fill it. Otherwise each child keeps its size.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class LinearLayout : public LayoutGroup {
public:
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { m_Spacing = spacing; }
    bool ControlChildWidth() const { return m_ControlChildWidth; }
    void SetControlChildWidth(bool control) { m_ControlChildWidth = control; }
    bool ControlChildHeight() const { return m_ControlChildHeight; }
    void SetControlChildHeight(bool control) { m_ControlChildHeight = control; }
    bool ReverseOrder() const { return m_ReverseOrder; }
    void SetReverseOrder(bool reverse) { m_ReverseOrder = reverse; }

    template <class V>
    void Visit(V& v) {
        v.Field("Padding", m_Padding);
        v.Field("ChildAlignment", m_ChildAlignment);
        v.Field("Spacing", m_Spacing);
        v.Field("ControlChildWidth", m_ControlChildWidth);
        v.Field("ControlChildHeight", m_ControlChildHeight);
        v.Field("ReverseOrder", m_ReverseOrder);
    }

protected:
    explicit LinearLayout(bool vertical) : m_Vertical(vertical) {}
    void Arrange(const Rect& content) override;

private:
    bool m_Vertical;
    float m_Spacing = 0.0f;
    bool m_ControlChildWidth = false;
    bool m_ControlChildHeight = false;
    bool m_ReverseOrder = false;
};

class RowLayout final : public LinearLayout {
public:
    RowLayout() : LinearLayout(false) {}
};

class ColumnLayout final : public LinearLayout {
public:
    ColumnLayout() : LinearLayout(true) {}
};

}  // namespace engine
