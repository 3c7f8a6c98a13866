#pragma once

// Only engine/physics includes this.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace sw::physics_detail {

struct ColliderRecord;
struct RayWalk;

// The static colliders of a world in a bounds tree of their own, for ray casts. The broadphase
// builds its trees one insertion at a time and keeps the moving bodies in them too; a level's
// thousand-odd barrier pieces, scenery and pickups are found along a wheel's short ray much
// sooner in a tree that is balanced once they are all in.
class StaticRayIndex {
  public:
    StaticRayIndex() = default;
    StaticRayIndex(const StaticRayIndex&) = delete;
    StaticRayIndex& operator=(const StaticRayIndex&) = delete;

    /// The record's collision object is in the world (its broadphase bounds are read).
    void add(ColliderRecord& r);
    void remove(ColliderRecord& r);
    /// Its collision object was placed again.
    void moved(ColliderRecord& r);
    /// Hands the walk every static whose bounds its ray crosses.
    void rayTest(RayWalk& walk);

  private:
    btDbvt tree_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
    int changes_ = 0;  ///< insertions and moves since the tree was last balanced
};

}  // namespace sw::physics_detail
