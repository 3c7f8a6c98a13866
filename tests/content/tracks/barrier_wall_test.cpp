#include "content/tracks/barrier_wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "support/test_world.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 50.0f;

struct Hit {
    float rise = 0.0f;          ///< m, highest the car's origin got above where it drove
    float contactSpeed = 0.0f;  ///< km/h, as it met the wall
    float speedAfter = 0.0f;    ///< km/h, a second later
    float mostX = 0.0f;         ///< m, furthest the car's origin got toward and past the wall's face
    int impacts = 0;            ///< blows the car reported (a sound and a shake each)
};

// A straight wall whose road-side face stands at x = 6, and a car at the origin facing +z.
sw::VehicleController* loadWallScene(test::TestWorld& world, const sw::VehicleSettings& settings) {
    sw::VehicleController* car = nullptr;
    world.load([&](sw::Scene& s) {
        sw::SceneObject* ground = s.create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->add<sw::Collider>(sw::Collider::Box{{4000, 1, 4000}});
        auto& mats = s.engine().materials();
        auto& barrier = mats.obtain("Barrier", "Standard", [](sw::render::Material&) {});
        std::vector<glm::vec3> line;
        for (float z = -50.0f; z <= 400.0f; z += 5.0f)
            line.push_back({0.0f, 0.0f, z});
        buildBarrierWall(s, nullptr, "Wall", line, false, 6.0f, barrier, {1, 1, 1, 1}, {1, 0, 0, 1}, 9);
        sw::SceneObject* root = s.create("Car");
        root->transform().setPosition({0, 0.05f, 0});
        car = sw::buildVehicle(*root, settings);
    });
    return car;
}

// The wall above, and a car driven at it under full throttle, meeting it at an angle.
Hit driveInto(const sw::VehicleSettings& settings, float kmh, float degrees) {
    test::TestWorld world(kFrame);
    sw::VehicleController* car = loadWallScene(world, settings);
    Hit hit;
    car->onImpact = [&hit](float strength) {
        EXPECT_GT(strength, 0.0f);
        EXPECT_LE(strength, 1.0f);
        ++hit.impacts;
    };
    world.advance(0.5f);
    const float rest = car->body()->position().y;
    const glm::quat heading = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    car->body()->place(car->body()->position(), heading);
    car->body()->setVelocity(heading * glm::vec3(0, 0, kmh / 3.6f));
    world.engine().input().setKey(sw::Key::Up, true);
    float contactAt = -1.0f;
    const float halfWidth = 0.5f * settings.body.size.x;
    for (int i = 0; i < 6 * 50; ++i) {
        world.frames(1);
        const glm::vec3 p = car->body()->position();
        hit.rise = std::max(hit.rise, p.y - rest);
        hit.mostX = std::max(hit.mostX, p.x);
        const float t = static_cast<float>(i) * kFrame;
        if (contactAt < 0.0f && p.x > 6.0f - halfWidth - 1.8f) {
            contactAt = t;
            hit.contactSpeed = car->speedKmh();
        }
        if (contactAt >= 0.0f && t >= contactAt + 1.0f) {
            hit.speedAfter = car->speedKmh();
            break;
        }
    }
    return hit;
}

TEST(BarrierWall, StopsOrTurnsACarAsideWithoutLiftingIt) {
    struct Case {
        float kmh;
        float degrees;
        const char* shows;
    };
    const Case cases[] = {
        {70.0f, 20.0f, "a hit at 70 km/h and 20 degrees: the car is turned aside and slowed"},
        {90.0f, 8.0f, "a glancing touch at 90 km/h: scraping along the wall costs speed"},
        {60.0f, 60.0f, "nearly head-on: the wall stops the car"},
    };
    for (const sw::VehicleSettings& settings : sw::VehicleCatalogue::allSettings()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(settings.name + ": " + c.shows);
            const Hit hit = driveInto(settings, c.kmh, c.degrees);
            std::printf("%s %.0f km/h %.0f deg: rise %.3f m, %.1f -> %.1f km/h, reach x %.2f, %d blows\n",
                        settings.name.c_str(), c.kmh, c.degrees, hit.rise, hit.contactSpeed, hit.speedAfter,
                        hit.mostX, hit.impacts);
            EXPECT_GT(hit.contactSpeed, 0.0f) << "it reached the wall";
            EXPECT_LT(hit.rise, 0.3f) << "never lifted or ramped";
            EXPECT_LT(hit.speedAfter, hit.contactSpeed - 5.0f);
            EXPECT_LT(hit.mostX, 6.0f) << "never through the wall";
            if (c.degrees >= 20.0f) {
                EXPECT_GE(hit.impacts, 1) << "a blow is heard and felt";
            }
        }
    }
}

