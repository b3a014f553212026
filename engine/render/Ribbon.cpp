/*
 * Turns a line of points, each with a width and a colour, into a flat strip mesh. Call Clear, then
 * Add for each point, then Build, which places two vertices per point and joins neighbouring pairs
 * with two triangles. The point arrays are filled together and share one index. The result depends
 * on the view's position, so it has to be built again when the view changes.
 */
#include "engine/render/Ribbon.h"

#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Greatest widening of a corner, as a factor of the width. PointBounds uses it as well, so the
// bounds still hold the widest join.
constexpr float c_MaximumMiter = 2.0f;

Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

}  // namespace

void Ribbon::Clear() {
    m_Points.clear();
    m_Widths.clear();
    m_Colors.clear();
}

// Only ever grows, and returns early when the room is there. With an active device, growing also
// empties the mesh, so Build has to follow before it is drawn.
void Ribbon::Reserve(size_t points, Mesh& mesh) {
    if (points <= m_Points.capacity()) return;
    m_Points.reserve(points);
    m_Widths.reserve(points);
    m_Colors.reserve(points);
    // A closed strip repeats its first pair at the end.
    const size_t vertices = 2 * (points + 1);
    // A closed strip of 4 points has 5 pairs and 4 segments: 10 vertices and 24 indices.
    const size_t indices = 6 * points;
    m_Vertices.reserve(vertices);
    m_UVs.reserve(vertices);
    m_VertexColors.reserve(vertices);
    m_Indices.reserve(indices);
    mesh.Reserve(vertices, indices);
    if (RenderDevice* device = RenderDevice::Active()) {
        // The device sizes its copy to the room of the channels the mesh fills: one degenerate triangle in the
        // channels a strip fills makes it take all that room now.
        const Vector3 corners[3] = {};
        const Vector2 uvs[3] = {};
        const Color colors[3] = {};
        const uint32_t triangle[3] = {0, 0, 0};
        mesh.SetVertices(corners);
        mesh.SetUVs(uvs);
        mesh.SetColors(colors);
        mesh.SetTriangles(triangle, 0, false);
        device->PrepareMesh(mesh);
        mesh.Clear();
    }
}

void Ribbon::Add(const Vector3& point, float width, const Color& color) {
    m_Points.push_back(point);
    m_Widths.push_back(std::max(width, 0.0f));
    m_Colors.push_back(color);
}

Bounds Ribbon::PointBounds() const {
    if (m_Points.empty()) return {};
    Vector3 min = m_Points.front(), max = min;
    float widest = 0.0f;
    for (size_t i = 0; i < m_Points.size(); ++i) {
        min = glm::min(min, m_Points[i]);
        max = glm::max(max, m_Points[i]);
        widest = std::max(widest, m_Widths[i]);
    }
    Bounds b = Bounds::FromMinMax(min, max);
    // Half the widest width times the miter limit, on each axis: a widest width of 0.5 adds 0.5.
    b.Extents += Vector3(widest * 0.5f * c_MaximumMiter);
    return b;
}

void Ribbon::Build(const CameraView& view, bool loop, const Vector3* normal, Mesh& mesh) {
    m_Vertices.clear();
    m_UVs.clear();
    m_VertexColors.clear();
    m_Indices.clear();
    const size_t n = m_Points.size();
    if (n < 2) {
        mesh.Clear();
        return;
    }
    // Two points cannot close: the way back would cover the same segment.
    loop = loop && n > 2;

    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += glm::distance(m_Points[i - 1], m_Points[i]);
    if (loop) total += glm::distance(m_Points[n - 1], m_Points[0]);

    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = m_Points[i];
        if (i > 0) along += glm::distance(m_Points[i - 1], p);
        const bool hasPrev = loop || i > 0;
        const bool hasNext = loop || i + 1 < n;
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0. At an open end the point stands in for its missing neighbour, which makes that
        // direction zero.
        const Vector3 prev = hasPrev ? m_Points[(i + n - 1) % n] : p;
        const Vector3 next = hasNext ? m_Points[(i + 1) % n] : p;
        const Vector3 inDir = SafeNormalize(p - prev, Vector3(0.0f));
        const Vector3 outDir = SafeNormalize(next - p, Vector3(0.0f));
        // The average of both directions. When they cancel out, as in a full reversal, the
        // outgoing one is used, or the incoming one at the end of the line.
        const Vector3 tangent = SafeNormalize(inDir + outDir, outDir == Vector3(0.0f) ? inDir : outDir);
        const Vector3 facing = normal ? *normal : SafeNormalize(p - view.Position, view.Forward);
        Vector3 side = SafeNormalize(glm::cross(tangent, facing), view.Right);
        // Keep the width across each segment at a corner: lengthen the join, within reason.
        const Vector3 segment = outDir == Vector3(0.0f) ? inDir : outDir;
        const Vector3 segmentSide = SafeNormalize(glm::cross(segment, facing), side);
        const float cosine = std::abs(glm::dot(side, segmentSide));
        // In a flat 90 degree turn the side is 45 degrees off the segment's: cosine 0.707, miter
        // 1.414. Sharper corners stop at 2, and the floor under the cosine prevents a division by
        // zero.
        const float miter = std::min(1.0f / std::max(cosine, 1.0f / c_MaximumMiter), c_MaximumMiter);
        const Vector3 half = side * (m_Widths[i] * 0.5f * miter);
        // Follows length, not point count: points at 0, 1 and 4 along a line get u 0, 0.25 and 1.
        // If all points coincide, u is 0.
        const float u = total > 0.0f ? along / total : 0.0f;
        m_Vertices.push_back(p - half);
        m_Vertices.push_back(p + half);
        m_UVs.emplace_back(u, 0.0f);
        m_UVs.emplace_back(u, 1.0f);
        m_VertexColors.push_back(m_Colors[i]);
        m_VertexColors.push_back(m_Colors[i]);
    }
    if (loop) {
        // The closing segment gets its own copy of the first pair, so u can reach 1 there.
        m_Vertices.push_back(m_Vertices[0]);
        m_Vertices.push_back(m_Vertices[1]);
        m_UVs.emplace_back(1.0f, 0.0f);
        m_UVs.emplace_back(1.0f, 1.0f);
        m_VertexColors.push_back(m_Colors[0]);
        m_VertexColors.push_back(m_Colors[0]);
    }

    const auto pairs = static_cast<uint32_t>(m_Vertices.size() / 2);
    for (uint32_t i = 0; i + 1 < pairs; ++i) {
        const uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Front faces (clockwise) towards the camera, so materials that cull back faces still show the strip.
        const Vector3 faceNormal = glm::cross(m_Vertices[l1] - m_Vertices[l0], m_Vertices[r0] - m_Vertices[l0]);
        // Decided per segment, as a strip with a fixed normal or a twist can show the camera
        // either side.
        const bool towards = glm::dot(faceNormal, view.Position - m_Vertices[l0]) >= 0.0f;
        if (towards) {
            for (uint32_t k : {l0, l1, r0, r0, l1, r1}) m_Indices.push_back(k);
        } else {
            for (uint32_t k : {l0, r0, l1, r0, r1, l1}) m_Indices.push_back(k);
        }
    }

    mesh.SetVertices(m_Vertices);
    mesh.SetUVs(m_UVs);
    mesh.SetColors(m_VertexColors);
    mesh.SetNormals({});
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(m_Indices, 0, false);
    // Uses the points plus the miter margin, not the vertices just built.
    mesh.SetBounds(PointBounds());
}

}  // namespace engine
