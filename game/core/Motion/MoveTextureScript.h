#pragma once
// Gives the mesh renderer on the object its own copy of its material, stretched Tiling times along v, and
// advances that texture along v with MoveTexture.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

class MoveTextureScript : public engine::Component {
public:
    float Tiling = 1.0f;
    std::shared_ptr<engine::Material> MaterialCopy;
    engine::Handle<engine::MeshRenderer> ObjectMeshRenderer;
    engine::Vector2 InitTiling{1.0f};

    // Moves the texture along v by Lengh texture lengths, wrapping its offset back below 100.
    void MoveTexture(float Lengh);

    template <class V>
    void Visit(V& v) {
        v.Field("Tiling", Tiling);
    }

protected:
    void Start() override;
};
