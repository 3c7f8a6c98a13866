#pragma once

// Only engine/physics includes this.

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ray_cache.h"

namespace sw::physics_detail {

// A flat grid over a static triangle mesh's local X and Z for the short, steep rays of the
// wheels: the triangles under a wheel are found from one or a few cells, where Bullet's tree
// walk visits a few hundred nodes of a big road. The triangles go to the hit test in the
// order the tree walk would report them, so that the hit (and which of two triangles at the
// same distance wins) is exactly the tree's. Rays that cross many cells take the tree walk.
class MeshRayGrid {
  public:
    /// Over the shape's triangles (one part, as the world builds them), in its tree's order.
    /// Made at the first ray that reaches the mesh: a level's scenery meshes that no wheel
    /// touches never need one, and the level loads without the work.
    explicit MeshRayGrid(btBvhTriangleMeshShape& shape) : shape_(shape) {}

    /// Runs the callback over every triangle the ray from → to (local) may meet; false when the
    /// ray crosses too many cells and the tree walk should be used instead.
    bool raycast(btTriangleCallback& callback, const btVector3& from, const btVector3& to);
    /// The same, over the triangles gathered in `near` when the ray lies inside its box (the
    /// whole search otherwise): the same triangles reach the callback in the same order.
    bool raycast(btTriangleCallback& callback, const btVector3& from, const btVector3& to,
                 const RayCache::Triangles& near);
    /// Gathers the triangles a ray inside the local box x0 … x1, z0 … z1 (m) may meet; leaves
    /// `near` pointing at no grid when this mesh has none or the box is too wide for one.
    void gather(RayCache::Triangles& near, float x0, float x1, float z0, float z1);

  private:
    void build();
    // A ray's bounds, and the same seen from above as a centre and half sizes.
    struct RayBox {
        float x0, x1, z0, z1, y0, y1, cx, cz, hx, hz;
    };
    [[nodiscard]] static RayBox boxOf(const btVector3& from, const btVector3& to);
    /// Hands the triangle of this rank to the callback unless the ray cannot meet it.
    void offer(btTriangleCallback& callback, std::uint32_t rank, const RayBox& box) const;

    [[nodiscard]] btVector3 corner(int triangle, int j) const;
    struct Outline;
    [[nodiscard]] Outline outline(int triangle) const;

    btBvhTriangleMeshShape& shape_;
    bool built_ = false;
    btStridingMeshInterface* mesh_ = nullptr;
    const unsigned char* vertices_ = nullptr;
    const unsigned char* indices_ = nullptr;
    int vertexStride_ = 0;
    int indexStride_ = 0;
    float x0_ = 0.0f, z0_ = 0.0f;  ///< the grid's corner, local m
    float cell_ = 1.0f;            ///< m
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_;  ///< columns_·rows_ + 1 offsets into ranks_
    std::vector<std::uint32_t> ranks_;      ///< per cell, ascending: the tree walk's order
    std::vector<std::uint32_t> atRank_;     ///< triangle index of each rank
    struct Footprint {
        float x0, x1, z0, z1, y0, y1;  ///< local m, with the slack
    };
    std::vector<Footprint> footprints_;  ///< of each rank
    // The triangle seen from above: per edge a unit normal pointing in and its offset, so that
    // a·x + b·z + c is how far (m) a point lies inside that edge. All zero for a triangle seen
    // edge-on (a wall), which this test then never turns away.
    struct Outline {
        float a[3], b[3], c[3];
    };
    std::vector<Outline> outlines_;    ///< of each rank
    std::vector<std::uint32_t> seen_;  ///< scratch of a ray across cells
    /// Per rank, the gathering that last looked at it: a triangle over several cells of a box is
    /// looked at once.
    std::vector<std::uint32_t> lookedAt_;
    std::uint32_t gatherings_ = 0;
};

}  // namespace sw::physics_detail
