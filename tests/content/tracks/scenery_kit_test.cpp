#include "content/tracks/scenery_kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "support/test_world.h"

namespace content {
namespace {

// A hill keeps the outline of the ball it is half of (its top, its full width at the foot), but
// no triangle of it lies under its foot and none is squashed to nothing.
TEST(SceneryKit, AHillIsTheUpperHalfOfItsBallWithNothingUnderItsFoot) {
    test::TestWorld world;
    const sw::render::Mesh* hill = nullptr;
    const glm::vec3 centre{300.0f, -1.0f, 50.0f}, radii{100.0f, 30.0f, 120.0f};
    world.load([&](sw::Scene& s) {
        SceneryKit kit;
        kit.hill(SceneryKit::Batch::Far, centre, radii, {0.4f, 0.6f, 0.3f, 1.0f});
        auto& materials = s.engine().materials();
        kit.addTo(s, s.create("Scenery"), materials.obtain("Scenery", "Standard"),
                  materials.obtain("Scenery Glow", "Unlit"));
        for (const auto* r : s.behavioursOf<sw::render::MeshRenderer>())
            hill = r->mesh().get();
    });
    ASSERT_NE(hill, nullptr);
    EXPECT_NEAR(hill->boundsMax().y, centre.y + radii.y, 1e-3f) << "its top";
    EXPECT_NEAR(hill->boundsMin().y, centre.y, 1e-3f) << "its foot";
    EXPECT_NEAR(hill->boundsMax().z - centre.z, radii.z, 1e-2f) << "as wide at the foot as the ball";
    EXPECT_GT(hill->boundsMax().x - centre.x, radii.x * 0.95f);

    const auto& v = hill->vertices();
    const auto& idx = hill->indices();
    ASSERT_FALSE(idx.empty());
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1.0f) << "triangle " << t / 3 << " has no area";
        EXPECT_GT(std::max({a.y, b.y, c.y}), centre.y + 1.0f) << "triangle " << t / 3 << " lies at the foot";
        // Outward, as the ball's were: the face's normal points away from the centre.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
    }
}

// A lit window is one quad standing upright where it was placed, facing the way it was turned
// (a back face toward the road would be culled away).
TEST(SceneryKit, APanelIsOneUprightQuadFacingTheWayItIsTurned) {
    for (const float yaw : {0.0f, 1.5707963f, 2.5f}) {
        test::TestWorld world;
        const sw::render::Mesh* panel = nullptr;
        const glm::vec3 centre{20.0f, 8.0f, -5.0f};
        world.load([&](sw::Scene& s) {
            SceneryKit kit;
            kit.panel(SceneryKit::Batch::Glow, centre, 6.0f, 1.2f, yaw, {1.0f, 0.85f, 0.5f, 1.0f});
            auto& materials = s.engine().materials();
            kit.addTo(s, s.create("Scenery"), materials.obtain("Scenery", "Standard"),
                      materials.obtain("Scenery Glow", "Unlit"));
            for (const auto* r : s.behavioursOf<sw::render::MeshRenderer>())
                panel = r->mesh().get();
        });
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->triangleCount(), 2u);
        EXPECT_NEAR(glm::distance(panel->boundsCenter(), centre), 0.0f, 1e-3f);
        EXPECT_NEAR(panel->boundsMax().y - panel->boundsMin().y, 1.2f, 1e-3f) << "upright";
        const glm::vec3 facing{std::sin(yaw), 0.0f, std::cos(yaw)};
        const auto& v = panel->vertices();
        const auto& idx = panel->indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            // The same winding as the hills' outward faces.
            const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            EXPECT_GT(glm::dot(n, facing), 0.999f) << "yaw " << yaw;
            EXPECT_NEAR(glm::dot(a - centre, facing), 0.0f, 1e-3f) << "flat, in its place";
        }
        EXPECT_NEAR(glm::length(glm::vec2(panel->boundsMax().x - panel->boundsMin().x,
                                          panel->boundsMax().z - panel->boundsMin().z)),
                    6.0f, 1e-2f)
            << "its width across the way it faces";
    }
}

}  // namespace
}  // namespace content
