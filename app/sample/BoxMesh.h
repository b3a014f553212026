#pragma once
// A lit box for the sample scene's shapes, with a colour of its own to tween (content templates use
// PrimitiveMesh and a material). On Awake it gives its object a MeshFilter with the shared box and a
// MeshRenderer with a lit material of its own in Color.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

#include <memory>

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace app {

class BoxMesh final : public engine::Component {
public:
    engine::Vector3 Size{1.0f, 1.0f, 1.0f};
    engine::Color Color{0.8f, 0.8f, 0.8f, 1.0f};

    // Recolours the box's material (and Color, so a clone of it wears the new colour).
    void SetColor(const engine::Color& color);
    const engine::Color& GetColor() const { return Color; }

    template <class V>
    void Visit(V& v) {
        v.Field("Size", Size);
        v.Field("Color", Color);
    }

protected:
    void Awake() override;

private:
    std::shared_ptr<engine::Material> m_Material;
};

}  // namespace app
