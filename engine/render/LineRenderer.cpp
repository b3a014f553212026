/*
 * Turns a polyline into a strip mesh again on every Collect, because the strip depends on the
 * view. FillRibbon hands each point's world position, width and colour to m_Ribbon, whose Build
 * writes the triangles into m_Mesh. The draw item holds plain pointers to that mesh and the
 * material, so both must outlive the list's use of them.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count is treated as 0. Growing keeps the points already set.
    m_Positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0.0f));
    ReserveStrip();
}

void LineRenderer::ReserveStrip() {
    m_Along.reserve(m_Positions.size());
    m_Ribbon.Reserve(m_Positions.size(), m_Mesh);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error("LineRenderer on '{}': position {} is outside 0..{}", GetObject().Name(), index, PositionCount() - 1);
        return;
    }
    m_Positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3(0.0f);
    return m_Positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    m_Positions.assign(positions.begin(), positions.end());
    ReserveStrip();
}

void LineRenderer::FillRibbon() {
    m_Ribbon.Clear();
    const size_t n = m_Positions.size();
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    m_Along.resize(n);
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) total += glm::distance(m_Positions[i - 1], m_Positions[i]);
        m_Along[i] = total;
    }
    // The closing edge counts towards the length, so on a loop the last point stays below u = 1: a
    // unit square gets 0, 0.25, 0.5 and 0.75.
    if (Loop && n > 2) total += glm::distance(m_Positions[n - 1], m_Positions[0]);
    for (size_t i = 0; i < n; ++i) {
        // When all points coincide the total is 0; u then stays 0 instead of dividing by zero.
        const float u = total > 0.0f ? m_Along[i] / total : 0.0f;
        const float width = (WidthCurve.Empty() ? Math::LerpUnclamped(StartWidth, EndWidth, u) : WidthCurve.Evaluate(u)) *
                            WidthMultiplier;
        const Vector3 p = UseWorldSpace ? m_Positions[i] : Vector3(toWorld * Vector4(m_Positions[i], 1.0f));
        m_Ribbon.Add(p, width, Math::LerpUnclamped(StartColor, EndColor, u));
    }
}

Bounds LineRenderer::WorldBounds() const {
    if (m_Positions.empty()) return {GetTransform().Position(), Vector3(0.0f)};
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    // The box starts at the first point, not at a default box, so the world origin is not drawn
    // into it.
    Bounds b{UseWorldSpace ? m_Positions[0] : Vector3(toWorld * Vector4(m_Positions[0], 1.0f)), Vector3(0.0f)};
    for (const Vector3& p : m_Positions) b.Encapsulate(UseWorldSpace ? p : Vector3(toWorld * Vector4(p, 1.0f)));
    b.Expand(std::max(StartWidth, EndWidth) * std::abs(WidthMultiplier) * 2.0f);
    return b;
}

void LineRenderer::Collect(DrawList& list, const CameraView& view) {
    if (m_Positions.size() < 2) return;
    const Material* material = MaterialFor(0);
    if (!material) return;
    FillRibbon();
    const Vector3 normal = GetTransform().Forward();
    m_Ribbon.Build(view, Loop, Alignment == LineAlignment::TransformZ ? &normal : nullptr, m_Mesh);
    // Build can yield no triangles; returning here keeps an empty item out of the list.
    if (m_Mesh.Triangles(0).empty()) return;
    DrawItem& item = list.Add();
    item.SourceMesh = &m_Mesh;
    item.SourceMaterial = material;
    item.WorldBounds = m_Mesh.GetBounds();
    item.SortingOrder = SortingOrder;
}

}  // namespace engine
