/*
 * Takes the start colour from one material but writes to the renderer's whole material list,
 * skipping empty slots.
 */
#include "game/core/Helpers/ChangeMeshColorComponent.h"

engine::Color ChangeMeshColorComponent::ReadColor() const {
    return MeshRendererComponent->GetMaterial()->GetColor();
}

void ChangeMeshColorComponent::WriteColor(const engine::Color& color) {
    for (const auto& material : MeshRendererComponent->GetMaterials())
        if (material) material->SetColor(color);
}

// Called once at the end, so "_TintColor" jumps to the target instead of being eased with the main
// colour.
void ChangeMeshColorComponent::WriteFinalColor(const engine::Color& color) {
    for (const auto& material : MeshRendererComponent->GetMaterials()) {
        if (!material) continue;
        material->SetColor(color);
        material->SetColor("_TintColor", color);
    }
}
