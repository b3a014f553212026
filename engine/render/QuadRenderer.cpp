/*
 * Queues the batch's mesh as draw items that share a material, transform and box and differ in
 * sub-mesh and texture. WorldBounds uses the local box stored by the last Collect that reached the
 * mesh.
 */
#include "engine/render/QuadRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace engine {

Bounds QuadRenderer::WorldBounds() const { return m_LocalBounds.Transformed(GetTransform().LocalToWorld()); }

void QuadRenderer::Collect(DrawList& list, const CameraView&) {
    if (m_Quads.Empty()) return;
    const Material* material = MaterialFor(0);
    if (!material) return;
    const Mesh& mesh = m_Quads.GetMesh();
    m_LocalBounds = mesh.GetBounds();
    const Matrix4& model = GetTransform().LocalToWorld();
    const Bounds bounds = m_LocalBounds.Transformed(model);
    for (size_t g = 0; g < m_Quads.TextureCount(); ++g) {
        DrawItem& item = list.Add();
        // The item points into this renderer's batch, so the batch must outlive the list's use of
        // it.
        item.SourceMesh = &mesh;
        item.SubMesh = static_cast<int>(g);
        item.SourceMaterial = material;
        item.TextureOverride = m_Quads.TextureAt(g);
        item.Model = model;
        item.WorldBounds = bounds;
        item.SortingOrder = SortingOrder;
    }
}

}  // namespace engine
