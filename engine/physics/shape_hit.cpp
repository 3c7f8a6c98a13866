/*
 * Finds where a ray first enters a box, sphere or triangle mesh, and goes through a compound's
 * children by calling itself. The ray is moved into the shape's own frame, tested there, and the
 * normal turned back to world axes. One ShapeHit is carried through the calls and replaced only by
 * a smaller t, so the nearest hit wins whatever the order. Other shape types leave it untouched.
 */
#include "engine/physics/shape_hit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/mesh_ray_grid.h"

namespace sw::physics_detail {

void rayShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, int child, ShapeHit& best, const RayCache::Triangles* near) {
    const btTransform toLocal = pose.inverse();
    const btVector3 o = toLocal * from;
    // Only the rotation applies to a direction. The pose does not scale, so t means the same in
    // both frames.
    const btVector3 d = toLocal.getBasis() * (to - from);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // Each axis narrows the span of t in which the ray lies between that pair of faces;
            // the ray is in the box where all three spans overlap.
            float enter = -1.0e30f;
            float exit = 1.0e30f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to these faces would divide by almost zero; it misses if it
                // starts outside them and otherwise puts no limit on t.
                if (std::abs(d[i]) < 1e-12f) {
                    if (o[i] < -h[i] || o[i] > h[i])
                        return;
                    continue;
                }
                // With h 1, o -3 and d 4, a is 0.5 and b is 1: the ray enters halfway along and
                // leaves at its end.
                float a = (-h[i] - o[i]) / d[i];
                float b = (h[i] - o[i]) / d[i];
                if (a > b)
                    std::swap(a, b);
                // The last face pair to be entered decides the hit, so its axis gives the normal.
                if (a > enter) {
                    enter = a;
                    axis = i;
                }
                exit = std::min(exit, b);
            }
            // A negative entry means the ray starts inside the box or the box lies behind it.
            if (axis < 0 || enter > exit || enter < 0.0f || enter >= best.t)
                return;
            btVector3 n(0, 0, 0);
            n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
            best = {enter, pose.getBasis() * n, child};
            return;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius();
            const float a = d.dot(d);
            const float b = 2.0f * o.dot(d);
            const float c = o.dot(o) - r * r;
            const float disc = b * b - 4.0f * a * c;
            // A negative c puts the start inside the sphere, and a zero a is a ray without length,
            // which would divide by zero below.
            if (c < 0.0f || disc < 0.0f || a <= 0.0f)
                return;
            const float t = (-b - std::sqrt(disc)) / (2.0f * a);
            if (t < 0.0f || t >= best.t)
                return;
            best = {t, pose.getBasis() * (o + d * t).normalized(), child};
            return;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
            struct Triangles : btTriangleRaycastCallback {
                Triangles(const btVector3& f, const btVector3& t) : btTriangleRaycastCallback(f, t) {}
                btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
                    if (fraction < m_hitFraction)
                        hitNormal = normal;
                    return fraction;
                }
                btVector3 hitNormal{0, 1, 0};
            };
            const btVector3 localTo = o + d;
            Triangles cb(o, localTo);
            // Starting from the best t so far makes the search skip triangles farther away than an
            // earlier hit.
            cb.m_hitFraction = best.t < 1.0f ? best.t : 1.0f;
            const float before = cb.m_hitFraction;
            auto* grid = static_cast<MeshRayGrid*>(shape->getUserPointer());
            const bool searched = grid != nullptr && (near != nullptr ? grid->raycast(cb, o, localTo, *near)
                                                                      : grid->raycast(cb, o, localTo));
            // The mesh's own tree is walked when there is no grid or the grid did not take the
            // ray.
            if (!searched) {
                const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape))
                    ->performRaycast(&cb, o, localTo);
            }
            // An unchanged fraction means no nearer triangle was found, so hitNormal holds nothing
            // to use.
            if (cb.m_hitFraction >= before)
                return;
            btVector3 n = cb.hitNormal.normalized();
            if (n.dot(d) > 0)
                n = -n;  // the side the ray came from
            best = {cb.m_hitFraction, pose.getBasis() * n, child};
            return;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                // The child's index replaces the one passed in, so a hit names the part that was
                // struck. The gathered triangles are not handed down, so a mesh child searches for
                // itself.
                rayShape(compound->getChildShape(i), pose * compound->getChildTransform(i), from, to, i,
                         best);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace sw::physics_detail
