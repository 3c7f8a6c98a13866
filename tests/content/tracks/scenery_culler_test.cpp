#include "content/tracks/scenery_culler.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "content/tracks/scenery_kit.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "support/test_world.h"

namespace content {
namespace {

// Scenery cells far from the camera are not drawn, near ones are, as the camera moves; a far
// cell's wall stays solid, and lit windows reach twice as far as the rest.
TEST(SceneryCuller, DrawsTheCellsNearTheCameraAndKeepsEveryColliderInPlace) {
    test::TestWorld world;
    sw::SceneObject* camera = nullptr;
    SceneryCuller* culler = nullptr;
    world.load([&](sw::Scene& s) {
        camera = s.create("Main Camera");
        camera->setTag("MainCamera");
        sw::SceneObject* parent = s.create("Scenery");
        SceneryKit kit;
        kit.box(SceneryKit::Batch::Plain, {10, 0, 10}, {2, 2, 2}, 0.0f, {1, 1, 1, 1});
        kit.box(SceneryKit::Batch::Obstacle, {900, 0, 0}, {2, 2, 2}, 0.0f, {1, 1, 1, 1});
        kit.box(SceneryKit::Batch::Glow, {700, 0, 0}, {2, 2, 2}, 0.0f, {1, 1, 1, 1});
        kit.box(SceneryKit::Batch::Far, {2000, 0, 0}, {50, 50, 50}, 0.0f, {1, 1, 1, 1});
        auto& materials = s.engine().materials();
        kit.addTo(s, parent, materials.obtain("Scenery", "Standard"),
                  materials.obtain("Scenery Glow", "Unlit"), 400.0f);
        culler = parent->children().front()->get<SceneryCuller>();
    });
    ASSERT_NE(culler, nullptr);
    ASSERT_EQ(culler->cells().size(), 3u) << "the far hills are not culled";
    auto drawnAt = [&](float x) {
        for (const auto& c : culler->cells()) {
            if (c.lo.x <= x && x <= c.hi.x)
                return c.renderer->isActiveAndEnabled();
        }
        ADD_FAILURE() << "no cell at x = " << x;
        return false;
    };
    world.frames(1);
    EXPECT_TRUE(drawnAt(10.0f));
    EXPECT_FALSE(drawnAt(900.0f));
    EXPECT_TRUE(drawnAt(700.0f)) << "a lit window 700 m off shows at night";
    camera->transform().setPosition({850.0f, 0.0f, 0.0f});
    world.frames(1);
    EXPECT_FALSE(drawnAt(10.0f));
    EXPECT_TRUE(drawnAt(900.0f));
    // Driven back in short steps, every cell is drawn exactly while its nearest point is within
    // its reach, also one looked at only now and then; one switched off by someone else is put
    // back on the next frame.
    for (float x = 850.0f; x > -50.0f; x -= 3.7f) {
        camera->transform().setPosition({x, 0.0f, 0.3f * x});
        world.frames(1);
        SCOPED_TRACE(x);
        for (const auto& c : culler->cells()) {
            const glm::vec2 at(x, 0.3f * x);
            EXPECT_EQ(c.renderer->enabled(), glm::distance(at, glm::clamp(at, c.lo, c.hi)) <= c.reach);
        }
    }
    culler->cells().front().renderer->setEnabled(!culler->cells().front().renderer->enabled());
    world.frames(1);
    const auto& first = culler->cells().front();
    const glm::vec2 at(camera->transform().position().x, camera->transform().position().z);
    EXPECT_EQ(first.renderer->enabled(),
              glm::distance(at, glm::clamp(at, first.lo, first.hi)) <= first.reach);
    camera->transform().setPosition({850.0f, 0.0f, 0.0f});
    world.frames(1);
    for (const auto& c : culler->cells()) {
        if (c.lo.x > 800.0f) {
            EXPECT_NE(c.renderer->object().get<sw::Collider>(), nullptr) << "the obstacle stays solid";
        }
    }
}

}  // namespace
}  // namespace content
