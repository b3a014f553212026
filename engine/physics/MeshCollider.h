#pragma once
// A collider made from mesh data, copied in (never referenced, so the caller may rebuild or free its mesh at
// once). Convex: the convex hull of the vertices, fit for moving bodies and triggers; otherwise a triangle
// mesh, for static and kinematic colliders (under a dynamic body it is simulated as its hull). SetMesh may be
// called every frame: the shape is replaced at the next physics sync, and contacts carry on across the swap.

#include "engine/physics/Collider.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class MeshCollider final : public Collider {
public:
    // Hulls with more points than this are reduced to the points on the hull when built: a contact query is
    // linear in the points. A mesh set again and again (a growing shaving, under 200 points) is reduced only
    // above the larger figure: up to there the queries cost less than reducing it at every rebuild.
    static constexpr size_t c_HullReduceAbove = 64;
    static constexpr size_t c_ChangingHullReduceAbove = 256;
    static constexpr float c_HullMargin = 0.01f;

    bool Convex = false;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v.Field("Convex", Convex);
    }

    void SetConvex(bool convex);
    // `triangles` holds three vertex indices per triangle; a convex collider needs only the vertices.
    void SetMesh(std::span<const Vector3> vertices, std::span<const uint32_t> triangles = {});
    // Room for a mesh that will be replaced every frame as it grows up to this size: SetMesh then allocates nothing.
    void Reserve(size_t vertices, size_t triangleIndices = 0);
    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& Triangles() const { return m_Triangles; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    bool IsConcave() const override { return !Convex; }

private:
    std::unique_ptr<btCollisionShape> BuildHull(const Vector3& scale) const;
    std::unique_ptr<btCollisionShape> BuildTriangleMesh(const Vector3& scale) const;

    std::vector<Vector3> m_Vertices;
    std::vector<uint32_t> m_Triangles;
    bool m_MeshSet = false;
    bool m_Changing = false;  // its mesh was set more than once
};

}  // namespace engine
