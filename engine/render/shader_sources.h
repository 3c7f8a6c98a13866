#pragma once

#include <string>
#include <vector>

// The GLSL of every program the renderer draws with. Each program is written once, valid both as
// GLSL 3.30 core (desktop) and GLSL ES 3.00 (phones): build() puts the right header in front.
namespace sw::render::shaders {

struct Program {
    const char* vertex;
    const char* fragment;
    bool lit;  ///< the fragment stage begins with the shared sky, sun, shadow and fog code
    const char* always = nullptr;  ///< a define every variant of the program has
};

/// The shared lighting code that lit fragment programs begin with.
const char* lighting();

/// "standard", "rim", "carpaint", "road", "unlit", "shadow", "sky", "particle", "skid", "blit",
/// "blur", "motionblur", "dof", "flare", "minimap", "ui".
const Program* find(const std::string& name);
const std::vector<std::string>& names();

/// The full source of one stage: version header, precision (ES), the defines, then the body.
std::string build(const char* body, const std::vector<std::string>& defines, bool es);

}  // namespace sw::render::shaders
