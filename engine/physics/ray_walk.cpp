/*
 * Finds the nearest hit by testing objects in turn and shortening the ray at each nearer one.
 * Proxies reach process() from Bullet's broadphase walk or through offer(), which does the bounds
 * test itself; process() then filters by the query and tests the shape.
 */
#include "engine/physics/ray_walk.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics_records.h"

namespace sw::physics_detail {

RayWalk::RayWalk(const btVector3& f, const btVector3& t, const PhysicsWorld::RayQuery& q)
    : from(f), to(t), query(q) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
}

void RayWalk::offer(const btBroadphaseProxy* proxy) {
    if (proxy == nullptr)
        return;
    const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar enter = 1.0f;
    if (btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max))
        process(proxy);
}

bool RayWalk::process(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Entry* e = entryOf(object);
    if (e == nullptr || e->owner == nullptr)
        return true;
    if (e->trigger && !query.hitTriggers)
        return true;
    if (query.ignore != nullptr && e->body != nullptr && e->body->body == query.ignore)
        return true;
    if ((query.layers & PhysicsWorld::layerBit(e->owner->layer())) == 0)
        return true;
    const float before = best.t;
    rayShape(object->getCollisionShape(), object->getWorldTransform(), from, to, -1, best, near);
    // best.t is a fraction of the ray, m_lambda_max a length: a hit at 0.25 of a 2 m ray cuts the
    // walk to 0.5 m. On equal fractions the object found first stays.
    if (best.t < before) {
        hit = object;
        // Farther proxies cannot be nearer than this hit.
        m_lambda_max = best.t * (to - from).length();
    }
    return true;
}

}  // namespace sw::physics_detail
