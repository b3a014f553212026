/*
 * Collects UI shapes as screen-space vertices plus a list of draw commands. Transform, clip and
 * sort order are current state: set them first, and each shape added afterwards takes them on.
 * Shapes are transformed, dropped if clear or outside the clip, then joined to the last command
 * when its state matches.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

// The pointer holds only until the next call, which may move the vertices.
UiVertex* UiDrawList::Grow(size_t count) {
    const size_t first = m_Vertices.size();
    m_Vertices.resize(first + count);
    return m_Vertices.data() + first;
}

void UiDrawList::Clear() {
    m_Vertices.clear();
    m_Commands.clear();
    m_Clipped = false;
    m_SortOrder = 0;
    SetTransform(Matrix4(1.0f));
}

// Keeps just the 2D part of the matrix: x and y axes and translation.
void UiDrawList::SetTransform(const Matrix4& m) {
    m_A = m[0][0];
    m_B = m[1][0];
    m_C = m[0][1];
    m_D = m[1][1];
    m_Tx = m[3][0];
    m_Ty = m[3][1];
}

void UiDrawList::SetClip(const Rect* clip) {
    m_Clipped = clip != nullptr;
    if (clip) m_Clip = *clip;
}

// Tests the bounding box, so a rotated shape may pass while lying wholly outside the clip; it is
// never dropped wrongly. A clip with no area hides everything.
bool UiDrawList::Visible(const Vector2* points, int count) const {
    if (!m_Clipped) return true;
    Vector2 lo = points[0], hi = points[0];
    for (int i = 1; i < count; ++i) {
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
    }
    return m_Clip.Overlaps(Rect::FromMinMax(lo, hi)) && m_Clip.Width > 0.0f && m_Clip.Height > 0.0f;
}

// Call before Grow, because a new command starts at the current vertex count. Only the last
// command is compared, which preserves drawing order: images A, B, A make three commands.
UiDrawCommand& UiDrawList::CommandFor(const Texture* image) {
    if (!m_Commands.empty()) {
        UiDrawCommand& last = m_Commands.back();
        if (last.Kind == UiDrawKind::Triangles && last.Image == image && last.Clipped == m_Clipped &&
            last.SortOrder == m_SortOrder && (!m_Clipped || last.Clip == m_Clip))
            return last;
    }
    UiDrawCommand& command = m_Commands.emplace_back();
    command.Image = image;
    command.FirstVertex = static_cast<uint32_t>(m_Vertices.size());
    command.Clipped = m_Clipped;
    command.Clip = m_Clip;
    command.SortOrder = m_SortOrder;
    return command;
}

void UiDrawList::AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                         const Texture* image) {
    if (color.a <= 0.0f) return;
    const Vector2 p[4] = {ToScreen(corners[0]), ToScreen(corners[1]), ToScreen(corners[2]), ToScreen(corners[3])};
    if (!Visible(p, 4)) return;
    UiDrawCommand& command = CommandFor(image);
    UiVertex* v = Grow(4);
    for (int i = 0; i < 4; ++i) v[i] = {p[i], uvs[i], color};
    command.VertexCount += 4;
}

void UiDrawList::AddRect(const Rect& box, const Rect& uv, const Color& color, const Texture* image) {
    const Vector2 corners[4] = {box.Min(), {box.X, box.Y + box.Height}, box.Max(), {box.X + box.Width, box.Y}};
    const Vector2 uvs[4] = {uv.Min(), {uv.X, uv.Y + uv.Height}, uv.Max(), {uv.X + uv.Width, uv.Y}};
    AddQuad(corners, uvs, color, image);
}

void UiDrawList::AddTriangle(const Vector2 (&corners)[3], const Vector2 (&uvs)[3], const Color& color,
                             const Texture* image) {
    if (color.a <= 0.0f) return;
    const Vector2 p[3] = {ToScreen(corners[0]), ToScreen(corners[1]), ToScreen(corners[2])};
    if (!Visible(p, 3)) return;
    UiDrawCommand& command = CommandFor(image);
    UiVertex* v = Grow(4);
    for (int i = 0; i < 3; ++i) v[i] = {p[i], uvs[i], color};
    // Repeats the last corner so that triangles also take four vertices and can share a command
    // with quads.
    v[3] = v[2];
    command.VertexCount += 4;
}

void UiDrawList::AddModelView(const Rect& viewport, const UiModelView& view) {
    // Always a command of its own, with no vertices; the Kind test in CommandFor stops later
    // shapes from joining it. The view is kept by address, so it must outlive the use of this
    // list.
    UiDrawCommand& command = m_Commands.emplace_back();
    command.Kind = UiDrawKind::ModelView;
    command.FirstVertex = static_cast<uint32_t>(m_Vertices.size());
    command.Clipped = m_Clipped;
    command.Clip = m_Clip;
    command.SortOrder = m_SortOrder;
    command.Viewport = viewport;
    command.View = &view;
}

}  // namespace engine
