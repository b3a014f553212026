/*
 * Works out where each channel and sub-mesh of a mesh goes in its two device buffers.
 * ComputeForUpload wraps Compute and uses a flag kept on the mesh to log bad data once.
 */
#include "engine/render/MeshLayout.h"

#include "engine/core/Log.h"

namespace engine {

bool MeshLayout::Compute(const Mesh& mesh) {
    const size_t n = mesh.VertexCount();
    bool clean = true;
    VertexCount = static_cast<uint32_t>(n);
    HasNormals = !mesh.Normals().empty() && mesh.Normals().size() == n;
    HasUVs = !mesh.UVs().empty() && mesh.UVs().size() == n;
    HasColors = !mesh.Colors().empty() && mesh.Colors().size() == n;
    // An empty channel is merely absent; only one with a wrong, non-zero length makes the mesh
    // unclean.
    clean = clean && (mesh.Normals().empty() || HasNormals) && (mesh.UVs().empty() || HasUVs) &&
            (mesh.Colors().empty() || HasColors);

    size_t offset = 0;
    PositionOffset = offset;
    offset += n * sizeof(Vector3);
    // An absent channel's offset equals the next one's: 4 vertices with UVs but no normals put
    // both at 48.
    NormalOffset = offset;
    if (HasNormals) offset += n * sizeof(Vector3);
    UVOffset = offset;
    if (HasUVs) offset += n * sizeof(Vector2);
    ColorOffset = offset;
    if (HasColors) offset += n * sizeof(Color);
    VertexBytes = offset;

    SubMeshes.resize(static_cast<size_t>(mesh.SubMeshCount()));
    uint32_t first = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        Range& r = SubMeshes[static_cast<size_t>(s)];
        const auto count = static_cast<uint32_t>(mesh.Triangles(s).size());
        r.First = first;
        r.Count = count;
        r.Drawable = count > 0 && mesh.MaxIndex(s) < n;
        if (count > 0 && !r.Drawable) clean = false;
        // Undrawable sub-meshes still take up their space, so counts of 6 and 3 start at 0 and 6
        // either way.
        first += count;
    }
    IndexBytes = static_cast<size_t>(first) * sizeof(uint32_t);
    return clean;
}

void MeshLayout::ComputeForUpload(const Mesh& mesh) {
    const bool clean = Compute(mesh);
    if (!clean && !mesh.ReportedBadData()) {
        Log::Error("Mesh '{}': channels or sub-meshes that do not match its {} vertices are not drawn", mesh.Name(),
                   mesh.VertexCount());
    }
    // A clean pass resets the flag, so later bad data is logged again.
    mesh.ReportedBadData() = !clean;
}

}  // namespace engine
