#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"

namespace sw::render {

// Procedural shapes for the game's scenes. Sizes are metres; +Z is forward, +Y up, +X right.
// Wheels, tyres and rims turn about their X axis.
class MeshFactory {
  public:
    /// A box centred on the origin.
    static std::shared_ptr<Mesh> box(const glm::vec3& size);
    /// A cylinder along X, centred on the origin.
    static std::shared_ptr<Mesh> cylinder(float radius, float width, int segments = 24);
    /// A cylinder along Y standing on the origin, narrowing to `topRadius` (0 makes a cone).
    static std::shared_ptr<Mesh> cone(float bottomRadius, float topRadius, float height, int segments = 16);
    static std::shared_ptr<Mesh> sphere(float radius, int rings = 12, int segments = 24);
    /// Rings of a sphere at the given elevations (degrees, from the top down), joined in bands.
    static std::shared_ptr<Mesh> dome(float radius, std::span<const float> elevations, int segments = 24);
    /// A flat rectangle facing +Y; its texture coordinates run 0 … size / tile.
    static std::shared_ptr<Mesh> plane(float sizeX, float sizeZ, float tile = 1.0f);

    /// A tyre with rounded shoulders, along X.
    static std::shared_ptr<Mesh> tyre(float radius, float width, int segments = 28);
    /// A rim inside a tyre of that radius: barrel, hub and spokes, its face toward +X.
    static std::shared_ptr<Mesh> rim(float tyreRadius, float width, int spokes = 5, int segments = 24);

    /// A road surface along a chain of points (one width per point), lying on the points' heights.
    /// Texture u runs 0 (left edge) … 1 (right edge), v is the distance along the road in metres.
    static std::shared_ptr<Mesh> roadStrip(const std::vector<glm::vec3>& points,
                                           const std::vector<float>& widths, bool closed);
    /// Red and white kerbs along both edges of such a road.
    static std::shared_ptr<Mesh> kerbs(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                                       bool closed, float kerbWidth = 0.6f, float stripeLength = 2.0f);

    struct CarBodyShape {
        float length = 4.3f;           ///< m
        float width = 1.75f;           ///< m, at the widest
        float roofHeight = 1.3f;       ///< m above the ground
        float beltHeight = 0.9f;       ///< m, where the windows begin
        float clearance = 0.2f;        ///< m under the body
        float noseHeight = 0.62f;      ///< m at the front bumper's top
        float tailHeight = 0.85f;      ///< m at the rear's top
        float windshieldStart = 0.3f;  ///< fraction of the length from the nose, 0 … 1
        float roofStart = 0.45f;       ///< fraction from the nose where the roof begins
        float roofEnd = 0.72f;         ///< fraction from the nose where the roof ends
        float rearWindowEnd = 0.85f;   ///< fraction from the nose where the rear window meets the boot
        float tumblehome = 0.78f;      ///< roof width as a fraction of the body width
        float wheelRadius = 0.34f;     ///< m; arches are cut for wheels of this size
        float wheelbase = 2.6f;        ///< m between the axles, centred on the body
    };
    struct CarBody {
        std::shared_ptr<Mesh> body;   ///< painted
        std::shared_ptr<Mesh> glass;  ///< the windows, just outside the body
        std::shared_ptr<Mesh> trim;   ///< lights and grille, coloured by vertex colours
    };
    static CarBody carBody(const CarBodyShape& shape);

  private:
    /// A surface of revolution about X through the (x, radius) profile, profile running from the
    /// inner −X side over the top to the inner +X side.
    static std::shared_ptr<Mesh> lathe(const std::vector<glm::vec2>& profile, int segments);
};

}  // namespace sw::render
