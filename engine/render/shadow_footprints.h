#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw::render {

/// A shadow caster's bounding box, in world space.
struct CasterBounds {
    glm::vec3 lo;
    glm::vec3 hi;
};

/// Rectangles of the viewport (x, y, width, height in pixels, y up) that together hold every
/// shadow the casters can throw onto surfaces down to `reach` metres below them, the sun's light
/// travelling along `sunTravel`. Surfaces outside them need not look their shadows up.
/// Overlapping rectangles are joined; past `maxRects` they all become one. A caster whose
/// shadow reaches behind the camera gives the whole viewport.
std::vector<glm::ivec4> shadowFootprints(const std::vector<CasterBounds>& casters, const glm::vec3& sunTravel,
                                         const glm::mat4& viewProj, const glm::ivec4& viewport,
                                         float reach = 0.5f, int maxRects = 4);

}  // namespace sw::render
