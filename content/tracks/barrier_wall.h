#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sw {
class Scene;
class SceneObject;
namespace render {
class Material;
}
}  // namespace sw

namespace content {

// A solid wall beside the road: a chain of boxes along a line, each a static box collider with a
// flat, vertical face toward the road, so that a car that meets it is stopped or turned aside but
// never lifted. Drawn as striped blocks so that it reads as a wall from the driver's seat: one
// band in stretches, as the boxes stand but without their hidden faces.
struct BarrierWall {
    float height = 1.2f;      ///< m, above the ground, ≥ 1
    float thickness = 0.8f;   ///< m, deep enough that a fast car is never pushed through
    float friction = 0.9f;    ///< against the car's body: scraping along the wall costs speed
    float minPiece = 2.0f;    ///< m: shorter pieces of the line are merged into the next
    float reachBelow = 0.6f;  ///< m the wall reaches under the road at most, toward the field below
    float drawnStretch =
        120.0f;  ///< m of wall per drawn mesh, so that what lies out of view is left out, ≥ 10
};

/// Builds the wall `offset` metres to the right of `line` (negative: to the left), its road-side
/// face on that offset. Its pieces are children of one object named `name` under `parent`, on
/// `layer`; they are drawn with `material`, alternately tinted `light` and `dark`.
sw::SceneObject* buildBarrierWall(sw::Scene& scene, sw::SceneObject* parent, const std::string& name,
                                  const std::vector<glm::vec3>& line, bool closed, float offset,
                                  sw::render::Material& material, const glm::vec4& light,
                                  const glm::vec4& dark, int layer, const BarrierWall& wall = {});

}  // namespace content
