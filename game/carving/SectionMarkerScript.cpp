/*
 * Holds two editing tools for the marker: one writes its length into the z-scale, the other gives
 * its renderer a separate arrow material.
 */
#include "game/carving/SectionMarkerScript.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void SectionMarkerScript::SetLenght() {
    engine::Transform& t = GetTransform();
    const engine::Vector3 scale = t.LocalScale();
    // A Lenght of 2 gives a z-scale of 24.
    t.SetLocalScale({scale.x, scale.y, static_cast<float>(Lenght) * c_UnitLenght});
}

void SectionMarkerScript::IsolateMaterial() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !ArrowMaterialRef) return;
    ArrowMaterial = std::make_shared<engine::Material>(ArrowMaterialRef->GetShader(), *ArrowMaterialRef);
    renderer->SetSharedMaterials({renderer->GetSharedMaterial(), ArrowMaterial});
}
