#pragma once
// Draws a sprite as a quad in the object's x-y plane, facing -z (towards a camera that looks along +z),
// tinted by a colour whose alpha fades it. The sprite's texture replaces the material's main texture.

#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public RenderComponent {
public:
    const std::shared_ptr<engine::Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<engine::Sprite> sprite) { m_Sprite = std::move(sprite); }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }

    bool FlipX = false;
    bool FlipY = false;

    Bounds WorldBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Sprite", m_Sprite);
        v.Field("Color", m_Color);
        v.Field("FlipX", FlipX);
        v.Field("FlipY", FlipY);
        v.Field("SortingOrder", SortingOrder);
        v.Field("Materials", MaterialSlots());
    }

protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override { return Material::DefaultSprite(); }

private:
    void RebuildIfChanged();

    std::shared_ptr<engine::Sprite> m_Sprite;
    Color m_Color = Color::White();
    Mesh m_Quad{"Sprite"};
    // What the quad was last built from.
    const engine::Sprite* m_BuiltSprite = nullptr;
    Color m_BuiltColor = Color::Clear();
    bool m_BuiltFlipX = false;
    bool m_BuiltFlipY = false;
};

}  // namespace engine
