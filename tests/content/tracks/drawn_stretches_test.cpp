#include "content/tracks/drawn_stretches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <variant>

#include <glm/geometric.hpp>

#include "content/scenes/build_list.h"
#include "content/tracks/scenery_kit.h"
#include "content/tracks/track_builder.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "support/test_world.h"

namespace content {
namespace {

using sw::render::Mesh;
using sw::render::MeshRenderer;

// Every triangle by its corners' positions, in an order that does not depend on the mesh's.
std::vector<std::tuple<float, float, float>> centres(const std::vector<const Mesh*>& meshes,
                                                     glm::vec3 shift = {}) {
    std::vector<std::tuple<float, float, float>> out;
    for (const Mesh* m : meshes) {
        const auto& v = m->vertices();
        const auto& i = m->indices();
        for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
            const glm::vec3 c =
                (v[i[t]].position + v[i[t + 1]].position + v[i[t + 2]].position) / 3.0f + shift;
            out.emplace_back(std::round(c.x * 100.0f), std::round(c.y * 100.0f), std::round(c.z * 100.0f));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<const Mesh*> meshesOf(const std::vector<MeshRenderer*>& renderers) {
    std::vector<const Mesh*> out;
    for (const MeshRenderer* r : renderers)
        out.push_back(r->mesh().get());
    return out;
}

// A road 1.6 km long with a hairpin in it, banked where it bends: the stretches together draw
// each of its triangles once, none reaches further than its length from its first, and none
// casts a shadow (the road never did: it was too big to).
TEST(DrawnStretches, DrawEveryTriangleOnceInStretchesOfBoundedSize) {
    std::vector<glm::vec3> line;
    std::vector<float> banks;
    for (int k = 0; k <= 200; ++k)
        line.push_back({0.0f, 0.0f, 3.0f * static_cast<float>(k)}), banks.push_back(0.0f);
    for (int k = 1; k < 20; ++k) {  // a half circle of r 15 m
        const float a = 3.14159265f * static_cast<float>(k) / 20.0f;
        line.push_back({15.0f - 15.0f * std::cos(a), 0.0f, 600.0f + 15.0f * std::sin(a)});
        banks.push_back(0.15f);
    }
    for (int k = 200; k >= 0; --k)
        line.push_back({30.0f, 0.0f, 3.0f * static_cast<float>(k)}), banks.push_back(0.0f);
    const auto whole =
        sw::render::MeshFactory::roadStrip(line, std::vector<float>(line.size(), 12.0f), false, banks, 6);

    test::TestWorld world;
    std::vector<MeshRenderer*> drawn;
    world.load([&](sw::Scene& s) {
        sw::SceneObject* road = s.create("Road");
        road->setLayer(5);
        drawn = drawInStretches(s, road, "Road", *whole, s.engine().materials().obtain("Asphalt", "Standard"),
                                {.length = 100.0f});
    });
    ASSERT_GE(drawn.size(), 12u) << "1.2 km of straights in stretches of 100 m";
    EXPECT_LE(drawn.size(), 20u);
    EXPECT_EQ(centres(meshesOf(drawn)), centres({whole.get()})) << "each triangle once, none moved";
    for (const MeshRenderer* r : drawn) {
        const Mesh& m = *r->mesh();
        EXPECT_LE(glm::length(m.boundsMax() - m.boundsMin()), 2.0f * 100.0f + 12.0f) << r->object().name();
        EXPECT_FALSE(r->castShadows);
        EXPECT_EQ(r->object().layer(), 5) << "on the layer of what it draws";
    }
}

// A field cut into tiles: each triangle drawn once, in the tile under it, placed where the field is.
TEST(DrawnStretches, TilesCoverAFieldOnceEachTriangleInItsOwnTile) {
    const auto field = sw::render::MeshFactory::plane(2400.0f, 2400.0f);
    test::TestWorld world;
    std::vector<MeshRenderer*> tiles;
    world.load([&](sw::Scene& s) {
        sw::SceneObject* ground = s.create("Ground");
        ground->transform().setPosition({100.0f, -0.03f, 0.0f});
        tiles = drawInTiles(s, ground, "Ground", *field, s.engine().materials().obtain("Grass", "Standard"),
                            600.0f);
    });
    ASSERT_EQ(tiles.size(), 16u);
    EXPECT_EQ(centres(meshesOf(tiles)), centres({field.get()}));
    for (const MeshRenderer* r : tiles) {
        const Mesh& m = *r->mesh();
        EXPECT_LE(m.boundsMax().x - m.boundsMin().x, 600.0f + 1e-3f);
        EXPECT_LE(m.boundsMax().z - m.boundsMin().z, 600.0f + 1e-3f);
        EXPECT_NEAR(r->object().transform().position().x, 100.0f, 1e-4f) << "placed with the field";
    }
}

// In a real level the road collides as the one surface it always was, while it is drawn in
// stretches; the minimap draws the road, kerbs and walls but not the scenery.
TEST(DrawnStretches, ALevelsRoadCollidesWholeAndTheMinimapLeavesTheSceneryOut) {
    test::TestWorld world;
    sw::Scene& scene = world.loadFrom(buildList(), 10);
    sw::SceneObject* road = scene.find("Road");
    ASSERT_NE(road, nullptr);
    const auto* collider = road->get<sw::Collider>();
    ASSERT_NE(collider, nullptr);
    const auto& shape = std::get<sw::Collider::Mesh>(collider->shape);
    std::size_t drawnTriangles = 0, stretches = 0;
    for (const sw::SceneObject* child : road->children()) {
        if (const auto* r = child->get<MeshRenderer>()) {
            drawnTriangles += r->mesh()->triangleCount();
            ++stretches;
        }
    }
    EXPECT_GE(stretches, 8u);
    EXPECT_EQ(drawnTriangles, shape.mesh->indices.size() / 3) << "drawn as it collides";
    EXPECT_EQ(road->get<MeshRenderer>(), nullptr) << "the lap is not drawn whole as well";

    const sw::SceneObject* map = scene.find("MiniMap Camera");
    ASSERT_NE(map, nullptr);
    const std::uint32_t mask = map->get<sw::render::Camera>()->cullingMask;
    EXPECT_EQ(mask & (1u << kSceneryLayer), 0u);
    EXPECT_NE(mask & 1u, 0u) << "the road";
    EXPECT_NE(mask & (1u << kBarrierLayer), 0u) << "the walls";
    int scenery = 0;
    for (const MeshRenderer* r : scene.behavioursOf<MeshRenderer>()) {
        if (r->object().name().rfind("Scenery ", 0) == 0) {
            EXPECT_EQ(r->object().layer(), kSceneryLayer) << r->object().name();
            ++scenery;
        }
    }
    EXPECT_GT(scenery, 0);
}

}  // namespace
}  // namespace content
