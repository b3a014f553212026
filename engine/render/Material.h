#pragma once
// How a surface is drawn: a built-in shader, a main colour, a main texture with tiling and offset, and named
// colour and float properties settable at run time (SetColor("_TintColor", c)).
//
// Materials are shared by pointer. A renderer's GetMaterial() gives it its own copy on first use; changing a
// shared material changes every renderer that uses it (how themes recolour a level).

#include "engine/core/Types.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material {
public:
    explicit Material(const Shader& shader = Shader::Lit(), std::string name = "Material");
    // A new material with `shader` and a copy of every property of `source`.
    Material(const Shader& shader, const Material& source);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Create(const Shader& shader, std::string name = "Material") {
        return std::make_shared<Material>(shader, std::move(name));
    }
    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    // Takes every property of `other` (colours, floats, texture, tiling, offset, queue); keeps its shader.
    void CopyPropertiesFrom(const Material& other);

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const Shader& GetShader() const { return *m_Shader; }
    void SetShader(const Shader& shader) { m_Shader = &shader; }

    // The main colour ("_Color").
    Color GetColor() const { return GetColor(Shader::c_ColorId); }
    void SetColor(const Color& color) { SetColor(Shader::c_ColorId, color); }
    // Named colours; an unset name reads white.
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToId(name)); }
    void SetColor(std::string_view name, const Color& color) { SetColor(Shader::PropertyToId(name), color); }
    bool HasColor(std::string_view name) const;
    Color GetColor(int propertyId) const;
    void SetColor(int propertyId, const Color& color);

    // Named floats; an unset name reads 0.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);

    const std::shared_ptr<Texture>& MainTexture() const { return m_MainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { m_MainTexture = std::move(texture); }
    const Vector2& MainTextureScale() const { return m_MainTextureScale; }
    void SetMainTextureScale(const Vector2& scale) { m_MainTextureScale = scale; }
    const Vector2& MainTextureOffset() const { return m_MainTextureOffset; }
    void SetMainTextureOffset(const Vector2& offset) { m_MainTextureOffset = offset; }

    // The shader's queue unless set; opaque below 2500 draws front to back, the rest back to front.
    int RenderQueue() const { return m_RenderQueue >= 0 ? m_RenderQueue : m_Shader->Queue(); }
    void SetRenderQueue(int queue) { m_RenderQueue = queue; }
    bool Transparent() const { return m_Shader->Transparent(); }

    // Shared defaults for renderers without a material of their own.
    static const std::shared_ptr<Material>& DefaultLit();
    static const std::shared_ptr<Material>& DefaultSprite();
    static const std::shared_ptr<Material>& DefaultLine();
    static const std::shared_ptr<Material>& DefaultParticle();

private:
    const Shader* m_Shader;
    std::string m_Name;
    std::vector<std::pair<int, Color>> m_Colors;
    std::vector<std::pair<int, float>> m_Floats;
    std::shared_ptr<Texture> m_MainTexture;
    Vector2 m_MainTextureScale{1.0f};
    Vector2 m_MainTextureOffset{0.0f};
    int m_RenderQueue = -1;
};

}  // namespace engine
