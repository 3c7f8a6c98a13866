#include "engine/physics/mesh_ray_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

// A bumpy 60 × 40 m sheet of 1 m squares, a steep ridge across it and a loose overhang.
struct BumpySheet {
    static constexpr int kX = 60;
    static constexpr int kZ = 40;
    BumpySheet() {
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
        mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
            static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(float));
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The grid must hand the hit test exactly what the tree walk does: the same nearest triangle,
// fraction and normal to the last bit, also where a ray meets two triangles on their shared
// edge or passes beside the mesh.
TEST(MeshRayGrid, FindsExactlyWhatTheTreeWalkFinds) {
    BumpySheet sheet;
    constexpr int kX = BumpySheet::kX;
    constexpr int kZ = BumpySheet::kZ;
    btBvhTriangleMeshShape& shape = *sheet.shape;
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

// Writes down every triangle it is handed, in order.
struct Handed : Nearest {
    using Nearest::Nearest;
    void processTriangle(btVector3* triangle, int part, int index) override {
        triangles.push_back(index);
        Nearest::processTriangle(triangle, part, index);
    }
    std::vector<int> triangles;
};

// A wheel's ray along a path, tested against the triangles gathered round an earlier one while
// it stays inside their box: the very triangles the whole grid hands over, in its order, on
// shared edges, across the ridge, off the sheet's edge and at every margin.
TEST(MeshRayGrid, GatheredTrianglesHandOverWhatTheWholeGridDoes) {
    BumpySheet sheet;
    MeshRayGrid grid(*sheet.shape);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> step(-0.35f, 0.35f);
    std::uniform_real_distribution<float> tilt(-0.3f, 0.3f);
    int reused = 0;
    int gathered = 0;
    int hits = 0;
    for (const float margin : {0.05f, 0.4f, 1.5f}) {
        RayCache::Triangles near;
        btVector3 at(-2.0f, 2.0f, 3.0f);
        for (int i = 0; i < 3000; ++i) {
            at += btVector3(0.3f + step(random), 0.1f * step(random), step(random));
            if (at.x() > 63.0f)
                at = btVector3(-2.0f, 2.0f, 3.0f + 0.37f * static_cast<float>(i % 100));
            btVector3 from = at;
            if (i % 5 == 0)  // on a grid line: two triangles share the edge below
                from.setX(std::round(from.x()));
            const btVector3 to = from + btVector3(i % 3 == 0 ? 0.0f : tilt(random), -2.5f, tilt(random));
            const float x0 = std::min(from.x(), to.x());
            const float x1 = std::max(from.x(), to.x());
            const float z0 = std::min(from.z(), to.z());
            const float z1 = std::max(from.z(), to.z());
            if (near.grid == nullptr || x0 < near.x0 || x1 > near.x1 || z0 < near.z0 || z1 > near.z1) {
                grid.gather(near, x0 - margin, x1 + margin, z0 - margin, z1 + margin);
                ++gathered;
            } else {
                ++reused;
            }
            ASSERT_EQ(near.grid, &grid);
            Handed whole(from, to);
            ASSERT_TRUE(grid.raycast(whole, from, to));
            Handed kept(from, to);
            ASSERT_TRUE(grid.raycast(kept, from, to, near));
            SCOPED_TRACE(i);
            ASSERT_EQ(kept.triangles, whole.triangles);
            ASSERT_EQ(kept.m_hitFraction, whole.m_hitFraction);
            ASSERT_EQ(kept.hitNormal, whole.hitNormal);
            hits += whole.hitTriangle >= 0;
        }
    }
    EXPECT_GT(reused, 3000) << "rays inside a gathered box take what it holds";
    EXPECT_GT(hits, 7000);

    // A ray outside the box is searched in full; a box too wide keeps nothing.
    RayCache::Triangles near;
    grid.gather(near, 10.0f, 11.0f, 10.0f, 11.0f);
    Handed whole({30.5f, 6, 20.5f}, {30.5f, -1, 20.5f});
    Handed kept({30.5f, 6, 20.5f}, {30.5f, -1, 20.5f});
    ASSERT_TRUE(grid.raycast(whole, {30.5f, 6, 20.5f}, {30.5f, -1, 20.5f}));
    ASSERT_TRUE(grid.raycast(kept, {30.5f, 6, 20.5f}, {30.5f, -1, 20.5f}, near));
    EXPECT_EQ(kept.triangles, whole.triangles);
    EXPECT_FALSE(whole.triangles.empty());
    // A ray on the box's very edge, half a centimetre short of the next square: the hit test
    // may still take that square's triangle (it lets a point a hair outside count), so the
    // gathering must have kept it although it lies wholly outside the box.
    grid.gather(near, 9.5f, 9.995f, 20.2f, 20.8f);
    Handed edgeWhole({9.995f, 6, 20.5f}, {9.995f, -1, 20.5f});
    Handed edgeKept({9.995f, 6, 20.5f}, {9.995f, -1, 20.5f});
    ASSERT_TRUE(grid.raycast(edgeWhole, {9.995f, 6, 20.5f}, {9.995f, -1, 20.5f}));
    ASSERT_TRUE(grid.raycast(edgeKept, {9.995f, 6, 20.5f}, {9.995f, -1, 20.5f}, near));
    EXPECT_EQ(edgeKept.triangles, edgeWhole.triangles);
    EXPECT_GE(edgeWhole.triangles.size(), 2u);
    grid.gather(near, -5.0f, 65.0f, -5.0f, 45.0f);
    EXPECT_EQ(near.grid, nullptr);
}

}  // namespace
}  // namespace sw::physics_detail
