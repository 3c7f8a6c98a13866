#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw::render {

// One linked GL program with its uniform locations looked up once by name.
class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// False with the compiler's or linker's log when the sources do not build.
    bool build(const std::string& vertex, const std::string& fragment, std::string& log);
    void use() const { glUseProgram(program_); }
    [[nodiscard]] GLuint id() const { return program_; }

    /// −1 for a uniform the program does not have (or the compiler removed).
    GLint location(const std::string& name);
    void set(const std::string& name, float v);
    void set(const std::string& name, int v);
    void set(const std::string& name, const glm::vec2& v);
    void set(const std::string& name, const glm::vec3& v);
    void set(const std::string& name, const glm::vec4& v);
    void set(const std::string& name, const glm::mat4& v);

    /// A counter the renderer uses to upload per-frame values once per program and pass.
    unsigned passStamp = 0;

  private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace sw::render
