#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace sw::render {

// What each of the game's shaders offers: its keywords, the parameters a new material starts with,
// and how the renderer draws it. Materials, the editor and the renderer agree on names through
// this one table; nothing else compares shader names.
class ShaderCatalog {
  public:
    /// Size classes of a drawn object (the renderer's: small, big, huge); see Entry::perCornerFrom.
    static constexpr int kNeverPerCorner = 3;

    struct Entry {
        std::string name;
        std::vector<std::string> keywords;        ///< keywords that select a compiled variant
        std::map<std::string, float> floats;      ///< defaults
        std::map<std::string, glm::vec4> colors;  ///< defaults
        bool transparent = false;                 ///< always drawn in the blended pass
        /// Drawn blended when "_Transparency" or the "_Color" alpha is below 1.
        bool fades = false;
        std::string program = "standard";  ///< the GL program of the shader library it draws with
        /// Lit per corner from this size class up (0 … 2, kNeverPerCorner for never): the pixels
        /// then cost little but for the shadow look-up, made only where a shadow falls.
        int perCornerFrom = kNeverPerCorner;
        /// Define that switches the program to per-corner light; empty when the program is lit so.
        std::string perCornerDefine;
        /// Uniform given the colour of the two below written last; empty for none.
        std::string latestColorUniform;
        std::string latestColorA, latestColorB;
    };

    /// Materials of a shader the game does not have draw with this one.
    static constexpr std::string_view kFallback = "Standard";

    /// The entry of a shader; nullptr for a name the game does not have.
    static const Entry* find(std::string_view shader);
    /// The entry of a shader, or that of kFallback.
    static const Entry& get(std::string_view shader);
    static const std::vector<Entry>& all();
};

}  // namespace sw::render
