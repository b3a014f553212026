#pragma once
// A trail behind a moving object: while emitting, the object's world position is recorded whenever it has
// moved at least MinVertexDistance from the last recorded point, and every point disappears Lifetime seconds
// (game time) after it was recorded. The strip runs from the object (the head, u = 0) to the oldest point
// (u = 1): width from WidthCurve over that range times WidthMultiplier, colour from StartColor to EndColor.
// Detaching the object or stopping the emission leaves the recorded points to fade out.

#include "engine/core/Curve.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Ribbon.h"

#include <vector>

namespace engine {

class TrailRenderer : public RenderComponent {
public:
    static constexpr int c_MaxPoints = 4096;

    float Lifetime = 5.0f;
    float MinVertexDistance = 0.1f;
    float WidthMultiplier = 1.0f;
    // Over 0 (head) .. 1 (tail); without keys the width is 1 all along.
    Curve WidthCurve;
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    bool Emitting = true;
    // Destroys the object once the trail has faded out completely.
    bool Autodestruct = false;
    // Accepted for designer data; corners are mitred, not rounded.
    int NumCornerVertices = 0;

    // Recorded points, oldest first (the head, the object's own position, is not one of them).
    int PositionCount() const { return m_Count; }
    Vector3 GetPosition(int index) const;
    void AddPosition(const Vector3& position);
    void Clear();
    // Room for `points` recorded points, in the trail and in the strip it draws (the render device's copy too,
    // when one is active), so a trail that never holds more allocates nothing when it is drawn.
    void Reserve(int points);

    Bounds WorldBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Time", Lifetime);
        v.Field("MinVertexDistance", MinVertexDistance);
        v.Field("WidthMultiplier", WidthMultiplier);
        v.Field("WidthCurve", WidthCurve);
        v.Field("StartColor", StartColor);
        v.Field("EndColor", EndColor);
        v.Field("Emitting", Emitting);
        v.Field("Autodestruct", Autodestruct);
        v.Field("NumCornerVertices", NumCornerVertices);
        v.Field("SortingOrder", SortingOrder);
        v.Field("Materials", MaterialSlots());
    }

protected:
    // Room for the points a lifetime leaves at 60 frames a second, in the ring and the strip: a trail's first
    // seconds allocate nothing.
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    const std::shared_ptr<Material>& DefaultMaterial() const override { return Material::DefaultLine(); }

private:
    struct Point {
        Vector3 Position;
        double Time;
    };
    const Point& At(int index) const { return m_Points[static_cast<size_t>((m_Start + index) % m_Points.size())]; }
    void Push(const Vector3& position, double time);
    void Regrow(size_t capacity);
    void DropExpired(double now);
    double Now() const;
    float WidthAt(float u) const;

    std::vector<Point> m_Points;  // ring buffer
    int m_Start = 0;
    int m_Count = 0;
    bool m_HadPoints = false;
    Ribbon m_Ribbon;
    Mesh m_Mesh{"Trail"};
};

}  // namespace engine
