#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace sw::render {

// What each of the game's shaders offers: its keywords and the parameters a new material starts
// with. Materials, the editor and the renderer agree on names through this one table.
class ShaderCatalog {
  public:
    struct Entry {
        std::string name;
        std::vector<std::string> keywords;        ///< keywords that select a compiled variant
        std::map<std::string, float> floats;      ///< defaults
        std::map<std::string, glm::vec4> colors;  ///< defaults
        bool transparent = false;                 ///< always drawn in the blended pass
    };

    /// The entry of a shader; nullptr for a name the game does not have.
    static const Entry* find(std::string_view shader);
    static const std::vector<Entry>& all();
};

}  // namespace sw::render
