#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_shader.h"

namespace sw::render {

// Compiled programs by program name and set of defines: a material's keywords select a variant,
// which is built the first time it is drawn (or ahead of it) and kept until a scene that cannot
// use it comes in.
class ShaderLibrary {
  public:
    explicit ShaderLibrary(bool es) : es_(es) {}

    /// nullptr (logged once) when the variant does not build.
    GlShader* get(const std::string& program, const std::vector<std::string>& defines = {});
    /// The variant if it was built already; nothing is compiled.
    [[nodiscard]] GlShader* built(const std::string& program, const std::vector<std::string>& defines) const;
    [[nodiscard]] std::size_t variantCount() const { return variants_.size(); }

    /// A program and its defines, as get() takes them.
    struct Variant {
        std::string program;
        std::vector<std::string> defines;
    };
    /// Builds those of `wanted` that are not built yet; returns how many it built.
    int prepare(const std::vector<Variant>& wanted);
    /// Deletes the variants `wanted` does not list (a failed build's record too); returns how many.
    int releaseAllBut(const std::vector<Variant>& wanted);
    /// Builds one variant without keeping it; the compiler's log when it fails, else empty.
    std::string check(const std::string& program, std::vector<std::string> defines);

  private:
    bool es_;
    std::map<std::string, std::unique_ptr<GlShader>> variants_;  ///< nullptr for a failed build
};

}  // namespace sw::render
