/*
 * Keeps two tables that are built on first use: the fixed list of built-in shader descriptions and
 * a growing list of property names whose positions serve as ids. Lookups by name scan the list,
 * while the named accessors go straight to an index. The shader table is never altered after it is
 * built, so pointers and references to its entries stay valid.
 */
#include "engine/render/Shader.h"

#include <array>
#include <vector>

namespace engine {
namespace {

const std::array<Shader, 7>& BuiltIns() {
    // Order matters: Lit(), Unlit(), UnlitTransparent() and UIDefault() read entries 0, 3, 4 and
    // 6, so inserting a shader before one of them shifts what they return.
    static const std::array<Shader, 7> shaders = {
        Shader("Lit", ShaderProgram::Lit, BlendMode::Opaque, true, true, Shader::c_QueueGeometry),
        Shader("Lit/DoubleSided", ShaderProgram::Lit, BlendMode::Opaque, false, true, Shader::c_QueueGeometry),
        Shader("Lit/Transparent", ShaderProgram::Lit, BlendMode::Alpha, true, false, Shader::c_QueueTransparent),
        Shader("Unlit", ShaderProgram::Unlit, BlendMode::Opaque, true, true, Shader::c_QueueGeometry),
        Shader("Unlit/Transparent", ShaderProgram::Unlit, BlendMode::Alpha, false, false, Shader::c_QueueTransparent),
        Shader("Unlit/Additive", ShaderProgram::Unlit, BlendMode::Additive, false, false, Shader::c_QueueTransparent),
        Shader("UI/Default", ShaderProgram::Unlit, BlendMode::Alpha, false, false, Shader::c_QueueTransparent),
    };
    return shaders;
}

std::vector<std::string>& PropertyNames() {
    // These two must stay first and in this order, to match c_ColorId and c_TintColorId. The next
    // new name gets id 2.
    static std::vector<std::string> names = {"_Color", "_TintColor"};
    return names;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : BuiltIns()) {
        if (s.Name() == name) return &s;
    }
    return nullptr;
}

const Shader& Shader::Lit() { return BuiltIns()[0]; }
const Shader& Shader::Unlit() { return BuiltIns()[3]; }
const Shader& Shader::UnlitTransparent() { return BuiltIns()[4]; }
const Shader& Shader::UIDefault() { return BuiltIns()[6]; }
std::span<const Shader> Shader::All() { return BuiltIns(); }

int Shader::PropertyToId(std::string_view name) {
    auto& names = PropertyNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

}  // namespace engine
