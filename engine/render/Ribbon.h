#pragma once
// A strip of quads along a polyline, for line and trail renderers: two vertices per point, the strip turned
// to face the camera (or laid flat across a fixed normal), mitred at the corners. Points are in world
// space; u runs 0..1 along the strip, v across it.

#include "engine/core/Types.h"
#include "engine/render/CameraView.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

class Ribbon {
public:
    void Clear();
    // Room for a strip of `points` (closed or not) in the lists and in `mesh`, and, with a render device active,
    // in the device's copy of the mesh: building strips up to that size allocates nothing.
    void Reserve(size_t points, Mesh& mesh);
    size_t ReservedPoints() const { return m_Points.capacity(); }
    void Add(const Vector3& point, float width, const Color& color);
    size_t PointCount() const { return m_Points.size(); }
    const std::vector<Vector3>& Points() const { return m_Points; }

    // Writes the strip into `mesh` (sub-mesh 0). `normal` null: each point's strip faces the camera; else the
    // strip lies across that direction. Fewer than two points leave the mesh empty.
    void Build(const CameraView& view, bool loop, const Vector3* normal, Mesh& mesh);
    // Box around the points, grown by half the widest width.
    Bounds PointBounds() const;

private:
    std::vector<Vector3> m_Points;
    std::vector<float> m_Widths;
    std::vector<Color> m_Colors;
    std::vector<Vector3> m_Vertices;
    std::vector<Vector2> m_UVs;
    std::vector<Color> m_VertexColors;
    std::vector<uint32_t> m_Indices;
};

}  // namespace engine
