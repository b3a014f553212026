/*
 * Records an object's path as timed points in a ring and rebuilds a camera-facing strip from them
 * on each Collect(). LateUpdate() first drops expired points and then records the current position
 * if it is far enough from the last; Collect() only reads the ring and puts the live head in
 * front. The ring is described by m_Start, the oldest point, and m_Count, the number in use.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

double TrailRenderer::Now() const { return GetWorld().GetTime().GameTime; }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= m_Count) return Vector3(0.0f);
    return At(index).Position;
}

void TrailRenderer::AddPosition(const Vector3& position) { Push(position, Now()); }

// The storage stays for reuse. m_HadPoints stays set too, so with Autodestruct on, a cleared trail
// destroys its object at the next LateUpdate() unless a point is pushed first.
void TrailRenderer::Clear() {
    m_Start = 0;
    m_Count = 0;
}

void TrailRenderer::Push(const Vector3& position, double time) {
    if (m_Count == static_cast<int>(m_Points.size())) {
        // m_Count equals the ring's size here, so taking the remainder by m_Count wraps at the
        // ring's end.
        if (m_Count >= c_MaxPoints) {
            // Full: the oldest point makes room.
            m_Start = (m_Start + 1) % m_Count;
            --m_Count;
        } else {
            Regrow(std::max<size_t>(16, m_Points.size() * 2));
        }
    }
    // With 16 slots, m_Start 14 and m_Count 5, the new point goes into slot 3.
    m_Points[static_cast<size_t>((m_Start + m_Count) % static_cast<int>(m_Points.size()))] = {position, time};
    ++m_Count;
    m_HadPoints = true;
}

void TrailRenderer::Regrow(size_t capacity) {
    std::vector<Point> grown;
    grown.reserve(capacity);
    // Copying oldest first unwraps the ring, which is why m_Start returns to 0. At() still needs
    // the old storage, so the move comes after this loop.
    for (int i = 0; i < m_Count; ++i) grown.push_back(At(i));
    // The vector's size is the number of slots, so any spare capacity is turned into usable ones.
    grown.resize(grown.capacity());
    m_Points = std::move(grown);
    m_Start = 0;
}

void TrailRenderer::Reserve(int points) {
    points = std::clamp(points, 1, c_MaxPoints);
    if (m_Points.size() < static_cast<size_t>(points)) Regrow(static_cast<size_t>(points));
    // A strip of that many points and the head, built once: the ribbon's lists and the mesh keep the room.
    m_Ribbon.Clear();
    for (int i = 0; i <= points; ++i) m_Ribbon.Add(Vector3(0.0f, 0.0f, static_cast<float>(i)), 1.0f, StartColor);
    CameraView view;
    // The points lie along the z axis and the eye sits off it, so the direction to the camera
    // never runs along the strip.
    view.Position = Vector3(10.0f, 0.0f, 0.0f);
    m_Ribbon.Build(view, false, nullptr, m_Mesh);
    if (RenderDevice* device = RenderDevice::Active()) device->PrepareMesh(m_Mesh);
    m_Ribbon.Clear();
    m_Mesh.Clear();
}

void TrailRenderer::DropExpired(double now) {
    const double lifetime = std::max(Lifetime, 0.0f);
    // Points are stored in order of recording, so the scan can stop at the first one still young
    // enough. The comparison is strict: even with a zero lifetime, a point stays until the clock
    // moves on.
    while (m_Count > 0 && now - At(0).Time > lifetime) {
        m_Start = (m_Start + 1) % static_cast<int>(m_Points.size());
        --m_Count;
    }
}

void TrailRenderer::Awake() {
    const double lifetime = std::clamp(static_cast<double>(Lifetime), 0.0, 3600.0);
    // A lifetime of 5 seconds gives 300 + 2 = 302 points. Clamping the lifetime to an hour first
    // keeps the conversion to int in range.
    const int points = std::min(c_MaxPoints, static_cast<int>(std::ceil(lifetime * 60.0)) + 2);
    if (static_cast<int>(m_Points.size()) < points) {
        // Only an empty ring is sized here; a trail that already holds points grows as it fills.
        if (m_Count == 0) {
            m_Points.resize(static_cast<size_t>(points));
            m_Start = 0;
        }
    }
    // The head rides ahead of the points while emitting.
    m_Ribbon.Reserve(static_cast<size_t>(points) + 1, m_Mesh);
}

void TrailRenderer::OnEnable() {
    // A trail that was switched off does not bridge the gap to where the object is now.
    Clear();
    if (Emitting) Push(GetTransform().Position(), Now());
}

void TrailRenderer::LateUpdate() {
    const double now = Now();
    DropExpired(now);
    // Tested after expiry, so the object goes in the same update as its last point. m_HadPoints
    // spares a trail that has not recorded anything yet.
    if (Autodestruct && m_HadPoints && m_Count == 0) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    if (Emitting) {
        const Vector3 position = GetTransform().Position();
        const float minDistance = std::max(MinVertexDistance, 0.0f);
        // The empty test must come first, as there is no newest point to measure from. With a
        // distance of 0, even an object at rest records a point each update.
        if (m_Count == 0 || glm::distance(At(m_Count - 1).Position, position) >= minDistance) Push(position, now);
    }
}

float TrailRenderer::WidthAt(float u) const {
    return (WidthCurve.Empty() ? 1.0f : WidthCurve.Evaluate(u)) * WidthMultiplier;
}

Bounds TrailRenderer::WorldBounds() const {
    // Starting from the object's own position covers the head, which is not in the ring.
    Bounds b{GetTransform().Position(), Vector3(0.0f)};
    for (int i = 0; i < m_Count; ++i) b.Encapsulate(At(i).Position);
    b.Expand(std::abs(WidthMultiplier) * 2.0f);
    return b;
}

void TrailRenderer::Collect(DrawList& list, const CameraView& view) {
    const Material* material = MaterialFor(0);
    if (!material || m_Count == 0) return;
    const double now = Now();
    // The small floor keeps the division below defined when Lifetime is zero or negative.
    const float lifetime = std::max(Lifetime, 1e-4f);
    m_Ribbon.Clear();
    // Head first: the object itself while emitting, then the points from newest to oldest.
    if (Emitting) {
        const Vector3 head = GetTransform().Position();
        // A head on top of the newest point would add a segment with no length and so no
        // direction.
        if (glm::distance(head, At(m_Count - 1).Position) > 1e-5f) m_Ribbon.Add(head, WidthAt(0.0f), StartColor);
    }
    for (int i = m_Count - 1; i >= 0; --i) {
        const Point& p = At(i);
        // u follows age, not distance: with a lifetime of 5, a point 2 seconds old gets 0.4, so
        // its colour is 40% of the way to EndColor.
        const float u = Math::Clamp01(static_cast<float>(now - p.Time) / lifetime);
        m_Ribbon.Add(p.Position, WidthAt(u), Math::LerpUnclamped(StartColor, EndColor, u));
    }
    m_Ribbon.Build(view, false, nullptr, m_Mesh);
    // A lone point without a head makes no strip, so no item is queued.
    if (m_Mesh.Triangles(0).empty()) return;
    DrawItem& item = list.Add();
    item.SourceMesh = &m_Mesh;
    item.SourceMaterial = material;
    // The vertices are already in world space, so no matrix is set and the mesh's own box serves
    // as the world box.
    item.WorldBounds = m_Mesh.GetBounds();
    item.SortingOrder = SortingOrder;
}

}  // namespace engine
