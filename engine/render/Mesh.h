#pragma once
// Triangle mesh built at run time: positions, normals, UVs, colours, and several sub-meshes of 32-bit
// indices (one material each). Front faces wind clockwise in the game's left-handed frame, so a face's
// outward normal is cross(b - a, c - a).
//
// A mesh rebuilt every frame (the trench, the shaving) reuses its arrays and its device buffers: nothing is
// allocated once it has reached its largest size. Changes are uploaded lazily, the next time it is drawn.
//
// Bad data is refused with an error rather than drawn: triangles must be whole (a multiple of 3 indices) and
// reference existing vertices when they are set; a channel (normals, UVs, colours) whose length no longer
// matches the vertex count is left out of the upload, with one error per mesh until it matches again.

#include "engine/core/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuHandle.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh();
    // Copies the CPU data only; the copy uploads itself when first drawn.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Empties every array and sub-mesh but keeps their capacity; the sub-mesh count stays.
    void Clear();

    // Room for `vertices` in every channel and `indices` in sub-mesh 0 (made when the mesh has none), so that
    // filling the mesh up to that size later allocates nothing.
    void Reserve(size_t vertices, size_t indices);

    size_t VertexCount() const { return m_Vertices.size(); }
    void SetVertices(std::span<const Vector3> vertices);
    void SetNormals(std::span<const Vector3> normals);
    void SetUVs(std::span<const Vector2> uvs);
    void SetColors(std::span<const Color> colors);
    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    const std::vector<Vector2>& UVs() const { return m_UVs; }
    const std::vector<Color>& Colors() const { return m_Colors; }

    int SubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    // New sub-meshes start empty.
    void SetSubMeshCount(int count);
    // Replaces one sub-mesh's triangles (three indices each). Returns false, logging why, when the indices are
    // not whole triangles or reference a vertex that does not exist; the sub-mesh is then unchanged. A
    // sub-mesh past the count grows the count. Recalculates the bounds unless told not to.
    bool SetTriangles(std::span<const uint32_t> indices, int subMesh, bool calculateBounds = true);
    // Empty for a sub-mesh that does not exist.
    const std::vector<uint32_t>& Triangles(int subMesh) const;
    size_t IndexCount() const;
    // Largest index in a sub-mesh (0 when empty): lets a device check the sub-mesh against the vertex count.
    uint32_t MaxIndex(int subMesh) const;

    // Per vertex: the sum of the face normals cross(b - a, c - a) of every triangle using it, over all
    // sub-meshes, normalised (larger faces weigh more). A vertex no triangle uses gets (0, 0, 0).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return m_Bounds; }
    void SetBounds(const Bounds& bounds) { m_Bounds = bounds; }

    // Bumped by every change of the data drawn; devices re-upload when it moves.
    uint64_t Version() const { return m_Version; }
    GpuHandle& Gpu() const { return m_Gpu; }
    // Set by the device when a channel or sub-mesh was left out; reset when an upload is clean.
    bool& ReportedBadData() const { return m_ReportedBadData; }

private:
    void Touch() { ++m_Version; }

    std::string m_Name;
    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Vector2> m_UVs;
    std::vector<Color> m_Colors;
    std::vector<std::vector<uint32_t>> m_SubMeshes;
    std::vector<uint32_t> m_MaxIndex;
    Bounds m_Bounds;
    uint64_t m_Version = 1;
    mutable GpuHandle m_Gpu;
    mutable bool m_ReportedBadData = false;
};

}  // namespace engine
