#include "engine/physics/collider_shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace sw::physics_detail {
namespace {

bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}

// Handed to Bullet ready made, a mesh's bounds must be the very ones Bullet finds on its own
// (its tree is quantized against them): only vertices that triangles use count, and a bound at
// zero keeps the sign Bullet's search gives it.
TEST(ColliderShape, MeshBoundsAreBulletsOwnToTheBit) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    const float zeros[] = {0.0f, -0.0f};
    for (int mesh = 0; mesh < 40; ++mesh) {
        SCOPED_TRACE(mesh);
        std::vector<float> vertices;
        for (int i = 0; i < 60; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                float v = coordinate(random);
                if (mesh % 4 == 1)
                    v = std::abs(v);  // the low bounds at a zero of either sign
                if (mesh % 4 == 1 && (i + axis) % 7 == 0)
                    v = zeros[(i + mesh) % 2];
                if (mesh % 4 == 2 && (i + axis) % 5 == 0)
                    v = 12.5f;  // the same largest value on many vertices
                vertices.push_back(v);
            }
        }
        vertices.insert(vertices.end(), {500.0f, -500.0f, 500.0f});  // used by no triangle
        std::vector<int> indices;
        for (int t = 0; t < 40; ++t) {
            for (int j = 0; j < 3; ++j)
                indices.push_back(static_cast<int>(random() % 60));
        }
        btTriangleIndexVertexArray plain(static_cast<int>(indices.size() / 3), indices.data(),
                                         3 * sizeof(int), static_cast<int>(vertices.size() / 3),
                                         vertices.data(), 3 * sizeof(float));
        btBvhTriangleMeshShape bullets(&plain, true);
        btTriangleIndexVertexArray premade(static_cast<int>(indices.size() / 3), indices.data(),
                                           3 * sizeof(int), static_cast<int>(vertices.size() / 3),
                                           vertices.data(), 3 * sizeof(float));
        premade.setPremadeAabb(localBounds(vertices, indices, false), localBounds(vertices, indices, true));
        btBvhTriangleMeshShape ours(&premade, true);
        btVector3 low, high, ourLow, ourHigh;
        const btTransform identity = btTransform::getIdentity();
        bullets.getAabb(identity, low, high);
        ours.getAabb(identity, ourLow, ourHigh);
        EXPECT_TRUE(sameBits(low, ourLow));
        EXPECT_TRUE(sameBits(high, ourHigh));
        EXPECT_TRUE(sameBits(bullets.getLocalAabbMin(), localBounds(vertices, indices, false)));
        EXPECT_TRUE(sameBits(bullets.getLocalAabbMax(), localBounds(vertices, indices, true)));
        // The trees are the same: the same quantized nodes.
        const QuantizedNodeArray& a = bullets.getOptimizedBvh()->getQuantizedNodeArray();
        const QuantizedNodeArray& b = ours.getOptimizedBvh()->getQuantizedNodeArray();
        ASSERT_EQ(a.size(), b.size());
        for (int n = 0; n < a.size(); ++n)
            ASSERT_EQ(std::memcmp(&a[n], &b[n], sizeof(a[n])), 0) << "node " << n;
    }
}

}  // namespace
}  // namespace sw::physics_detail
