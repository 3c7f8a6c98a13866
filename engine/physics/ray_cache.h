#pragma once

#include <cstdint>
#include <vector>

namespace sw {

namespace physics_detail {
class StaticRayIndex;
class MeshRayGrid;
}  // namespace physics_detail

// What a caller whose rays hardly move from one cast to the next (a wheel's, 50 times a second)
// keeps between them: the statics, and the triangles of the meshes among them, that lie in a box
// round its last ray. While a ray stays inside that box only those are tested; they are the same
// ones, met in the same order, that the world's own search would hand the hit test, so the hit is
// exactly the one found without it. The world gathers the box again when a ray leaves it or when
// the statics change. Hand it to PhysicsWorld::RayQuery::cache; one per ray path.
class RayCache {
  public:
    /// m the gathered box reaches past the ray on every side: wider means fewer gatherings of
    /// more triangles each, 0.05 … 10.
    float margin = 0.15f;
    /// Steps of the ray's last move the box also reaches ahead along it (a wheel moving on at
    /// speed keeps its box for several steps), 0 … 20.
    float lead = 8.0f;

    // A mesh's triangles in its own frame's box, by the rank its ray grid gives them. Filled
    // and read by the world only.
    struct Triangles {
        const void* grid = nullptr;  ///< the MeshRayGrid they were gathered from
        float x0 = 0.0f, x1 = 0.0f, z0 = 0.0f, z1 = 0.0f;
        std::vector<std::uint32_t> ranks;  ///< ascending
    };

  private:
    friend class physics_detail::StaticRayIndex;
    friend class physics_detail::MeshRayGrid;

    struct Static {
        std::uint32_t rank = 0;  ///< the static's place in the index's walk order
        int triangles = -1;      ///< into meshes_, for a mesh
    };

    std::uint64_t stamp_ = 0;                              ///< the index's state it was gathered in; 0: never
    float x0_ = 0.0f, x1_ = 0.0f, z0_ = 0.0f, z1_ = 0.0f;  ///< world m
    float lastX_ = 0.0f, lastZ_ = 0.0f;                    ///< where the last ray started, world m
    bool moved_ = false;                                   ///< lastX_, lastZ_ hold a ray
    std::vector<Static> statics_;
    std::vector<Triangles> meshes_;
};

}  // namespace sw
