/*
 * Turns a parsed description into a new Material, replacing an unknown shader with Lit so that the
 * caller still gets a material.
 */
#include "engine/render/MaterialDescription.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Material> MaterialDescription::Build(std::string name, std::string_view source) const {
    // The string member Shader hides the class of that name, hence the engine:: qualifier.
    const engine::Shader* shader = Shader::Find(Shader);
    if (!shader) {
        Log::Error("{}: Shader: no shader named '{}'; using 'Lit'", source, Shader);
        shader = &Shader::Lit();
    }
    auto material = std::make_shared<Material>(*shader, std::move(name));
    material->SetColor(MainColor);
    material->SetMainTexture(MainTexture);
    material->SetMainTextureScale(Tiling);
    material->SetMainTextureOffset(Offset);
    // Applied after MainColor, so a "_Color" entry here wins.
    for (const auto& [key, color] : Colors) material->SetColor(key, color);
    for (const auto& [key, value] : Floats) material->SetFloat(key, value);
    if (RenderQueue) material->SetRenderQueue(*RenderQueue);
    return material;
}

}  // namespace engine
