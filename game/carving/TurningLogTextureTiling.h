#pragma once
// Keeps a turning-log piece's bark in step with the spinning log. Every piece of a turning log is the same unit
// cylinder scaled to its length and radius, and some pieces (the front ramp of a cut in progress) are held
// still while the log turns: scrolling each piece's texture by its angle and distance to the spinning part
// makes the bark read as one continuous surface that turns with the log.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace engine {
class Material;
class Transform;
}  // namespace engine

class TurningLogTextureTiling : public engine::Component {
public:
    // Designer: which of the renderer's materials scrolls.
    int MainMaterialID = 0;

    engine::Handle<engine::MeshRenderer> MR;
    // A private copy of the renderer's material at MainMaterialID.
    std::shared_ptr<engine::Material> MainMaterial;
    engine::Vector2 InitTextureScale{1.0f};
    engine::Vector2 InitTextureOffset{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("MainMaterialID", MainMaterialID);
    }

    // Scrolls the texture by the piece's angle about, and distance to, `RotatingPart` (its own parent when none).
    void RefreshTexture(const engine::Transform* RotatingPart);
    void RefreshTexture();

protected:
    void Awake() override;
};
