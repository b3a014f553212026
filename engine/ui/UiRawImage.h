#pragma once
// A texture drawn over the element's rect through a UV rect: a render target shown in the UI, or a texture
// scrolled by moving its UV rect (a UV rect of (0, 0, 2, 2) on a repeating texture tiles it twice).

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Texture;

class UiRawImage final : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_Texture = std::move(texture); }
    const Rect& UvRect() const { return m_UvRect; }
    void SetUvRect(const Rect& uv) { m_UvRect = uv; }

    void Populate(UiDrawList& list, const Rect& rect, const Color& color, float pixelsPerUnit) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Texture", m_Texture);
        v.Field("Color", m_Color);
        v.Field("RaycastTarget", m_RaycastTarget);
        v.Field("UvRect", m_UvRect);
    }

private:
    std::shared_ptr<Texture> m_Texture;
    Rect m_UvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
