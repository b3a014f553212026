/*
 * Keeps its own copy of a mesh and turns it into a Bullet shape: a convex hull of the vertices or
 * a triangle mesh with a bounding volume tree. SetMesh and SetConvex store the new data and then
 * ask the base class for a rebuild, which comes back through BuildShape with the object's scale.
 * Input that cannot form a shape yields a null shape, which PhysicsWorld treats as a collider
 * waiting for one.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The triangle data must outlive the shape that indexes it: the shape owns it, constructed first.
struct TriangleData {
    // Lives in a base class because bases are constructed in order and destroyed in reverse, so
    // the triangles exist before the Bullet shape reads them and go after it.
    std::unique_ptr<btTriangleMesh> Mesh;
};

class OwningTriangleMeshShape final : private TriangleData, public btBvhTriangleMeshShape {
public:
    explicit OwningTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleData{std::move(mesh)}, btBvhTriangleMeshShape(TriangleData::Mesh.get(), true, true) {}
};

// Doubles rather than growing to the exact size, so a mesh growing a little every frame reallocates rarely.
template <class T>
void AssignGrowing(std::vector<T>& into, std::span<const T> from) {
    // With capacity 100, a mesh of 110 elements reserves 200, and one of 300 reserves 300.
    if (from.size() > into.capacity()) into.reserve(std::max(from.size(), 2 * into.capacity()));
    into.assign(from.begin(), from.end());
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void MeshCollider::SetConvex(bool convex) {
    // An unchanged value returns early, sparing a rebuild.
    if (Convex == convex) return;
    Convex = convex;
    RebuildShape();
}

void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const uint32_t> triangles) {
    // Assigning reuses the buffers: a mesh replaced every frame stops allocating once they are big enough.
    AssignGrowing(m_Vertices, vertices);
    AssignGrowing(m_Triangles, triangles);
    // False on the first call and true from the second on, which moves BuildHull to the higher
    // reduction threshold.
    m_Changing = m_MeshSet;
    m_MeshSet = true;
    RebuildShape();
}

void MeshCollider::Reserve(size_t vertices, size_t triangleIndices) {
    m_Vertices.reserve(vertices);
    m_Triangles.reserve(triangleIndices);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (m_Vertices.empty()) return nullptr;
    // One NaN or infinite vertex would spoil the shape's bounds, so the whole mesh is refused.
    for (const Vector3& v : m_Vertices) {
        if (!Finite(v)) {
            Log::Error("Mesh collider on '{}': a vertex is not finite; the collider is left empty", GetObject().Name());
            return nullptr;
        }
    }
    // MustBeConvex covers a concave collider that has to be simulated as a hull, as under a
    // dynamic body.
    if (Convex || MustBeConvex()) return BuildHull(scale);
    return BuildTriangleMesh(scale);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildHull(const Vector3& scale) const {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips recomputing the bounds for each point; the scaling call below does it
    // once for all of them.
    for (const Vector3& v : m_Vertices) hull->addPoint(bullet::ToBt(v), false);
    hull->setLocalScaling(bullet::ToBt(scale));  // also recomputes the bounds
    // A hull of 200 points is reduced if its mesh was set once (over 64) but kept whole if the
    // mesh keeps changing (not over 256).
    if (m_Vertices.size() > (m_Changing ? c_ChangingHullReduceAbove : c_HullReduceAbove)) hull->optimizeConvexHull();
    hull->setMargin(c_HullMargin);
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildTriangleMesh(const Vector3& scale) const {
    // Seven indices leave a remainder of one and are refused; an empty list fails the first test.
    if (m_Triangles.size() < 3 || m_Triangles.size() % 3 != 0) {
        Log::Error("Mesh collider on '{}': {} triangle indices is not a whole number of triangles; the collider "
                   "is left empty", GetObject().Name(), m_Triangles.size());
        return nullptr;
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    mesh->preallocateVertices(static_cast<int>(m_Vertices.size()));
    mesh->preallocateIndices(static_cast<int>(m_Triangles.size()));
    const size_t count = m_Vertices.size();
    for (size_t i = 0; i < m_Triangles.size(); i += 3) {
        const uint32_t a = m_Triangles[i], b = m_Triangles[i + 1], c = m_Triangles[i + 2];
        // Checked before the vertices are read, as a bad index would read outside the array.
        if (a >= count || b >= count || c >= count) {
            Log::Error("Mesh collider on '{}': triangle {} points past the {} vertices; the collider is left empty",
                       GetObject().Name(), i / 3, count);
            return nullptr;
        }
        // The scale is baked into the vertices, so this shape needs no local scaling, unlike the
        // hull.
        mesh->addTriangle(bullet::ToBt(m_Vertices[a] * scale), bullet::ToBt(m_Vertices[b] * scale),
                          bullet::ToBt(m_Vertices[c] * scale), false);
    }
    return std::make_unique<OwningTriangleMeshShape>(std::move(mesh));
}

}  // namespace engine
