#pragma once

#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw::render {

/// A shadow caster's bounding box: `lo`..`hi` in the caster's own frame, placed in the world by
/// `model` (a box in world space when that is the identity).
struct CasterBounds {
    glm::vec3 lo;
    glm::vec3 hi;
    glm::mat4 model{1.0f};
};

/// The viewport's pixels (x, y, width, height, y up) a world box covers, with a pixel's margin,
/// clipped to the viewport; nothing when the box lies wholly behind the camera or off screen.
std::optional<glm::ivec4> boxOnScreen(const glm::vec3& lo, const glm::vec3& hi, const glm::mat4& viewProj,
                                      const glm::ivec4& viewport);

/// Whether two such rectangles share a pixel.
bool rectsOverlap(const glm::ivec4& a, const glm::ivec4& b);

/// Rectangles of the viewport (x, y, width, height in pixels, y up) that together hold every
/// shadow the casters can throw onto surfaces down to `reach` metres below them, the sun's light
/// travelling along `sunTravel`, with soft edges reaching `edge` metres past a caster's outline
/// across the light. Surfaces outside them need not look their shadows up.
/// Overlapping rectangles are joined; past `maxRects` they all become one. A caster whose
/// shadow reaches behind the camera is cut at the camera's plane.
std::vector<glm::ivec4> shadowFootprints(const std::vector<CasterBounds>& casters, const glm::vec3& sunTravel,
                                         const glm::mat4& viewProj, const glm::ivec4& viewport,
                                         float reach = 0.5f, int maxRects = 4, float edge = 0.0f);

}  // namespace sw::render
