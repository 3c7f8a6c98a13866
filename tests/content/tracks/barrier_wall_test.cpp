#include "content/tracks/barrier_wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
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

// A straight wall whose road-side face stands at x = 6, and a car driven at it under full
// throttle, meeting it at an angle.
Hit driveInto(const sw::VehicleSettings& settings, float kmh, float degrees) {
    test::TestWorld world(kFrame);
    sw::VehicleController* car = nullptr;
    world.load([&](sw::Scene& s) {
        sw::SceneObject* ground = s.create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->add<sw::Collider>(sw::Collider::Box{{4000, 1, 4000}});
        auto& mats = s.engine().materials();
        auto& light = mats.obtain("Barrier", "Standard", [](sw::render::Material&) {});
        auto& dark = mats.obtain("Barrier Stripe", "Standard", [](sw::render::Material&) {});
        std::vector<glm::vec3> line;
        for (float z = -50.0f; z <= 400.0f; z += 5.0f)
            line.push_back({0.0f, 0.0f, z});
        buildBarrierWall(s, nullptr, "Wall", line, false, 6.0f, light, dark, 9);
        sw::SceneObject* root = s.create("Car");
        root->transform().setPosition({0, 0.05f, 0});
        car = sw::buildVehicle(*root, settings);
    });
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

}  // namespace
}  // namespace content
