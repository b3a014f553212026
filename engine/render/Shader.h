#pragma once
// The built-in shaders, found by name. A shader here is a description (which GPU program, blending, culling,
// depth writes, draw queue); the GL device owns the programs themselves.
//
//   "Lit"                lit opaque: main texture (tiling, offset) x main colour x vertex colour, lights, fog
//   "Lit/DoubleSided"    the same without back-face culling
//   "Lit/Transparent"    lit, alpha-blended (a lit mesh that fades out)
//   "Unlit"              unlit opaque, texture x colour x vertex colour, fog
//   "Unlit/Transparent"  unlit alpha-blended, double-sided, no depth writes
//   "Unlit/Additive"     unlit additive, double-sided, no depth writes
//   "UI/Default"         unlit alpha-blended vertex-coloured (lines, sprites, in-world text)
//
// Every built-in multiplies "_Color" and "_TintColor" (both white unless set); other named colours are kept
// on the material for game code and ignored by the built-ins.

#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };
enum class ShaderProgram { Lit = 0, Unlit = 1 };

class Shader {
public:
    static constexpr int c_QueueGeometry = 2000;
    static constexpr int c_QueueTransparent = 3000;

    // Null for a name that is not a built-in.
    static const Shader* Find(std::string_view name);
    static const Shader& Lit();
    static const Shader& Unlit();
    static const Shader& UnlitTransparent();
    static const Shader& UIDefault();
    static std::span<const Shader> All();

    // Small ids for property names, so draws compare integers, not strings. The same name always gets the
    // same id within a run.
    static int PropertyToId(std::string_view name);
    static constexpr int c_ColorId = 0;      // "_Color", the main colour
    static constexpr int c_TintColorId = 1;  // "_TintColor"

    const std::string& Name() const { return m_Name; }
    ShaderProgram Program() const { return m_Program; }
    BlendMode Blend() const { return m_Blend; }
    bool CullBack() const { return m_CullBack; }
    bool DepthWrite() const { return m_DepthWrite; }
    int Queue() const { return m_Queue; }
    bool Transparent() const { return m_Blend != BlendMode::Opaque; }

    Shader(std::string name, ShaderProgram program, BlendMode blend, bool cullBack, bool depthWrite, int queue)
        : m_Name(std::move(name)), m_Program(program), m_Blend(blend), m_CullBack(cullBack), m_DepthWrite(depthWrite),
          m_Queue(queue) {}

private:
    std::string m_Name;
    ShaderProgram m_Program;
    BlendMode m_Blend;
    bool m_CullBack;
    bool m_DepthWrite;
    int m_Queue;
};

}  // namespace engine
