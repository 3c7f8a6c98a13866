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
    /// What one rim design is made of: a face of spokes, blades or a disc with holes, set into the
    /// barrel behind a lip. Sizes are fractions of the rim's radius unless said otherwise.
    struct RimDesign {
        int spokes = 5;           ///< spokes (or forked pairs) round the hub, 0 … 24
        int split = 1;            ///< 1: single spokes; 2: each forks in two on its way out
        float splitAngle = 0.0f;  ///< degrees between a forked spoke's outer ends, 0 … 60
        float hubWidth = 0.24f;   ///< a spoke's width at the hub, 0.02 … 1
        float rimWidth = 0.14f;   ///< a spoke's width at the barrel, 0.02 … 1
        float thickness = 0.1f;   ///< a spoke's depth along the axle, 0.02 … 0.4
        float sweep = 0.0f;       ///< degrees the outer end trails the inner, bending it, −90 … 90
        float pitch = 0.0f;       ///< degrees a spoke is turned about its length (a fan's vane), −80 … 80
        bool crossed = false;     ///< a second layer swept the other way, which makes a mesh
        float concave = 0.05f;  ///< spokes' outer ends behind their hub ends, fraction of the width, 0 … 0.5
        float dish = 0.1f;      ///< the face's depth behind the lip, fraction of the width, 0 … 0.7
        float lip = 0.06f;      ///< width of the flat lip ring round the face, 0.02 … 0.4
        int holes = 0;          ///< > 0: a solid disc with that many round holes, no spokes, 0 … 12
        float holeSize = 0.18f;  ///< a hole's radius, 0.05 … 0.3
        float hubSize = 0.24f;   ///< the hub's radius, 0.1 … 0.5
        int lugs = 5;            ///< wheel nuts round the centre, 0 … 10
    };
    /// A rim inside a tyre of that radius, its face toward +X. Vertex colours shade its parts (a dark
    /// brake disc behind the face, a darker barrel) and multiply the rim colour.
    static std::shared_ptr<Mesh> rim(float tyreRadius, float width, const RimDesign& design,
                                     int segments = 24);

    /// A road surface along a chain of points (one width per point), lying on the points' heights.
    /// Texture u runs 0 (left edge) … 1 (right edge), v is the distance along the road in metres.
    /// `banks` (radians per point, + the right edge lower; empty: flat) tilts it across: a point
    /// x metres right of the centre line lies x·tan(bank) lower, seen from above it keeps its place.
    /// `columns` strips across: where the bank changes along the road a wide quad would fold
    /// along its diagonal into a ridge a wheel feels, narrow ones keep it smooth.
    static std::shared_ptr<Mesh> roadStrip(const std::vector<glm::vec3>& points,
                                           const std::vector<float>& widths, bool closed,
                                           const std::vector<float>& banks = {}, int columns = 1);
    /// Red and white kerbs along both edges of such a road, tilted with it.
    static std::shared_ptr<Mesh> kerbs(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                                       bool closed, float kerbWidth = 0.6f, float stripeLength = 2.0f,
                                       const std::vector<float>& banks = {});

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
