#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/shader_catalog.h"

namespace sw::render {

// A named set of shader parameters: floats, colours and keywords. The renderer compiles one
// shader variant per shader and set of enabled keywords; parameters are uniforms of the same
// names. A parameter the shader does not use is kept (and dumped) all the same.
class Material {
  public:
    /// A shader the catalog does not know draws as "Standard"; its defaults fill the parameters.
    explicit Material(std::string name, std::string shader = "Standard");

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& shader() const { return shader_; }
    /// The catalog's entry of shader(): how the renderer draws this material.
    [[nodiscard]] const ShaderCatalog::Entry& shaderEntry() const { return *entry_; }
    /// Changing the shader keeps the parameters already set and adds the new shader's defaults.
    void setShader(std::string shader);

    void setFloat(std::string_view param, float value);
    /// 0 for a parameter never set.
    [[nodiscard]] float getFloat(std::string_view param) const;
    [[nodiscard]] bool hasFloat(std::string_view param) const;

    void setColor(std::string_view param, const glm::vec4& value);
    /// (0, 0, 0, 0) for a parameter never set.
    [[nodiscard]] glm::vec4 getColor(std::string_view param) const;
    [[nodiscard]] bool hasColor(std::string_view param) const;
    /// Which colour was written last (defaults count as written first); ties go to `a`.
    [[nodiscard]] std::string_view latestColor(std::string_view a, std::string_view b) const;

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    void setKeyword(std::string_view keyword, bool on);
    [[nodiscard]] bool isKeywordEnabled(std::string_view keyword) const;

    [[nodiscard]] const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    [[nodiscard]] const std::map<std::string, glm::vec4, std::less<>>& colors() const { return colors_; }
    [[nodiscard]] const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    /// The shader variant this material draws with: the shader's name followed by its enabled
    /// keywords that the shader offers, in the catalog's order ("CarPaint+FLAKES+REF").
    [[nodiscard]] std::string variantKey() const;
    /// Drawn in the blended pass: a transparent shader, or "_Transparency" / "_Color" alpha below 1
    /// on a shader that fades.
    [[nodiscard]] bool blended() const;

    /// Bumped by every change, so a renderer can tell a material it has seen before is unchanged.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

    /// An independent copy with its own name, for a renderer's own instance.
    [[nodiscard]] std::unique_ptr<Material> clone(std::string name) const;

  private:
    void applyDefaults();

    std::string name_;
    std::string shader_;
    const ShaderCatalog::Entry* entry_ = nullptr;  ///< of shader_, never null
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, std::uint64_t, std::less<>> colorWritten_;
    std::set<std::string, std::less<>> keywords_;
    std::uint64_t revision_ = 0;
};

}  // namespace sw::render
