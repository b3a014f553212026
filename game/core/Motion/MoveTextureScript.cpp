/*
 * Clones the shared material at start so that stretching and scrolling its texture leave other
 * users of the original alone.
 */
#include "game/core/Motion/MoveTextureScript.h"

#include "engine/core/Object.h"

void MoveTextureScript::Start() {
    ObjectMeshRenderer = GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* renderer = ObjectMeshRenderer.Get();
    if (!renderer) return;
    const std::shared_ptr<engine::Material> shared = renderer->GetSharedMaterial();
    MaterialCopy = shared ? shared->Clone() : std::make_shared<engine::Material>();
    InitTiling = MaterialCopy->MainTextureScale();
    MaterialCopy->SetMainTextureScale({InitTiling.x, InitTiling.y * Tiling});
    renderer->SetMaterial(MaterialCopy);
}

void MoveTextureScript::MoveTexture(float Lengh) {
    // No copy exists before Start, or without a renderer.
    if (!MaterialCopy) return;
    engine::Vector2 offset = MaterialCopy->MainTextureOffset();
    offset.y += InitTiling.y * Lengh;
    // Drops 100 whole texture lengths, which a repeating texture does not show: 100.5 becomes 0.5.
    if (offset.y > 100.0f) offset.y -= 100.0f;
    MaterialCopy->SetMainTextureOffset(offset);
}
