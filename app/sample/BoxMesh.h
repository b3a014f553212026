#pragma once
// A lit box built in code, for the sample scene's shapes (content has no mesh resources). On Awake it gives
// its object a MeshFilter with the box and a MeshRenderer with a lit material of its own in Color.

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

    // A box centred on the origin: 24 vertices so each face has its own normal, faces winding clockwise seen
    // from outside.
    static std::shared_ptr<engine::Mesh> Build(const engine::Vector3& size);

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
