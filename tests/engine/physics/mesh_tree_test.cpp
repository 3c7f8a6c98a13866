#include "engine/physics/mesh_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace sw::physics_detail {
namespace {

struct Soup {
    std::string name;
    std::vector<float> vertices;
    std::vector<int> indices;
};

Soup sheet() {
    // A bumpy 1 m grid with a ridge: neighbours share edges, many centres line up on each axis.
    Soup s{"sheet", {}, {}};
    constexpr int kX = 90;
    constexpr int kZ = 60;
    for (int z = 0; z <= kZ; ++z) {
        for (int x = 0; x <= kX; ++x) {
            const float ridge = (x > 40 && x < 45) ? 3.0f : 0.0f;
            const float y =
                0.2f * std::sin(0.7f * static_cast<float>(x)) * std::cos(0.45f * static_cast<float>(z));
            s.vertices.insert(s.vertices.end(), {static_cast<float>(x), y + ridge, static_cast<float>(z)});
        }
    }
    for (int z = 0; z < kZ; ++z) {
        for (int x = 0; x < kX; ++x) {
            const int a = z * (kX + 1) + x;
            s.indices.insert(s.indices.end(), {a, a + kX + 1, a + 1, a + 1, a + kX + 1, a + kX + 2});
        }
    }
    return s;
}

Soup flatRoad() {
    // A long road at exactly y = 0 winding over 2 km: every box is flat in y (widened), signed zeros.
    Soup s{"flatRoad", {}, {}};
    constexpr int kSteps = 3000;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) * 0.002f;
        const float x = 800.0f * std::sin(t * 3.1f);
        const float z = 600.0f * std::cos(t * 2.3f);
        s.vertices.insert(s.vertices.end(), {x - 6.0f, i % 2 == 0 ? 0.0f : -0.0f, z, x + 6.0f, 0.0f, z});
    }
    for (int i = 0; i < kSteps; ++i) {
        const int a = 2 * i;
        s.indices.insert(s.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return s;
}

Soup randomSoup() {
    // Loose triangles of every size scattered in a 2 km box: deep trees with many subtrees.
    Soup s{"randomSoup", {}, {}};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> size(-3.0f, 3.0f);
    for (int t = 0; t < 6000; ++t) {
        const float x = place(random);
        const float y = place(random) * 0.05f;
        const float z = place(random);
        const float scale = t % 50 == 0 ? 40.0f : 1.0f;
        for (int j = 0; j < 3; ++j) {
            s.vertices.insert(s.vertices.end(),
                              {x + scale * size(random), y + size(random), z + scale * size(random)});
            s.indices.push_back(3 * t + j);
        }
    }
    return s;
}

Soup stacked(int count) {
    // The same triangle many times: every split is at the mean, so the build takes the middle.
    Soup s{"stacked" + std::to_string(count), {0, 0, 0, 1, 0, 0, 0, 1, 1}, {}};
    for (int t = 0; t < count; ++t)
        s.indices.insert(s.indices.end(), {0, 1, 2});
    return s;
}

// Bullet's own tree and ours over the same triangles and bounds: every node byte for byte
// (boxes, leaf triangles, escape indices, the node array's length), the subtree headers and
// the quantization.
TEST(MeshTree, IsExactlyTheTreeBulletBuilds) {
    for (const Soup& soup :
         {sheet(), flatRoad(), randomSoup(), stacked(1), stacked(2), stacked(3), stacked(700)}) {
        SCOPED_TRACE(soup.name);
        std::vector<float> vertices = soup.vertices;
        std::vector<int> indices = soup.indices;
        btTriangleIndexVertexArray mesh(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                        static_cast<int>(vertices.size() / 3), vertices.data(),
                                        3 * sizeof(float));
        btBvhTriangleMeshShape bullets(&mesh, true, true);
        btOptimizedBvh& expected = *bullets.getOptimizedBvh();

        MeshTree ours;
        ours.buildQuantized(mesh, bullets.getLocalAabbMin(), bullets.getLocalAabbMax());

        const QuantizedNodeArray& a = expected.getQuantizedNodeArray();
        const QuantizedNodeArray& b = ours.getQuantizedNodeArray();
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        for (int i = 0; i < a.size(); ++i)
            differing += std::memcmp(&a[i], &b[i], sizeof(btQuantizedBvhNode)) != 0 ? 1 : 0;
        EXPECT_EQ(differing, 0) << "of " << a.size() << " nodes";

        const BvhSubtreeInfoArray& ha = expected.getSubtreeInfoArray();
        const BvhSubtreeInfoArray& hb = ours.getSubtreeInfoArray();
        ASSERT_EQ(ha.size(), hb.size());
        for (int i = 0; i < ha.size(); ++i) {
            EXPECT_EQ(ha[i].m_rootNodeIndex, hb[i].m_rootNodeIndex);
            EXPECT_EQ(ha[i].m_subtreeSize, hb[i].m_subtreeSize);
            EXPECT_EQ(std::memcmp(ha[i].m_quantizedAabbMin, hb[i].m_quantizedAabbMin, 6), 0);
            EXPECT_EQ(std::memcmp(ha[i].m_quantizedAabbMax, hb[i].m_quantizedAabbMax, 6), 0);
        }
        for (const unsigned short corner : {0, 1, 30000, 65535}) {
            const unsigned short q[3] = {corner, corner, corner};
            const btVector3 pa = expected.unQuantize(q);
            const btVector3 pb = ours.unQuantize(q);
            EXPECT_EQ(std::memcmp(&pa, &pb, 3 * sizeof(btScalar)), 0);
        }
        EXPECT_GT(a.size(), 0);
    }
}

}  // namespace
}  // namespace sw::physics_detail
