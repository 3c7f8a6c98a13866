#pragma once

#include <map>
#include <memory>
#include <utility>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace sw {
class Scene;
class SceneObject;
}  // namespace sw
namespace sw::render {
class Material;
}

namespace content {

/// Layer of the scenery: the minimap, which shows the road from above, leaves it out.
constexpr int kSceneryLayer = 10;

// Gathers a track's scenery from simple solids into a few big meshes: one per square cell of the
// field and per kind (plain, tagged "obstacle" for the cameras, glowing at night), plus one for
// the far distance. Each becomes one draw, and cells behind the camera are left out whole.
class SceneryKit {
  public:
    enum class Batch { Plain, Obstacle, Glow, Far };

    explicit SceneryKit(float cell = 160.0f);

    /// A box on the ground at `base` (its bottom centre), turned `yaw` radians about Y.
    void box(Batch batch, const glm::vec3& base, const glm::vec3& size, float yaw, const glm::vec4& color);
    /// An upright cylinder or cone standing at `base`; `top` 0 makes a point.
    void cone(Batch batch, const glm::vec3& base, float bottom, float top, float height,
              const glm::vec4& color, int segments = 8);
    /// A rolling hill: the upper half of a ball stretched to `radii` round `centre`, open at its
    /// foot (set the centre at or under the ground).
    void hill(Batch batch, const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& color);
    /// A tree's crown: a coarser ball, as round as a leafy crown needs to look from the road;
    /// coarser still for one that stands `far` from it.
    void crown(Batch batch, const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& color,
               bool far = false);
    /// A thin upright post (a trunk) of four sides, open at both ends: its top is hidden in a
    /// crown and nobody sees its foot.
    void post(Batch batch, const glm::vec3& base, float radius, float height, const glm::vec4& color);
    /// A flat rectangle facing up at `centre`.
    void flat(Batch batch, const glm::vec3& centre, float sizeX, float sizeZ, float yaw,
              const glm::vec4& color);
    /// An upright rectangle centred at `centre`, its face turned `yaw` radians from +Z (a lit
    /// window on a wall): only its front is ever seen, so it is one quad, not a thin box.
    void panel(Batch batch, const glm::vec3& centre, float width, float height, float yaw,
               const glm::vec4& color);
    /// Any mesh placed by a matrix.
    void mesh(Batch batch, const sw::render::Mesh& piece, const glm::mat4& place, const glm::vec4& color);

    /// One object per filled cell and kind under `parent`; the lit kinds wear `lit`, the glowing
    /// one `glow`; the obstacles are tagged "obstacle" and solid; all lie on kSceneryLayer.
    /// Scenery casts no shadows: the field would spread the sun's map over the whole track for
    /// little to see. The cells are drawn only within `reach` metres of the camera (lit windows
    /// and lamps at night within `glowReach`), through the scene's SceneryCuller under `parent`
    /// (made with the first cells).
    void addTo(sw::Scene& scene, sw::SceneObject* parent, sw::render::Material& lit,
               sw::render::Material& glow, float reach = 400.0f, float glowReach = 800.0f);

    [[nodiscard]] std::size_t triangleCount() const;

  private:
    sw::render::Mesh& target(Batch batch, const glm::vec3& at);

    float cell_;
    std::map<std::pair<int, std::pair<int, int>>, std::shared_ptr<sw::render::Mesh>> meshes_;
};

}  // namespace content
