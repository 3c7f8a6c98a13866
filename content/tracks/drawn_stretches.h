#pragma once

#include <string>
#include <vector>

namespace sw {
class Scene;
class SceneObject;
namespace render {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace render
}  // namespace sw

namespace content {

// A surface laid along the whole lap (the road, its kerbs, a shoulder) drawn as one mesh goes
// through the vertex stage in full every frame and every pass, from anywhere on the lap. Drawn
// in stretches, the view leaves out those behind the camera and the minimap all but the few
// under the car. Only the drawing is cut: whatever collides keeps the whole surface.
struct DrawnStretches {
    float length = 120.0f;  ///< m a stretch reaches from its first triangle, 20 … 400
};

/// Cuts `whole`, whose triangles come in order along the road, into stretches: children of
/// `parent` named `name 1`, `name 2`, … on `parent`'s layer, drawn with `material`. Low,
/// flat surfaces cast no shadow, so the stretches do not either.
std::vector<sw::render::MeshRenderer*> drawInStretches(sw::Scene& scene, sw::SceneObject* parent,
                                                       const std::string& name, const sw::render::Mesh& whole,
                                                       sw::render::Material& material,
                                                       const DrawnStretches& stretches = {});

/// Cuts `whole`, a wide flat surface (the field, the sea), into square tiles `tile` metres a side
/// by where each triangle lies, children of `parent` named `name 1`, `name 2`, …: the view and
/// the minimap then draw only the tiles they see. Placed where `parent` is.
std::vector<sw::render::MeshRenderer*> drawInTiles(sw::Scene& scene, sw::SceneObject* parent,
                                                   const std::string& name, const sw::render::Mesh& whole,
                                                   sw::render::Material& material, float tile);

}  // namespace content
