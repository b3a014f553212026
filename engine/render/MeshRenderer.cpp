/*
 * Turns the mesh on an object into draw items, one for each sub-mesh that has both triangles and a
 * material. Bounds and drawing find the mesh through the same cached filter lookup, so the two
 * agree on what is shown.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

// A lookup that finds nothing is repeated on the next call, so a filter added later is still
// picked up.
MeshFilter* MeshRenderer::Filter() const {
    MeshFilter* filter = m_Filter.Get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        m_Filter = filter;
    }
    return filter;
}

const Mesh* MeshRenderer::DrawnMesh() const {
    MeshFilter* filter = Filter();
    return filter ? filter->SharedMesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    const Transform& t = GetTransform();
    if (!mesh) return {t.Position(), Vector3(0.0f)};
    return mesh->GetBounds().Transformed(t.LocalToWorld());
}

void MeshRenderer::Collect(DrawList& list, const CameraView&) {
    const Mesh* mesh = DrawnMesh();
    if (!mesh || mesh->VertexCount() == 0) return;
    const Matrix4& model = GetTransform().LocalToWorld();
    // The box covers the whole mesh, so the items of all its sub-meshes carry the same bounds.
    const Bounds bounds = mesh->GetBounds().Transformed(model);
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        if (mesh->Triangles(s).empty()) continue;
        const Material* material = MaterialFor(static_cast<size_t>(s));
        if (!material) continue;
        DrawItem& item = list.Add();
        item.SourceMesh = mesh;
        item.SubMesh = s;
        item.SourceMaterial = material;
        item.Model = model;
        item.WorldBounds = bounds;
        item.SortingOrder = SortingOrder;
    }
}

}  // namespace engine