// A car that has come to rest against the wall gets away from it with the keys a player has:
// reversing, or, met at a shallow angle, driving on with the wheel turned back toward the road. The scrape
// that keeps a wall from being a rail must not also hold a car crawling off it.
TEST(BarrierWall, ACarStoppedAgainstItDrivesOrBacksAway) {
    struct Case {
        float degrees;  ///< heading as it met the wall, from +z toward the wall (+x)
        sw::Key pedal;
        sw::Key steer;  ///< held too, or Space for none
        const char* shows;
    };
    // The nose points toward +x: going forward, left turns it back toward the road; backing, right
    // swings it off the wall.
    const Case cases[] = {
        {60.0f, sw::Key::Down, sw::Key::Space, "nose in at 60 degrees, backing straight out"},
        {35.0f, sw::Key::Down, sw::Key::Right, "at 35 degrees, backing out with the wheel turned"},
        {35.0f, sw::Key::Up, sw::Key::Left, "at 35 degrees, driving on with the wheel toward the road"},
    };
    for (const sw::VehicleSettings& settings : sw::VehicleCatalogue::allSettings()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(settings.name + ": " + c.shows);
            test::TestWorld world(kFrame);
            sw::VehicleController* car = loadWallScene(world, settings);
            world.advance(0.5f);
            const glm::quat heading = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 1, 0));
            car->body()->place(car->body()->position(), heading);
            car->body()->setVelocity(heading * glm::vec3(0, 0, 20.0f / 3.6f));
            sw::Input& input = world.engine().input();
            input.setKey(sw::Key::Up, true);
            world.advance(2.5f);
            input.setKey(sw::Key::Up, false);
            input.setKey(sw::Key::Space, true);
            world.advance(1.5f);
            input.setKey(sw::Key::Space, false);
            world.advance(0.5f);
            const float restX = car->body()->position().x;
            const float a = glm::radians(c.degrees);
            const float reach =
                0.5f * settings.body.size.z * std::sin(a) + 0.5f * settings.body.size.x * std::cos(a);
            ASSERT_GT(restX, 6.0f - reach - 0.4f) << "it came to rest against the wall";
            ASSERT_LT(car->speedKmh(), 3.0f);
            input.setKey(c.pedal, true);
            if (c.steer != sw::Key::Space)
                input.setKey(c.steer, true);
            float fastest = 0.0f;
            for (int i = 0; i < 3 * 50; ++i) {
                world.frames(1);
                fastest = std::max(fastest, car->speedKmh());
            }
            const float gone = restX - car->body()->position().x;
            std::printf("%s %s: %.1f km/h at most, %.2f m off the wall in 3 s\n", settings.name.c_str(),
                        c.shows, fastest, gone);
            EXPECT_GT(fastest, 5.0f) << "under way, not held at a crawl (1.8 km/h)";
            // Backing out, where the car goes depends on how the blow left it; under way is enough.
            if (c.pedal == sw::Key::Up) {
                EXPECT_GT(gone, 1.0f) << "away from the wall";
            }
        }
    }
}

// The first drawn triangle a ray meets, and whether its front faces the ray (a back face is culled,
// so the wall would show a hole there).
struct RayHit {
    bool hit = false;
    bool facing = false;
};

