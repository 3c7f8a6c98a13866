#include "engine/physics/mesh_shape.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include "engine/physics/mesh_tree.h"

namespace sw::physics_detail {

namespace {

bool overlaps(const unsigned short* low, const unsigned short* high, const btQuantizedBvhNode& node) {
    return testQuantizedAabbAgainstQuantizedAabb(low, high, node.m_quantizedAabbMin,
                                                 node.m_quantizedAabbMax) != 0;
}

}  // namespace

// The boxes a body's shape is made of, in the mesh's frame: the body a contact callback tests
// against this mesh, when its shape is a box or a compound of a few boxes.
struct MeshShape::Boxes {
    static constexpr int kMax = 4;
    int count = 0;
    btVector3 centre[kMax];
    btVector3 axis[kMax][3];  ///< half extents (with the margin) along the box's axes
    bool add(const btBoxShape& box, const btTransform& pose) {
        if (count == kMax)
            return false;
        const btVector3 half = box.getHalfExtentsWithMargin();
        centre[count] = pose.getOrigin();
        for (int i = 0; i < 3; ++i)
            axis[count][i] = pose.getBasis().getColumn(i) * half[i];
        ++count;
        return true;
    }
    // Whether the triangle's plane lies more than `reach` from every point of every box.
    [[nodiscard]] bool clearOf(const btVector3* triangle, btScalar reach) const {
        const btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        const btScalar length = normal.length();
        if (!(length > btScalar(1e-12)))
            return false;
        for (int k = 0; k < count; ++k) {
            const btScalar away = std::abs(normal.dot(triangle[0] - centre[k]));
            const btScalar radius = std::abs(normal.dot(axis[k][0])) + std::abs(normal.dot(axis[k][1])) +
                                    std::abs(normal.dot(axis[k][2]));
            if (!(away - radius > reach * length))
                return false;
        }
        return true;
    }
};

bool MeshShape::boxesOf(const btConvexTriangleCallback& contact, Boxes& boxes, btScalar& reach) const {
    if (contact.m_manifoldPtr == nullptr)
        return false;
    const btVector3& aabbMin = contact.getAabbMin();
    const btVector3& aabbMax = contact.getAabbMax();
    const btPersistentManifold& manifold = *contact.m_manifoldPtr;
    const btCollisionObject* body = manifold.getBody0();
    const btCollisionObject* mesh = manifold.getBody1();
    if (body == nullptr || mesh == nullptr || mesh->getCollisionShape() != this)
        return false;
    const btTransform toMesh = mesh->getWorldTransform().inverse() * body->getWorldTransform();
    const btCollisionShape* shape = body->getCollisionShape();
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    const auto take = [&](const btCollisionShape* part, const btTransform& pose) {
        if (part->getShapeType() != BOX_SHAPE_PROXYTYPE ||
            !boxes.add(*static_cast<const btBoxShape*>(part), pose))
            return false;
        btVector3 l;
        btVector3 h;
        part->getAabb(pose, l, h);
        low.setMin(l);
        high.setMax(h);
        return true;
    };
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            if (!take(compound->getChildShape(i), toMesh * compound->getChildTransform(i)))
                return false;
        }
    } else if (!take(shape, toMesh)) {
        return false;
    }
    if (boxes.count == 0)
        return false;
    // The box handed over is the part's own, widened by the mesh's margin and by any distance the
    // query asks contacts within; the widening seen here bounds that distance.
    btScalar widened = 0;
    for (int i = 0; i < 3; ++i)
        widened = std::max({widened, low[i] - aabbMin[i], aabbMax[i] - high[i]});
    reach = manifold.getContactBreakingThreshold() + widened + btScalar(0.01);
    return true;
}

bool MeshShape::handOver(const btConvexTriangleCallback& contact, const btVector3* triangle, int& filter,
                         Boxes& boxes, btScalar& reach) const {
    if (!TestTriangleAgainstAabb2(triangle, contact.getAabbMin(), contact.getAabbMax()))
        return false;
    if (filter < 0)
        filter = boxesOf(contact, boxes, reach) ? 1 : 0;
    if (filter == 1 && boxes.clearOf(triangle, reach)) {
        ++cleared_;
        return false;
    }
    return true;
}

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

    // A body's contact test against a triangle (Bullet's btConvexTriangleCallback) turns it away,
    // with no other effect, when the triangle's box misses the one handed here, and then when the
    // body lies farther than the contact's breaking threshold from the triangle's plane (two
    // support-point searches in the world's frame). The same box test is made here, and a plane
    // clear of every box of the body by the threshold and a centimetre more (for the rounding of
    // the other frame): those triangles are not handed over. The body's boxes are only worked out
    // once a triangle passes the box test.
    const auto* contact = typeid(*callback) == typeid(btConvexTriangleCallback)
                              ? static_cast<const btConvexTriangleCallback*>(callback)
                              : nullptr;
    Boxes boxes;
    btScalar reach = 0;
    int filter = -1;  // not worked out yet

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
        if (!contact || handOver(*contact, triangle, filter, boxes, reach))
            callback->processTriangle(triangle, part, leaf.getTriangleIndex());
        mesh.unLockReadOnlyVertexBase(part);
    }
}

}  // namespace sw::physics_detail
