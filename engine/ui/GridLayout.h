#pragma once
// Children in cells of one size, filling rows first (StartAxis Horizontal) or columns first. The number of
// columns (or rows) is fixed by the constraint, or, Flexible, as many as fit the padded rect. The block of
// cells sits in the padded rect by the child alignment.

#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis : uint8_t { Horizontal, Vertical };

class GridLayout final : public LayoutGroup {
public:
    const Vector2& CellSize() const { return m_CellSize; }
    void SetCellSize(const Vector2& size) { m_CellSize = size; }
    const Vector2& Spacing() const { return m_Spacing; }
    void SetSpacing(const Vector2& spacing) { m_Spacing = spacing; }
    GridConstraint Constraint() const { return m_Constraint; }
    int ConstraintCount() const { return m_ConstraintCount; }
    // Counts below one are taken as one.
    void SetConstraint(GridConstraint constraint, int count = 1);
    GridAxis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(GridAxis axis) { m_StartAxis = axis; }

    template <class V>
    void Visit(V& v) {
        v.Field("Padding", m_Padding);
        v.Field("ChildAlignment", m_ChildAlignment);
        v.Field("CellSize", m_CellSize);
        v.Field("Spacing", m_Spacing);
        v.Field("Constraint", m_Constraint);
        v.Field("ConstraintCount", m_ConstraintCount);
        v.Field("StartAxis", m_StartAxis);
    }

protected:
    void Arrange(const Rect& content) override;

private:
    Vector2 m_CellSize{100.0f, 100.0f};
    Vector2 m_Spacing{0.0f};
    GridConstraint m_Constraint = GridConstraint::Flexible;
    int m_ConstraintCount = 2;
    GridAxis m_StartAxis = GridAxis::Horizontal;
};

}  // namespace engine
