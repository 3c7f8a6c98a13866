#include "engine/physics/static_ray_index.h"

#include "engine/physics/physics_records.h"
#include "engine/physics/ray_walk.h"

namespace sw::physics_detail {
namespace {

btDbvtVolume boundsOf(const ColliderRecord& r) {
    const btBroadphaseProxy* proxy = r.object->getBroadphaseHandle();
    return btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
}

}  // namespace

void StaticRayIndex::add(ColliderRecord& r) {
    if (r.rayLeaf != nullptr || r.object->getBroadphaseHandle() == nullptr)
        return;
    r.rayLeaf = tree_.insert(boundsOf(r), &r);
    ++changes_;
}

void StaticRayIndex::remove(ColliderRecord& r) {
    if (r.rayLeaf == nullptr)
        return;
    tree_.remove(r.rayLeaf);
    r.rayLeaf = nullptr;
}

void StaticRayIndex::moved(ColliderRecord& r) {
    if (r.rayLeaf == nullptr || r.object->getBroadphaseHandle() == nullptr)
        return;
    btDbvtVolume bounds = boundsOf(r);
    tree_.update(r.rayLeaf, bounds);
    ++changes_;
}

void StaticRayIndex::rayTest(RayWalk& walk) {
    if (tree_.m_root == nullptr)
        return;
    // Balanced again once a good share of it was put in one at a time (a level's build, or a
    // scenery piece that keeps moving).
    if (changes_ > 16 && changes_ * 4 > tree_.m_leaves) {
        tree_.optimizeTopDown();
        changes_ = 0;
    }
    // Depth first; a node is entered only while the ray up to the nearest hit so far crosses it.
    stack_.resize(0);
    stack_.push_back(tree_.m_root);
    while (stack_.size() > 0) {
        const btDbvtNode* node = stack_[stack_.size() - 1];
        stack_.pop_back();
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar enter = 1.0f;
        if (!btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0.0f,
                        walk.m_lambda_max)) {
            continue;
        }
        if (node->isinternal()) {
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
        } else {
            walk.process(static_cast<const ColliderRecord*>(node->data)->object->getBroadphaseHandle());
        }
    }
}

}  // namespace sw::physics_detail
