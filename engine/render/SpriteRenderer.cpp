/*
 * Turns a sprite into a quad in local space and queues it together with the object's matrix, so
 * moving the object costs no mesh rebuild. Collect() leaves early when there is nothing to draw,
 * refreshes the quad if its inputs changed, then adds one item. WorldBounds() works the rectangle
 * out from the sprite instead, so it does not depend on the quad having been built.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

#include <array>

namespace engine {

void SpriteRenderer::RebuildIfChanged() {
    // The vertex count forces the first build, when the quad is still empty.
    if (m_BuiltSprite == m_Sprite.get() && m_BuiltColor == m_Color && m_BuiltFlipX == FlipX && m_BuiltFlipY == FlipY &&
        m_Quad.VertexCount() == 4)
        return;
    m_BuiltSprite = m_Sprite.get();
    m_BuiltColor = m_Color;
    m_BuiltFlipX = FlipX;
    m_BuiltFlipY = FlipY;

    const Vector2 size = m_Sprite->WorldSize();
    const Vector2 pivot = m_Sprite->Pivot();
    // The pivot lands on the local origin: a size of 2x1 with pivot (0.5, 0) spans x -1 to 1 and y
    // 0 to 1.
    const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    Vector4 uv = m_Sprite->UVRect();
    // Flipping swaps texture coordinates, not corners, so the winding and the outline stay the
    // same.
    if (FlipX) std::swap(uv.x, uv.z);
    if (FlipY) std::swap(uv.y, uv.w);
    // Corners bottom-left, top-left, top-right, bottom-right: clockwise seen from -z.
    const std::array<Vector3, 4> positions = {Vector3(x0, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0), Vector3(x1, y0, 0)};
    const std::array<Vector2, 4> uvs = {Vector2(uv.x, uv.y), Vector2(uv.x, uv.w), Vector2(uv.z, uv.w), Vector2(uv.z, uv.y)};
    const std::array<Color, 4> colors = {m_Color, m_Color, m_Color, m_Color};
    const std::array<Vector3, 4> normals = {Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1)};
    static constexpr std::array<uint32_t, 6> c_Indices = {0, 1, 2, 0, 2, 3};
    m_Quad.SetVertices(positions);
    m_Quad.SetUVs(uvs);
    m_Quad.SetColors(colors);
    m_Quad.SetNormals(normals);
    m_Quad.SetTriangles(c_Indices, 0);
}

Bounds SpriteRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    if (!m_Sprite) return {t.Position(), Vector3(0.0f)};
    const Vector2 size = m_Sprite->WorldSize();
    const Vector2 pivot = m_Sprite->Pivot();
    const Bounds local = Bounds::FromMinMax(Vector3(-pivot.x * size.x, -pivot.y * size.y, 0),
                                            Vector3((1 - pivot.x) * size.x, (1 - pivot.y) * size.y, 0));
    return local.Transformed(t.LocalToWorld());
}

void SpriteRenderer::Collect(DrawList& list, const CameraView&) {
    // The null test must come before RebuildIfChanged(), which dereferences the sprite.
    if (!m_Sprite || m_Color.a <= 0.0f) return;
    const Material* material = MaterialFor(0);
    if (!material) return;
    RebuildIfChanged();
    DrawItem& item = list.Add();
    item.SourceMesh = &m_Quad;
    item.SourceMaterial = material;
    item.TextureOverride = m_Sprite->GetTexture().get();
    item.Model = GetTransform().LocalToWorld();
    item.WorldBounds = m_Quad.GetBounds().Transformed(item.Model);
    item.SortingOrder = SortingOrder;
}

}  // namespace engine
