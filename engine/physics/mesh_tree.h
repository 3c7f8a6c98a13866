#pragma once

// Only engine/physics includes this.

#include <vector>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <btBulletDynamicsCommon.h>

namespace sw::physics_detail {

// A static mesh's quantized tree, node for node the one Bullet's own build makes from the same
// triangles and bounds (the same leaves, splits, order, subtree headers), only made faster: a
// level's road, shoulders and scenery meshes spent half of the level's build in Bullet's, which
// works out every leaf's centre and re-quantizes its box again at each level of the tree. Here
// those are worked out once per leaf, and a parent's box is the integer min/max of its halves'.
class MeshTree : public btOptimizedBvh {
  public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    /// Builds over every triangle of the mesh, quantized within the given bounds (the shape's
    /// local bounds, as Bullet's shape hands its own build).
    void buildQuantized(btStridingMeshInterface& triangles, const btVector3& low, const btVector3& high);

    /// The nodes in the order a walk meets them, and how many of them the tree uses.
    [[nodiscard]] const btQuantizedBvhNode* nodes() const { return &m_quantizedContiguousNodes[0]; }
    [[nodiscard]] int nodeCount() const { return m_curNodeIndex; }
    /// Bullet walks it front to back, skipping the subtrees a query misses.
    [[nodiscard]] bool walkedInOrder() const {
        return m_useQuantization && m_traversalMode == TRAVERSAL_STACKLESS;
    }

  private:
    // A leaf with what every level of the build reads from it.
    struct Leaf {
        btQuantizedBvhNode node;  ///< as Bullet makes it from the triangle
        btScalar center[3];       ///< of its box, unquantized
        unsigned short low[3];    ///< its box quantized again, as a parent
        unsigned short high[3];   ///< merges it
    };

    // Leaves' boxes merged, as a parent takes them in.
    struct Box {
        unsigned short low[3];
        unsigned short high[3];
    };

    void buildRange(int start, int end, Box& merged);
    [[nodiscard]] int splitAxis(int start, int end, btVector3& means) const;
    [[nodiscard]] int split(int start, int end, int axis, const btVector3& means);

    std::vector<Leaf> leaves_;  ///< only while building
};

}  // namespace sw::physics_detail
