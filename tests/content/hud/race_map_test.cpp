#include "content/hud/race_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "content/scenes/build_list.h"
#include "content/tracks/scenery_kit.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/race/ghost_lap.h"
#include "game/state/pref_keys.h"
#include "support/test_world.h"

namespace content {
namespace {

bool drawnBy(const sw::render::Camera& camera, const sw::SceneObject& object) {
    return (camera.cullingMask & (1u << object.layer())) != 0;
}

// The minimap shows the player's car as its arrow: the car's body and wheels are left out of the
// map's camera, while the chase view still draws them (and so casts their shadow) and rays still
// meet the car, whose collider stays on the layer the vehicle gave it.
TEST(RaceMap, LeavesThePlayersCarToItsArrowWhileEveryOtherViewAndRayStillSeesIt) {
    test::TestWorld world;
    sw::Scene& scene = world.loadFrom(buildList(), 1);
    world.frames(2);
    sw::SceneObject* car = scene.find("Player Vehicle");
    ASSERT_NE(car, nullptr);
    const sw::SceneObject* map = scene.find("MiniMap Camera");
    ASSERT_NE(map, nullptr);
    const auto& mapCamera = *map->get<sw::render::Camera>();
    ASSERT_NE(scene.mainCamera(), nullptr);
    const auto& chase = *scene.mainCamera()->get<sw::render::Camera>();

    int drawn = 0;
    for (const sw::render::MeshRenderer* r : scene.behavioursOf<sw::render::MeshRenderer>()) {
        if (!r->object().isDescendantOf(*car))
            continue;
        ++drawn;
        EXPECT_EQ(r->object().layer(), kCarLayer) << r->object().name();
        EXPECT_FALSE(drawnBy(mapCamera, r->object())) << r->object().name();
        EXPECT_TRUE(drawnBy(chase, r->object())) << r->object().name();
    }
    EXPECT_GE(drawn, 7) << "body, glass, trim and the four wheels at least";
    EXPECT_EQ(car->layer(), 0) << "the collider's layer is the vehicle's";
    EXPECT_TRUE(drawnBy(mapCamera, *scene.find("Road"))) << "the map still draws the road";

    const glm::vec3 above = car->transform().position() + glm::vec3(0.0f, 5.0f, 0.0f);
    const auto hit = sw::PhysicsWorld::of(scene).rayCast(above, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, car) << "a ray from above meets the car first";
}

// No rival races on the map: the ghost of the best lap is drawn in the race's own view only.
TEST(RaceMap, LeavesTheGhostOfTheBestLapOut) {
    test::TestWorld world;
    game::GhostLap lap;
    lap.lapTime = 40.0f;
    lap.poses = {{{0.0f, 0.6f, 3.0f}, {}}, {{0.0f, 0.6f, 4.0f}, {}}};
    world.store().writeString(game::keys::ghostLap(1), lap.encode());
    sw::Scene& scene = world.loadFrom(buildList(), 1);
    world.frames(2);
    const sw::SceneObject* ghost = scene.find("Ghost Car");
    ASSERT_NE(ghost, nullptr);
    const auto& mapCamera = *scene.find("MiniMap Camera")->get<sw::render::Camera>();
    const auto& chase = *scene.mainCamera()->get<sw::render::Camera>();
    int drawn = 0;
    for (const sw::render::MeshRenderer* r : scene.behavioursOf<sw::render::MeshRenderer>()) {
        if (!r->object().isDescendantOf(*ghost))
            continue;
        ++drawn;
        EXPECT_FALSE(drawnBy(mapCamera, r->object())) << r->object().name();
        EXPECT_TRUE(drawnBy(chase, r->object())) << r->object().name();
    }
    EXPECT_GE(drawn, 7) << "body, glass, trim and the four wheels at least";
}

// The sea beyond the harbour and the sunset crossover is left out of the map, which could never
// show it: every point of the sea and its wall lies farther from the road than the map reaches
// round a car that keeps inside the barriers. The race's own view still draws it.
TEST(RaceMap, LeavesTheSeaOutWhichNeverComesIntoItsView) {
    for (const int level : {2, 10}) {
        SCOPED_TRACE(level);
        test::TestWorld world;
        sw::Scene& scene = world.loadFrom(buildList(), level);
        world.frames(2);
        const auto& mapCamera = *scene.find("MiniMap Camera")->get<sw::render::Camera>();
        const auto& chase = *scene.mainCamera()->get<sw::render::Camera>();
        // The map is square: its corners are this far from the car at its centre.
        const float mapReach = mapCamera.orthographicSize * std::sqrt(2.0f);
        constexpr float kRunOff = 3.5f;  // m from the road's edge to past its barrier
        std::vector<glm::vec2> road;
        for (const sw::render::MeshRenderer* r : scene.behavioursOf<sw::render::MeshRenderer>()) {
            if (r->object().parent() != nullptr && r->object().parent()->name() == "Road") {
                for (const auto& v : r->mesh()->vertices())
                    road.emplace_back(v.position.x, v.position.z);
            }
        }
        ASSERT_GT(road.size(), 100u);
        int sea = 0;
        for (const sw::render::MeshRenderer* r : scene.behavioursOf<sw::render::MeshRenderer>()) {
            const sw::SceneObject* o = &r->object();
            const bool inSea =
                (o->parent() != nullptr && o->parent()->name() == "Sea") || o->name() == "Sea Wall";
            if (!inSea)
                continue;
            ++sea;
            SCOPED_TRACE(o->name());
            EXPECT_FALSE(drawnBy(mapCamera, *o));
            EXPECT_TRUE(drawnBy(chase, *o));
            const glm::mat4 place = o->transform().localToWorld();
            glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 b0 = r->mesh()->boundsMin(), b1 = r->mesh()->boundsMax();
                const glm::vec4 c = place * glm::vec4((k & 1) ? b1.x : b0.x, (k & 2) ? b1.y : b0.y,
                                                      (k & 4) ? b1.z : b0.z, 1.0f);
                lo = glm::min(lo, glm::vec2(c.x, c.z));
                hi = glm::max(hi, glm::vec2(c.x, c.z));
            }
            float nearest = std::numeric_limits<float>::max();
            for (const glm::vec2& p : road)
                nearest = std::min(nearest, glm::distance(p, glm::clamp(p, lo, hi)));
            EXPECT_GT(nearest, mapReach + kRunOff) << "m from the road";
        }
        EXPECT_GE(sea, 2) << "the sea's tiles and its wall";
    }
}

}  // namespace
}  // namespace content
