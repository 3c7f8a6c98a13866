#include "engine/physics/mesh_shape.h"

#include <algorithm>

#include "engine/physics/mesh_tree.h"

namespace sw::physics_detail {

namespace {

bool overlaps(const unsigned short* low, const unsigned short* high, const btQuantizedBvhNode& node) {
    return testQuantizedAabbAgainstQuantizedAabb(low, high, node.m_quantizedAabbMin,
                                                 node.m_quantizedAabbMax) != 0;
}

}  // namespace

void MeshShape::useTree(MeshTree* tree) {
    setOptimizedBvh(tree);
    tree_ = tree;
    nodes_ = tree->nodeCount();
    near_.clear();
}

MeshShape::Near& MeshShape::nearOf(const btTriangleCallback* caller) const {
    ++clock_;
    for (Near& n : near_) {
        if (n.caller == caller) {
            n.used = clock_;
            return n;
        }
    }
    if (near_.size() < kMaxNear) {
        near_.emplace_back();
    } else {
        // Another caller at a freed one's address is only a miss: the kept box is checked anyway.
        auto oldest = std::min_element(near_.begin(), near_.end(),
                                       [](const Near& a, const Near& b) { return a.used < b.used; });
        std::iter_swap(oldest, near_.end() - 1);
        near_.back().leaves.clear();
    }
    Near& n = near_.back();
    n.caller = caller;
    n.used = clock_;
    n.gathered = false;
    return n;
}

void MeshShape::gather(Near& near, const btVector3& aabbMin, const btVector3& aabbMax) const {
    const btVector3 centre = (aabbMin + aabbMax) * 0.5f;
    // A first box has no move to lead along.
    const btVector3 ahead = near.gathered ? (centre - near.centre) * lead : btVector3(0, 0, 0);
    btVector3 low = aabbMin;
    btVector3 high = aabbMax;
    low.setMin(aabbMin + ahead);
    high.setMax(aabbMax + ahead);
    const btVector3 grow(margin, margin, margin);
    tree_->quantizeWithClamp(near.low, low - grow, 0);
    tree_->quantizeWithClamp(near.high, high + grow, 1);

    // Bullet's walk (btQuantizedBvh::walkStacklessQuantizedTree) over the grown box.
    near.leaves.clear();
    const btQuantizedBvhNode* node = tree_->nodes();
    const btQuantizedBvhNode* end = node + nodes_;
    while (node < end) {
        const bool hit = overlaps(near.low, near.high, *node);
        const bool leaf = node->isLeafNode();
        if (leaf && hit)
            near.leaves.push_back(*node);
        node += (hit || leaf) ? 1 : node->getEscapeIndex();
    }
    near.gathered = true;
    ++walks_;
}

void MeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                    const btVector3& aabbMax) const {
    if (tree_ == nullptr || !tree_->walkedInOrder()) {
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    unsigned short low[3];
    unsigned short high[3];
    tree_->quantizeWithClamp(low, aabbMin, 0);
    tree_->quantizeWithClamp(high, aabbMax, 1);

    Near& near = nearOf(callback);
    const bool inside = near.gathered && near.low[0] <= low[0] && near.low[1] <= low[1] &&
                        near.low[2] <= low[2] && high[0] <= near.high[0] && high[1] <= near.high[1] &&
                        high[2] <= near.high[2];
    if (!inside)
        gather(near, aabbMin, aabbMax);
    near.centre = (aabbMin + aabbMax) * 0.5f;

    // Each triangle as Bullet's own node callback hands it over (btBvhTriangleMeshShape's).
    const btStridingMeshInterface& mesh = *m_meshInterface;
    const btVector3& scaling = mesh.getScaling();
    btVector3 triangle[3];
    for (const btQuantizedBvhNode& leaf : near.leaves) {
        if (!overlaps(low, high, leaf))
            continue;
        const int part = leaf.getPartId();
        const unsigned char* vertices = nullptr;
        int vertexCount = 0;
        PHY_ScalarType type = PHY_FLOAT;
        int stride = 0;
        const unsigned char* indices = nullptr;
        int indexStride = 0;
        int faces = 0;
        PHY_ScalarType indexType = PHY_INTEGER;
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, type, stride, &indices, indexStride,
                                              faces, indexType, part);
        const unsigned char* face = indices + leaf.getTriangleIndex() * indexStride;
        for (int j = 2; j >= 0; --j) {
            const int index = indexType == PHY_SHORT ? reinterpret_cast<const unsigned short*>(face)[j]
                              : indexType == PHY_INTEGER
                                  ? static_cast<int>(reinterpret_cast<const unsigned int*>(face)[j])
                                  : reinterpret_cast<const unsigned char*>(face)[j];
            if (type == PHY_FLOAT) {
                const auto* v = reinterpret_cast<const float*>(vertices + index * stride);
                triangle[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
            } else {
                const auto* v = reinterpret_cast<const double*>(vertices + index * stride);
                triangle[j] = btVector3(btScalar(v[0]) * scaling.getX(), btScalar(v[1]) * scaling.getY(),
                                        btScalar(v[2]) * scaling.getZ());
            }
        }
        callback->processTriangle(triangle, part, leaf.getTriangleIndex());
        mesh.unLockReadOnlyVertexBase(part);
    }
}

}  // namespace sw::physics_detail
