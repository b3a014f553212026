/*
 * Holds the CPU arrays of a mesh and counts their changes in m_Version, which tells a device when
 * its copy is stale. Vertices go in before triangles, since SetTriangles checks indices against
 * the current vertex count. m_MaxIndex runs parallel to m_SubMeshes and lets later code test a
 * sub-mesh against the vertex count without scanning its indices. Replacing the vertices alone
 * neither rechecks the triangles nor updates the bounds.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace engine {
namespace {

// Triangles returns a reference, so the empty answer needs storage that outlives the call.
const std::vector<uint32_t> c_NoIndices;

}  // namespace

Mesh::Mesh(std::string name) : m_Name(std::move(name)), m_SubMeshes(1), m_MaxIndex(1, 0) {}

Mesh::~Mesh() { RenderDevice::ReleaseMesh(m_Gpu); }

// The device handle is left out on purpose: the destructor releases it, and two meshes sharing one
// would release it twice. Version and error flag start afresh.
Mesh::Mesh(const Mesh& other)
    : m_Name(other.m_Name),
      m_Vertices(other.m_Vertices),
      m_Normals(other.m_Normals),
      m_UVs(other.m_UVs),
      m_Colors(other.m_Colors),
      m_SubMeshes(other.m_SubMeshes),
      m_MaxIndex(other.m_MaxIndex),
      m_Bounds(other.m_Bounds) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    m_Name = other.m_Name;
    m_Vertices = other.m_Vertices;
    m_Normals = other.m_Normals;
    m_UVs = other.m_UVs;
    m_Colors = other.m_Colors;
    m_SubMeshes = other.m_SubMeshes;
    m_MaxIndex = other.m_MaxIndex;
    m_Bounds = other.m_Bounds;
    // This mesh keeps its own device handle, so its own version must move on; taking over the
    // other's number could match what was last uploaded and hide the change.
    Touch();
    return *this;
}

void Mesh::Clear() {
    m_Vertices.clear();
    m_Normals.clear();
    m_UVs.clear();
    m_Colors.clear();
    for (auto& indices : m_SubMeshes) indices.clear();
    std::fill(m_MaxIndex.begin(), m_MaxIndex.end(), 0u);
    m_Bounds = {};
    Touch();
}

void Mesh::Reserve(size_t vertices, size_t indices) {
    m_Vertices.reserve(vertices);
    m_Normals.reserve(vertices);
    m_UVs.reserve(vertices);
    m_Colors.reserve(vertices);
    if (m_SubMeshes.empty()) SetSubMeshCount(1);
    m_SubMeshes[0].reserve(indices);
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    m_Vertices.assign(vertices.begin(), vertices.end());
    Touch();
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    m_Normals.assign(normals.begin(), normals.end());
    Touch();
}

void Mesh::SetUVs(std::span<const Vector2> uvs) {
    m_UVs.assign(uvs.begin(), uvs.end());
    Touch();
}

void Mesh::SetColors(std::span<const Color> colors) {
    m_Colors.assign(colors.begin(), colors.end());
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    count = std::max(count, 0);
    m_SubMeshes.resize(static_cast<size_t>(count));
    // Must be resized together with m_SubMeshes, as both are indexed by sub-mesh.
    m_MaxIndex.resize(static_cast<size_t>(count), 0u);
    Touch();
}

bool Mesh::SetTriangles(std::span<const uint32_t> indices, int subMesh, bool calculateBounds) {
    if (subMesh < 0) {
        Log::Error("Mesh '{}': sub-mesh {} does not exist", m_Name, subMesh);
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '{}': sub-mesh {} gets {} indices, not whole triangles", m_Name, subMesh, indices.size());
        return false;
    }
    uint32_t maxIndex = 0;
    for (uint32_t i : indices) maxIndex = std::max(maxIndex, i);
    // An empty list passes even on a mesh without vertices, which is how a sub-mesh is emptied.
    // With 4 vertices the largest index allowed is 3.
    if (!indices.empty() && maxIndex >= m_Vertices.size()) {
        Log::Error("Mesh '{}': sub-mesh {} references vertex {} of {}", m_Name, subMesh, maxIndex, m_Vertices.size());
        return false;
    }
    // Growing waits until every check has passed, so a refused call leaves the sub-mesh count
    // alone.
    if (subMesh >= SubMeshCount()) SetSubMeshCount(subMesh + 1);
    m_SubMeshes[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
    m_MaxIndex[static_cast<size_t>(subMesh)] = maxIndex;
    Touch();
    if (calculateBounds) RecalculateBounds();
    return true;
}

const std::vector<uint32_t>& Mesh::Triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return c_NoIndices;
    return m_SubMeshes[static_cast<size_t>(subMesh)];
}

size_t Mesh::IndexCount() const {
    size_t n = 0;
    for (const auto& indices : m_SubMeshes) n += indices.size();
    return n;
}

uint32_t Mesh::MaxIndex(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return 0;
    return m_MaxIndex[static_cast<size_t>(subMesh)];
}

void Mesh::RecalculateNormals() {
    const size_t count = m_Vertices.size();
    m_Normals.assign(count, Vector3(0.0f));
    for (size_t s = 0; s < m_SubMeshes.size(); ++s) {
        const auto& indices = m_SubMeshes[s];
        // Vertices may have shrunk since the triangles were set; such a sub-mesh is not drawn either.
        if (!indices.empty() && m_MaxIndex[s] >= count) continue;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // gives the weighting by size. For a = (0,0,0), b = (0,1,0), c = (1,0,0) it is
            // (0,0,-1).
            const Vector3 face = glm::cross(m_Vertices[b] - m_Vertices[a], m_Vertices[c] - m_Vertices[a]);
            m_Normals[a] += face;
            m_Normals[b] += face;
            m_Normals[c] += face;
        }
    }
    for (Vector3& n : m_Normals) {
        const float length = glm::length(n);
        // The sum is zero for an unused vertex or when opposite faces cancel; dividing by it would
        // give NaN.
        n = length > 0.0f ? n / length : Vector3(0.0f);
    }
    Touch();
}

// Covers every vertex, including those no triangle uses. The version stays put, so new bounds
// alone cause no upload.
void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = {};
        return;
    }
    Vector3 min = m_Vertices.front();
    Vector3 max = min;
    for (const Vector3& v : m_Vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    m_Bounds = Bounds::FromMinMax(min, max);
}

}  // namespace engine
