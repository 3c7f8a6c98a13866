#pragma once

// Only engine/physics includes this.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape_hit.h"

namespace sw::physics_detail {

// Walks the broadphase along the ray and keeps the nearest exact hit among the objects it lets
// through (layer mask, triggers, the ignored body).
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& f, const btVector3& t, const PhysicsWorld::RayQuery& q);

    bool process(const btBroadphaseProxy* proxy) override;
    /// Processes the proxy when the ray, up to the nearest hit so far, crosses its bounds.
    void offer(const btBroadphaseProxy* proxy);

    btVector3 from, to;
    const PhysicsWorld::RayQuery& query;
    ShapeHit best;
    const btCollisionObject* hit = nullptr;
    /// The triangles gathered near the ray for the mesh offered next, if any.
    const RayCache::Triangles* near = nullptr;
};

}  // namespace sw::physics_detail
