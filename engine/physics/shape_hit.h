#pragma once

// Only engine/physics includes this.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ray_cache.h"

namespace sw::physics_detail {

// Where a ray meets one shape, in the parameter t of from + t·(to − from), 0 … 1.
struct ShapeHit {
    float t = 2.0f;
    btVector3 normal{0, 1, 0};
    int child = -1;
};

// Exact hit tests on the shapes the world builds. A ray that starts inside a solid does not hit it.
/// `near`: a mesh's triangles gathered round the ray, which a mesh's grid may test alone.
void rayShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, int child, ShapeHit& best, const RayCache::Triangles* near = nullptr);

}  // namespace sw::physics_detail
