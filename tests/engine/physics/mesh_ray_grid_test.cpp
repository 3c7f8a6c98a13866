#include "engine/physics/mesh_ray_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace sw::physics_detail {
namespace {

// Keeps the nearest hit and the triangle it was on, as the world's ray casts do.
struct Nearest : btTriangleRaycastCallback {
    Nearest(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangle) override {
        hitNormal = normal;
        hitTriangle = triangle;
        return fraction;
    }
    btVector3 hitNormal{0, 0, 0};
    int hitTriangle = -1;
};

// The grid must hand the hit test exactly what the tree walk does: the same nearest triangle,
// fraction and normal to the last bit, also where a ray meets two triangles on their shared
// edge or passes beside the mesh.
TEST(MeshRayGrid, FindsExactlyWhatTheTreeWalkFinds) {
    // A bumpy 60 × 40 m sheet of 1 m squares, a steep ridge across it and a loose overhang.
    std::vector<float> vertices;
    std::vector<int> indices;
    constexpr int kX = 60;
    constexpr int kZ = 40;
    for (int z = 0; z <= kZ; ++z) {
        for (int x = 0; x <= kX; ++x) {
            const float ridge = (x > 28 && x < 32) ? 3.0f : 0.0f;
            const float y =
                0.2f * std::sin(0.7f * static_cast<float>(x)) * std::cos(0.45f * static_cast<float>(z));
            vertices.insert(vertices.end(), {static_cast<float>(x), y + ridge, static_cast<float>(z)});
        }
    }
    for (int z = 0; z < kZ; ++z) {
        for (int x = 0; x < kX; ++x) {
            const int a = z * (kX + 1) + x;
            indices.insert(indices.end(), {a, a + kX + 1, a + 1, a + 1, a + kX + 1, a + kX + 2});
        }
    }
    const int sheet = static_cast<int>(vertices.size() / 3);
    vertices.insert(vertices.end(), {10, 1, 10, 14, 1, 10, 10, 1.5f, 14});  // an overhang above the sheet
    indices.insert(indices.end(), {sheet, sheet + 1, sheet + 2});
    btTriangleIndexVertexArray mesh(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                    static_cast<int>(vertices.size() / 3), vertices.data(),
                                    3 * sizeof(float));
    btBvhTriangleMeshShape shape(&mesh, true);
    MeshRayGrid grid(shape);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(-3.0f, 63.0f);
    std::uniform_real_distribution<float> across(-3.0f, 43.0f);
    std::uniform_real_distribution<float> tilt(-0.3f, 0.3f);
    int hits = 0;
    int gridded = 0;
    for (int i = 0; i < 4000; ++i) {
        // Short steep rays as a wheel casts; every fourth through a grid corner, on shared edges.
        btVector3 from(along(random), 2.0f + tilt(random), across(random));
        if (i % 4 == 0)
            from = btVector3(std::round(from.x()), from.y(), std::round(from.z()));
        const btVector3 to =
            from + btVector3(i % 4 == 0 ? 0.0f : tilt(random), -2.5f, i % 4 == 0 ? 0.0f : tilt(random));
        Nearest walked(from, to);
        shape.performRaycast(&walked, from, to);
        Nearest found(from, to);
        if (!grid.raycast(found, from, to))
            continue;
        ++gridded;
        SCOPED_TRACE(i);
        ASSERT_EQ(found.hitTriangle, walked.hitTriangle);
        ASSERT_EQ(found.m_hitFraction, walked.m_hitFraction);
        ASSERT_EQ(found.hitNormal, walked.hitNormal);
        hits += walked.hitTriangle >= 0;
    }
    EXPECT_GT(gridded, 3900) << "short steep rays take the grid";
    EXPECT_GT(hits, 3000);

    // Straight down inside a square, clear of its diagonal by 0.4 m: of the square's two
    // triangles, whose bounds are the same, only the one under the ray is worth a hit test.
    struct Counted : Nearest {
        using Nearest::Nearest;
        void processTriangle(btVector3* triangle, int part, int index) override {
            ++handed;
            Nearest::processTriangle(triangle, part, index);
        }
        int handed = 0;
    };
    for (int x = 0; x < kX; ++x) {
        for (int z = 20; z < kZ; ++z) {
            const btVector3 from(static_cast<float>(x) + 0.2f, 5.0f, static_cast<float>(z) + 0.2f);
            const btVector3 to = from - btVector3(0.0f, 10.0f, 0.0f);
            Counted down(from, to);
            ASSERT_TRUE(grid.raycast(down, from, to));
            Nearest walked(from, to);
            shape.performRaycast(&walked, from, to);
            SCOPED_TRACE(x * 100 + z);
            EXPECT_EQ(down.handed, 1);
            EXPECT_EQ(down.hitTriangle, walked.hitTriangle);
            EXPECT_EQ(down.m_hitFraction, walked.m_hitFraction);
        }
    }

    // A long flat ray crosses too many cells: the tree walk is left to it.
    Nearest flat({-5, 0.1f, 20}, {70, 0.1f, 20});
    EXPECT_FALSE(grid.raycast(flat, {-5, 0.1f, 20}, {70, 0.1f, 20}));
}

}  // namespace
}  // namespace sw::physics_detail
