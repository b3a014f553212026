#pragma once
// A polyline drawn as a strip: points in world space or in the object's local space, optionally closed,
// width and colour blended from start to end along its length (or the width from a curve over 0..1).

#include "engine/core/Curve.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Ribbon.h"

#include <span>
#include <vector>

namespace engine {

enum class LineAlignment {
    View = 0,        // the strip turns to face the camera
    TransformZ = 1,  // the strip lies flat in the object's x-y plane (rings on the ground)
};

class LineRenderer : public RenderComponent {
public:
    bool Loop = false;
    bool UseWorldSpace = true;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    float WidthMultiplier = 1.0f;
    // When it has keys, the width over 0..1 along the line (times WidthMultiplier), in place of start/end.
    Curve WidthCurve;
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    LineAlignment Alignment = LineAlignment::View;

    int PositionCount() const { return static_cast<int>(m_Positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored with an error (reading gives the origin).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& Positions() const { return m_Positions; }

    Bounds WorldBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Positions", m_Positions);
        v.Field("Loop", Loop);
        v.Field("UseWorldSpace", UseWorldSpace);
        v.Field("StartWidth", StartWidth);
        v.Field("EndWidth", EndWidth);
        v.Field("WidthMultiplier", WidthMultiplier);
        v.Field("WidthCurve", WidthCurve);
        v.Field("StartColor", StartColor);
        v.Field("EndColor", EndColor);
        v.Field("Alignment", Alignment);
        v.Field("SortingOrder", SortingOrder);
        v.Field("Materials", MaterialSlots());
    }

protected:
    // The strip's room for the points it was made with: its first draws allocate nothing.
    void Awake() override { ReserveStrip(); }
    const std::shared_ptr<Material>& DefaultMaterial() const override { return Material::DefaultLine(); }

private:
    void FillRibbon();
    void ReserveStrip();

    std::vector<Vector3> m_Positions;
    std::vector<float> m_Along;
    Ribbon m_Ribbon;
    Mesh m_Mesh{"Line"};
};

}  // namespace engine
