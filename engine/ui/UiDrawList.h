#pragma once
// What the UI draws in one frame: textured, coloured quads in screen pixels (origin at the bottom left, y up),
// four vertices going round each (a triangle repeats its last corner), grouped into commands in drawing
// order, canvas by canvas in sort order. The vertices are the renderer's screen vertices, so a run of
// commands goes to RenderDevice::DrawScreen as it is. Colours are straight (not premultiplied) and blend with
// source alpha. A command without a texture samples white.
//
// A model-view command marks where the renderer draws a layer of 3D objects into a screen rect, between the
// UI drawn before it and the UI drawn after it (see UiModelView).
//
// Buffers are kept from frame to frame: building the list allocates nothing once they have grown.

#include "engine/core/Types.h"
#include "engine/render/ScreenBatch.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture;
class UiModelView;

using UiVertex = ScreenVertex;

enum class UiDrawKind : uint8_t { Triangles, ModelView };

struct UiDrawCommand {
    UiDrawKind Kind = UiDrawKind::Triangles;
    const Texture* Image = nullptr;
    uint32_t FirstVertex = 0;
    uint32_t VertexCount = 0;  // four per quad
    bool Clipped = false;
    Rect Clip;                 // scissor in pixels, when clipped
    int SortOrder = 0;         // of the canvas it belongs to
    Rect Viewport;             // model views: the screen rect to draw into
    const UiModelView* View = nullptr;
};

class UiDrawList {
public:
    void Clear();

    // State for what is added next.
    void BeginCanvas(int sortOrder) { m_SortOrder = sortOrder; }
    // Local space of the element to screen pixels; only x, y of the matrix are used.
    void SetTransform(const Matrix4& localToScreen);
    void SetClip(const Rect* clip);

    // Corners in local space, in the order lower left, upper left, upper right, lower right.
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color, const Texture* image);
    void AddRect(const Rect& box, const Rect& uv, const Color& color, const Texture* image);
    void AddTriangle(const Vector2 (&corners)[3], const Vector2 (&uvs)[3], const Color& color, const Texture* image);
    void AddModelView(const Rect& viewport, const UiModelView& view);

    std::span<const UiVertex> Vertices() const { return m_Vertices; }
    std::span<const UiDrawCommand> Commands() const { return m_Commands; }
    size_t QuadCount() const { return m_Vertices.size() / 4; }

private:
    Vector2 ToScreen(const Vector2& p) const { return {m_A * p.x + m_B * p.y + m_Tx, m_C * p.x + m_D * p.y + m_Ty}; }
    // False when the screen points lie wholly outside the clip rect.
    bool Visible(const Vector2* points, int count) const;
    UiDrawCommand& CommandFor(const Texture* image);
    UiVertex* Grow(size_t count);

    std::vector<UiVertex> m_Vertices;
    std::vector<UiDrawCommand> m_Commands;
    float m_A = 1.0f, m_B = 0.0f, m_C = 0.0f, m_D = 1.0f, m_Tx = 0.0f, m_Ty = 0.0f;
    bool m_Clipped = false;
    Rect m_Clip;
    int m_SortOrder = 0;
};

}  // namespace engine
