/*
 * Turns a piece's angle and distance relative to another transform into a texture scale and offset
 * on one of its materials. Awake swaps in a copy of that material and records its starting scale;
 * RefreshTexture computes everything from that recorded scale, so repeated calls do not
 * accumulate. Nothing here runs per frame, so a caller has to refresh after a piece moves.
 */
#include "game/carving/TurningLogTextureTiling.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void TurningLogTextureTiling::Awake() {
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    MR = renderer;
    if (!renderer) {
        engine::Log::Warning("Turning-log piece '{}' has no mesh renderer: its bark does not scroll",
                             GetObject().Name());
        return;
    }
    const auto& materials = renderer->GetSharedMaterials();
    if (MainMaterialID < 0 || static_cast<size_t>(MainMaterialID) >= materials.size() ||
        !materials[static_cast<size_t>(MainMaterialID)]) {
        engine::Log::Warning("Turning-log piece '{}' has no material {}: its bark does not scroll",
                             GetObject().Name(), MainMaterialID);
        return;
    }
    const engine::Material& source = *materials[static_cast<size_t>(MainMaterialID)];
    // Texture scale and offset live on the material, so writing to the shared one would scroll
    // every renderer that uses it.
    MainMaterial = std::make_shared<engine::Material>(source.GetShader(), source);
    renderer->SetSharedMaterial(static_cast<size_t>(MainMaterialID), MainMaterial);
    InitTextureScale = MainMaterial->MainTextureScale();
    InitTextureOffset = MainMaterial->MainTextureOffset();
    RefreshTexture();
}

void TurningLogTextureTiling::RefreshTexture() { RefreshTexture(GetTransform().Parent()); }

void TurningLogTextureTiling::RefreshTexture(const engine::Transform* RotatingPart) {
    if (!MainMaterial || !RotatingPart) return;
    const engine::Transform& own = GetTransform();
    const float angle = engine::Math::SignedAngle(own.Right(), RotatingPart->Right(), RotatingPart->Up());
    const float distance = engine::Math::Distance(own.Position(), RotatingPart->Position());
    MainMaterial->SetMainTextureScale({InitTextureScale.x, InitTextureScale.y * own.LocalScale().y});
    // A full turn shifts u by one whole InitTextureScale.x: at scale 2, an angle of 90 degrees
    // gives 90 * 2 / 360 = 0.5.
    MainMaterial->SetMainTextureOffset({angle * InitTextureScale.x / 360.0f, InitTextureScale.y * distance});
}
