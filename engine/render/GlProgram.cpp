/*
 * Turns GLSL bodies into one linked program object and hands out its uniform locations. Build runs
 * each stage through Compile, links the two shaders and keeps the result in m_Id; Use and Uniform
 * rely on that id, so they make sense only after Build has returned true. All the calls, the
 * destructor's included, need the GL context to be current.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Returns 0 with the stage's log in `error` on failure. The defines sit between version line and
// body because GLSL wants #version first and the body's #ifdef tests need the macros already set.
GLuint Compile(GLenum stage, std::string_view defines, std::string_view body, std::string& error) {
    const std::string source = std::string(GlProgram::VersionLine()) + std::string(defines) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte even for an empty log; c_str() later cuts the text at its terminator.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.c_str();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_Id) glDeleteProgram(m_Id);
}

std::string_view GlProgram::VersionLine() {
    if (!epoxy_is_desktop_gl()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string_view defines,
                      std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) {
        error = std::string(name) + " " + error;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " " + error;
        return false;
    }
    m_Id = glCreateProgram();
    glAttachShader(m_Id, vs);
    glAttachShader(m_Id, fs);
    glLinkProgram(m_Id);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_Id, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(m_Id, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(m_Id, length, nullptr, log.data());
    error = std::string(name) + " link: " + log.c_str();
    glDeleteProgram(m_Id);
    // Back to 0 so the destructor does not delete the same name again.
    m_Id = 0;
    return false;
}

void GlProgram::Use() const { glUseProgram(m_Id); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(m_Id, name); }

}  // namespace engine
