/*
 * Gathers quads into shared vertex lists, with a separate index list for each texture, and copies
 * them into the mesh when GetMesh is next called. Add and Clear only mark the batch dirty, so many
 * changes cost one rebuild.
 */
#include "engine/render/QuadBatch.h"

namespace engine {

void QuadBatch::Clear() {
    m_Positions.clear();
    m_UVs.clear();
    m_Colors.clear();
    for (size_t i = 0; i < m_GroupCount; ++i) {
        m_Groups[i].Indices.clear();
        // Lets go of the texture but keeps the group and its index storage for Add to take up
        // again.
        m_Groups[i].Page.reset();
    }
    m_GroupCount = 0;
    m_Dirty = true;
}

void QuadBatch::Add(const std::shared_ptr<Texture>& texture, const std::array<QuadVertex, 4>& corners) {
    const std::shared_ptr<Texture>& page = texture ? texture : Texture::White();
    size_t g = 0;
    while (g < m_GroupCount && m_Groups[g].Page != page) ++g;
    if (g == m_GroupCount) {
        if (m_GroupCount == m_Groups.size()) m_Groups.emplace_back();
        m_Groups[g].Page = page;
        ++m_GroupCount;
    }
    const auto base = static_cast<uint32_t>(m_Positions.size());
    for (const QuadVertex& v : corners) {
        m_Positions.push_back(v.Position);
        m_UVs.push_back(v.UV);
        m_Colors.push_back(v.Tint);
    }
    auto& indices = m_Groups[g].Indices;
    // Indices count from the quad's first vertex: the second quad has base 4 and adds 4, 5, 6, 4,
    // 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    m_Dirty = true;
}

const Mesh& QuadBatch::GetMesh() {
    if (!m_Dirty) return m_Mesh;
    m_Dirty = false;
    m_Mesh.SetVertices(m_Positions);
    m_Mesh.SetUVs(m_UVs);
    m_Mesh.SetColors(m_Colors);
    m_Mesh.SetSubMeshCount(static_cast<int>(m_GroupCount));
    for (size_t g = 0; g < m_GroupCount; ++g) m_Mesh.SetTriangles(m_Groups[g].Indices, static_cast<int>(g), false);
    m_Mesh.RecalculateBounds();
    return m_Mesh;
}

}  // namespace engine
