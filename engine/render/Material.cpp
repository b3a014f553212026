/*
 * Keeps colour and float properties as short lists of id and value, searched from the front.
 * Setters overwrite an existing entry or append a new one, so an id appears at most once in each
 * list. Names become ids through Shader::PropertyToId before the search. The default materials are
 * built on first use and shared from then on, so changing one affects every renderer drawing with
 * it.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Soft round spot: what particles look like without a texture of their own.
std::shared_ptr<Texture> MakeParticleTexture() {
    constexpr int c_Size = 32;
    auto texture = std::make_shared<Texture>(c_Size, c_Size, Color::White(), "Default-Particle");
    for (int y = 0; y < c_Size; ++y) {
        for (int x = 0; x < c_Size; ++x) {
            // The half moves the sample to the pixel's centre, which keeps the spot symmetric: x =
            // 0 gives -0.96875 and x = 31 gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / c_Size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / c_Size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp(1.0f - r, 0.0f, 1.0f);
            // The smoothstep curve flattens the falloff at the centre and the rim: 0.5 stays 0.5,
            // while 0.25 drops to 0.15625.
            texture->SetPixel(x, y, Color(1, 1, 1, alpha * alpha * (3.0f - 2.0f * alpha)));
        }
    }
    // Clamping stops filtering at one edge from blending in texels of the opposite edge.
    texture->SetWrap(TextureWrap::Clamp);
    return texture;
}

}  // namespace

Material::Material(const Shader& shader, std::string name) : m_Shader(&shader), m_Name(std::move(name)) {}

// Delegates to the copy constructor and then swaps the shader, so the name and any queue override
// come along too.
Material::Material(const Shader& shader, const Material& source) : Material(source) { m_Shader = &shader; }

std::shared_ptr<Material> Material::Clone() const {
    // The copy has its own property lists but points to the same texture object, so edits to the
    // texture's pixels show in both.
    auto copy = std::make_shared<Material>(*this);
    copy->m_Name = m_Name + " (Instance)";
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    m_Colors = other.m_Colors;
    m_Floats = other.m_Floats;
    m_MainTexture = other.m_MainTexture;
    m_MainTextureScale = other.m_MainTextureScale;
    m_MainTextureOffset = other.m_MainTextureOffset;
    // An unset queue (-1) is copied as well; this material then falls back to the queue of its own
    // shader, not the other's.
    m_RenderQueue = other.m_RenderQueue;
}

bool Material::HasColor(std::string_view name) const {
    const int id = Shader::PropertyToId(name);
    for (const auto& [key, value] : m_Colors) {
        if (key == id) return true;
    }
    return false;
}

Color Material::GetColor(int propertyId) const {
    for (const auto& [key, value] : m_Colors) {
        if (key == propertyId) return value;
    }
    return Color::White();
}

void Material::SetColor(int propertyId, const Color& color) {
    for (auto& [key, value] : m_Colors) {
        if (key == propertyId) {
            value = color;
            return;
        }
    }
    m_Colors.emplace_back(propertyId, color);
}

float Material::GetFloat(std::string_view name) const {
    const int id = Shader::PropertyToId(name);
    for (const auto& [key, value] : m_Floats) {
        if (key == id) return value;
    }
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    const int id = Shader::PropertyToId(name);
    for (auto& [key, v] : m_Floats) {
        if (key == id) {
            v = value;
            return;
        }
    }
    m_Floats.emplace_back(id, value);
}

const std::shared_ptr<Material>& Material::DefaultLit() {
    static const auto material = std::make_shared<Material>(Shader::Lit(), "Default-Lit");
    return material;
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    static const auto material = std::make_shared<Material>(Shader::UIDefault(), "Default-Sprite");
    return material;
}

const std::shared_ptr<Material>& Material::DefaultLine() {
    static const auto material = std::make_shared<Material>(Shader::UIDefault(), "Default-Line");
    return material;
}

const std::shared_ptr<Material>& Material::DefaultParticle() {
    static const auto material = [] {
        auto m = std::make_shared<Material>(Shader::UnlitTransparent(), "Default-Particle");
        m->SetMainTexture(MakeParticleTexture());
        return m;
    }();
    return material;
}

}  // namespace engine
