#pragma once

// Only engine/physics includes this.

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace sw::physics_detail {

class MeshTree;

// A static mesh's collision shape that keeps, for each body part meeting it, the tree's leaves in a
// box round that part. Bullet walks the mesh's whole tree from its root for every part of every body
// whose box reaches into the mesh's, every step — on a hilly road the car's chassis is always within
// the road's bounds, so that is one walk of a deep tree per step for a few triangles. Here the walk
// is made for a grown box, and while a part's box stays inside it the kept leaves are tested
// instead: a parent's box holds its children's (MeshTree builds them so), so a leaf the whole walk
// reaches is one whose own box meets the part's, and the kept leaves are in the walk's order. The
// same triangles go to the caller in the same order, with the same coordinates.
class MeshShape : public btBvhTriangleMeshShape {
  public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    /// m the kept box reaches past a part's box on every side, 0.02 … 5 (wider: fewer walks,
    /// more kept leaves to test on every step).
    float margin = 0.1f;
    /// The part's last move (the box's centre, from one step to the next), times this, is how far
    /// the kept box also reaches ahead, 0 … 20.
    float lead = 6.0f;

    explicit MeshShape(btStridingMeshInterface* triangles) : btBvhTriangleMeshShape(triangles, true, false) {}

    /// Lends the shape its tree (built over the shape's bounds); the tree outlives the shape.
    void useTree(MeshTree* tree);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    /// Tree walks made for kept boxes so far, and triangles a body's contact test was spared
    /// (for tests and measurements).
    [[nodiscard]] std::uint64_t walks() const { return walks_; }
    [[nodiscard]] std::uint64_t cleared() const { return cleared_; }

  private:
    // The leaves in a box round one caller's last box.
    struct Near {
        const btTriangleCallback* caller = nullptr;
        unsigned short low[3] = {0, 0, 0};  ///< the kept box, quantized as the tree is
        unsigned short high[3] = {0, 0, 0};
        btVector3 centre{0, 0, 0};               ///< of the box last asked for, the mesh's frame
        std::uint64_t used = 0;                  ///< when it was last asked for, for reuse of the oldest
        bool gathered = false;                   ///< the kept box holds a walk's leaves
        std::vector<btQuantizedBvhNode> leaves;  ///< copies, in the tree's order
    };

    struct Boxes;

    Near& nearOf(const btTriangleCallback* caller) const;
    bool boxesOf(const btConvexTriangleCallback& contact, Boxes& boxes, btScalar& reach) const;
    bool handOver(const btConvexTriangleCallback& contact, const btVector3* triangle, int& filter,
                  Boxes& boxes, btScalar& reach) const;
    void gather(Near& near, const btVector3& aabbMin, const btVector3& aabbMax) const;

    static constexpr std::size_t kMaxNear = 24;  ///< callers kept at once (parts of cars on it)

    MeshTree* tree_ = nullptr;
    int nodes_ = 0;  ///< nodes of the tree in use
    mutable std::vector<Near> near_;
    mutable std::uint64_t clock_ = 0;
    mutable std::uint64_t walks_ = 0;
    mutable std::uint64_t cleared_ = 0;
};

}  // namespace sw::physics_detail