RayHit castAt(const std::vector<const sw::render::Mesh*>& meshes, const glm::vec3& from,
              const glm::vec3& dir) {
    RayHit best;
    float nearest = 1e9f;
    for (const sw::render::Mesh* m : meshes) {
        const auto& v = m->vertices();
        const auto& i = m->indices();
        for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
            const glm::vec3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float denom = glm::dot(n, dir);
            if (std::fabs(denom) < 1e-9f)
                continue;
            const float d = glm::dot(n, a - from) / denom;
            if (d <= 0.0f || d >= nearest)
                continue;
            // Barycentric, with a little slack: a ray through the edge two faces share meets both.
            const glm::vec3 p = from + dir * d;
            const float nn = glm::dot(n, n);
            const float u = glm::dot(glm::cross(c - b, p - b), n) / nn,
                        w = glm::dot(glm::cross(a - c, p - c), n) / nn;
            if (u < -1e-4f || w < -1e-4f || 1.0f - u - w < -1e-4f)
                continue;
            nearest = d;
            best = {true, denom < 0.0f};
        }
    }
    return best;
}

// A wall on both sides of an S-bend (the inside and the outside of a tight bend either way) is
// drawn without a hole: seen from the road at every metre, from above through its top and from
// behind, each ray meets a face that looks back at it; its stripes are one draw per stretch.
TEST(BarrierWall, IsDrawnWithoutAHoleRoundBendsAndInFewDraws) {
    std::vector<glm::vec3> line;
    for (float z = 0.0f; z < 60.0f; z += 3.0f)
        line.push_back({0.0f, 0.0f, z});
    for (int k = 0; k <= 24; ++k) {  // a quarter to the left of r 25 m, then one to the right
        const float a = 1.5707963f * static_cast<float>(k) / 24.0f;
        line.push_back({-25.0f + 25.0f * std::cos(a), 0.0f, 60.0f + 25.0f * std::sin(a)});
    }
    for (int k = 1; k <= 24; ++k) {
        const float a = 1.5707963f * static_cast<float>(k) / 24.0f;
        line.push_back({-25.0f - 25.0f * std::sin(a), 0.0f, 110.0f - 25.0f * std::cos(a)});
    }
    test::TestWorld world;
    std::vector<std::vector<const sw::render::Mesh*>> walls;
    world.load([&](sw::Scene& s) {
        auto& barrier = s.engine().materials().obtain("Barrier", "Standard");
        for (const float offset : {-9.0f, 9.0f}) {
            sw::SceneObject* wall = buildBarrierWall(s, nullptr, "Wall", line, false, offset, barrier,
                                                     {1, 1, 1, 1}, {1, 0, 0, 1}, 9, {.drawnStretch = 60.0f});
            std::vector<const sw::render::Mesh*> meshes;
            for (const sw::SceneObject* child : wall->children()) {
                if (const auto* r = child->get<sw::render::MeshRenderer>())
                    meshes.push_back(r->mesh().get());
            }
            EXPECT_GE(meshes.size(), 3u) << "in stretches";
            EXPECT_LE(meshes.size(), 5u) << "one draw per stretch, both colours in it";
            walls.push_back(meshes);
        }
    });
    ASSERT_EQ(walls.size(), 2u);
    int rays = 0;
    for (std::size_t k = 1; k + 1 < line.size(); ++k) {
        glm::vec3 along = line[k + 1] - line[k - 1];
        along = glm::normalize(glm::vec3(along.x, 0.0f, along.z));
        const glm::vec3 right(along.z, 0.0f, -along.x);
        for (int side = 0; side < 2; ++side) {
            const float s = side == 0 ? -1.0f : 1.0f;
            for (const float f : {0.0f, 0.5f}) {  // at the point and half way to the next
                const glm::vec3 p = glm::mix(line[k], line[k + 1], f) + glm::vec3(0.0f, 0.6f, 0.0f);
                SCOPED_TRACE("point " + std::to_string(k) + (side == 0 ? " left" : " right"));
                const RayHit front = castAt(walls[side], p, right * s);
                EXPECT_TRUE(front.hit && front.facing) << "from the road";
                const glm::vec3 top = p + right * (s * 9.4f) + glm::vec3(0.0f, 5.0f, 0.0f);
                const RayHit above = castAt(walls[side], top, {0.0f, -1.0f, 0.0f});
                EXPECT_TRUE(above.hit && above.facing) << "through the top";
                const RayHit behind = castAt(walls[side], p + right * (s * 20.0f), -right * s);
                EXPECT_TRUE(behind.hit && behind.facing) << "from behind";
                ++rays;
            }
        }
    }
    EXPECT_GT(rays, 200);
}

}  // namespace
}  // namespace content
