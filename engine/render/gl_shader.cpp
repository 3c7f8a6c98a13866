/*
 * Compiles a vertex and a fragment source into one GL program and writes uniforms into it by name.
 * build() has to succeed first, and use() has to come before set(), because the glUniform calls
 * write to whichever program is current, not to program_. The set() overloads go through
 * location(), which remembers its answers, so GL is asked for a name once. Building, setting and
 * destroying a built program need a current GL context.
 */
#include "engine/render/gl_shader.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace sw::render {
namespace {

// Returns 0 on failure, a name GL gives to no shader, with the stage's name in front of the log.
// On success the caller owns the shader and `log` is untouched.
GLuint compileStage(GLenum stage, const std::string& source, std::string& log) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and zero-terminated even when the reported length
    // is 0.
    std::vector<char> text2(static_cast<std::size_t>(length) + 1);
    glGetShaderInfoLog(s, length, nullptr, text2.data());
    log = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + text2.data();
    glDeleteShader(s);
    return 0;
}

}  // namespace

GlShader::~GlShader() {
    if (program_ != 0)
        glDeleteProgram(program_);
}

bool GlShader::build(const std::string& vertex, const std::string& fragment, std::string& log) {
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, log);
    if (vs == 0)
        return false;
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragment, log);
    if (fs == 0) {
        // The vertex stage already exists here, and nothing later would free it.
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Detached, the stages' compiled forms are freed now rather than kept with the program.
    glDetachShader(program_, vs);
    glDetachShader(program_, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    glGetProgramInfoLog(program_, length, nullptr, text.data());
    log = std::string("link: ") + text.data();
    glDeleteProgram(program_);
    // Back to 0, so the destructor does not delete the program again.
    program_ = 0;
    return false;
}

GLint GlShader::location(const std::string& name) {
    auto it = locations_.find(name);
    if (it != locations_.end())
        return it->second;
    const GLint loc = glGetUniformLocation(program_, name.c_str());
    // A −1 is stored as well, so a uniform the program lacks costs one GL query, not one per
    // set().
    locations_.emplace(name, loc);
    return loc;
}

void GlShader::set(const std::string& name, float v) {
    if (const GLint l = location(name); l >= 0)
        glUniform1f(l, v);
}
void GlShader::set(const std::string& name, int v) {
    if (const GLint l = location(name); l >= 0)
        glUniform1i(l, v);
}
void GlShader::set(const std::string& name, const glm::vec2& v) {
    if (const GLint l = location(name); l >= 0)
        glUniform2fv(l, 1, glm::value_ptr(v));
}
void GlShader::set(const std::string& name, const glm::vec3& v) {
    if (const GLint l = location(name); l >= 0)
        glUniform3fv(l, 1, glm::value_ptr(v));
}
void GlShader::set(const std::string& name, const glm::vec4& v) {
    if (const GLint l = location(name); l >= 0)
        glUniform4fv(l, 1, glm::value_ptr(v));
}
void GlShader::set(const std::string& name, const glm::mat4& v) {
    // No transpose: glm stores matrices by column, as GL expects.
    if (const GLint l = location(name); l >= 0)
        glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace sw::render
