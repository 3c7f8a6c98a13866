#pragma once

// Only engine/physics includes this.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace sw::physics_detail {

struct ColliderRecord;
struct RayWalk;

// The static colliders of a world in a bounds tree of their own, for ray casts. The broadphase
// builds its trees one insertion at a time and keeps the moving bodies in them too; a level's
// thousand-odd barrier pieces, scenery and pickups are found along a wheel's short ray much
// sooner in a tree built top-down in one go once they are all in (again after statics come or
// go; a static that moves has its bounds refitted in place).
class StaticRayIndex {
  public:
    /// The record's collision object is in the broadphase (its bounds are read from there).
    void add(ColliderRecord& r);
    void remove(ColliderRecord& r);
    /// Its collision object was placed again.
    void moved(ColliderRecord& r);
    /// Hands the walk every static whose bounds its ray crosses, up to the nearest hit so far.
    void rayTest(RayWalk& walk);

  private:
    struct Node {
        btVector3 low, high;
        int left = -1, right = -1;  ///< children; both -1 in a leaf
        int parent = -1;
        int item = -1;  ///< the leaf's index into items_
    };
    void build();
    int buildRange(std::vector<int>& order, int first, int last, int parent);

    std::vector<ColliderRecord*> items_;
    std::vector<Node> nodes_;
    std::vector<int> leafOf_;  ///< node of each item
    std::vector<int> stack_;
    int emptyLeaves_ = 0;  ///< leaves whose static left the world since the tree was built
    bool built_ = false;
};

}  // namespace sw::physics_detail
