#pragma once
// One linked GLSL program. Sources are written once, without a version line, in the common subset of GLSL
// 3.30 core and GLSL ES 3.00; the version (and ES precision) line is added here.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's or linker's log in `error`, when it does not build. `defines` is pasted
    // after the version line (e.g. "#define LIT\n").
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string_view defines,
               std::string& error);
    void Use() const;
    // -1 when the program has no such uniform (or the compiler dropped it).
    int Uniform(const char* name) const;
    uint32_t Id() const { return m_Id; }

    // The version line for this context: desktop GL 3.3 core, or GLSL ES 3.00 on a GLES context.
    static std::string_view VersionLine();

private:
    uint32_t m_Id = 0;
};

}  // namespace engine
