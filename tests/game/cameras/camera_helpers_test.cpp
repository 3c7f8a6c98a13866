/*
 * Runs the small camera helpers in a test world: the focus swing, the map camera and the on-screen
 * target marker. Each test builds its scene inside load, steps whole frames, then reads back what
 * the component wrote to the effect, the transform or the image. The map test also goes through
 * the static AIControl::CurrentVehicle, which outlives the test's world and therefore has to be
 * cleared at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/depth_of_field.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/cameras/lerp_dof.h"
#include "game/cameras/mini_map.h"
#include "game/cameras/waypoint.h"
#include "game/race/ai_control.h"
#include "support/test_world.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"

namespace {

// A camera with a depth-of-field effect and the component that swings its focus. The focus is set
// before the swing is added, so the swing finds it in place whenever it wakes up. Its goal is left
// at the default, 8.
struct Focus {
    Focus(float focal, float optimizer, bool pingPong) {
        world.load([&](sw::Scene& s) {
            sw::SceneObject* c = s.create("Camera");
            dof = c->add<sw::render::DepthOfField>();
            dof->focalLength = focal;
            swing = c->add<game::lerpDOF>();
            swing->Optimizer = optimizer;
            swing->PingPong = pingPong;
        });
    }
    test::TestWorld world;
    sw::render::DepthOfField* dof = nullptr;
    game::lerpDOF* swing = nullptr;
};

TEST(DepthOfField, AFocusAlreadyNearTheGoalSwapsEndsOrStopsAtOnce) {
    Focus ping(7.9f, 0.25f, true);
    EXPECT_EQ(ping.swing->startFL, 7.9f) << "0 stands for the focus at wake-up";
    // 7.9 is only 0.1 from the goal 8, inside the band of 0.25, so the first frame already ends
    // the leg and exchanges the two ends.
    ping.world.frames(1);
    EXPECT_EQ(ping.swing->lerpTo, 7.9f);
    EXPECT_EQ(ping.swing->startFL, 8.0f);

    // 8.1 is inside the band as well, but without ping-pong the end of a leg switches the
    // component off instead of turning it round.
    Focus once(8.1f, 0.25f, false);
    once.world.frames(1);
    EXPECT_FALSE(once.swing->enabled());
    const float kept = once.dof->focalLength;
    once.world.frames(30);
    EXPECT_EQ(once.dof->focalLength, kept) << "stopped: the effect keeps its focus";
}

TEST(DepthOfField, TheFocusSwingsBackAndForthAndAZeroBandNeverEndsALeg) {
    Focus ping(20.0f, 0.25f, true);
    float lowest = 100.0f;
    bool wentBack = false;
    for (int i = 0; i < 60 * 120; ++i) {
        ping.world.frames(1);
        lowest = std::min(lowest, ping.dof->focalLength);
        // The focus starts at 20, so being above 12 proves a return only once the low end has been
        // reached.
        if (lowest < 8.3f && ping.dof->focalLength > 12.0f)
            wentBack = true;
    }
    // A leg ends as soon as the focus is within 0.25 of the goal, so the swing has to get down to
    // about 8.25 but need not touch 8.
    EXPECT_LT(lowest, 8.25f + 1e-3f);
    EXPECT_TRUE(wentBack) << "heads back toward 20 after reaching 8";

    // With a band of 0 the distance to the goal would have to be less than 0, so the ends are not
    // exchanged even after 7200 frames.
    Focus never(20.0f, 0.0f, true);
    never.world.frames(60 * 120);
    EXPECT_EQ(never.swing->lerpTo, 8.0f) << "the strict band is empty";
    EXPECT_TRUE(never.swing->enabled());
}

TEST(MiniMap, TheMapCameraKeeps25MetresAboveThePlaneOverTheCarTurnedWithIt) {
    test::TestWorld world;
    sw::SceneObject *plane = nullptr, *mapCamera = nullptr, *car = nullptr;
    world.load([&](sw::Scene& s) {
        plane = s.create("Map Plane");
        plane->transform().setPosition({0.0f, -2.0f, 0.0f});
        mapCamera = s.create("MiniMap Camera");
        auto* map = s.create("MiniMap")->add<game::MiniMap>();
        map->mapPlane = plane;
        map->miniMapCamera = mapCamera;
        car = s.create("Car");
    });
    auto* vehicle = car->add<sw::VehicleController>(sw::VehicleCatalogue::allSettings().front());
    game::AIControl::CurrentVehicle = vehicle;
    // Two very different heights show that the map camera's height comes from the plane, −2 + 25 =
    // 23, and not from the car.
    for (const float height : {0.5f, 40.0f}) {
        car->transform().setPosition({12.0f, height, -7.0f});
        car->transform().setEulerAngles({0.0f, 70.0f, 0.0f});
        // The physics body, when there is one, is moved along with the transform; otherwise the
        // two would disagree about where the car is when the frame runs.
        if (auto* body = vehicle->body())
            body->place({12.0f, height, -7.0f}, car->transform().rotation());
        world.frames(1);
        const glm::vec3 at = mapCamera->transform().position();
        // Read after the frame, because the car itself may have moved during it.
        const glm::vec3 carAt = car->transform().position();
        EXPECT_FLOAT_EQ(at.y, 23.0f) << "whatever the car's height " << height;
        EXPECT_NEAR(at.x, carAt.x, 1e-3f);
        EXPECT_NEAR(at.z, carAt.z, 1e-3f);
        EXPECT_NEAR(glm::dot(mapCamera->transform().forward(), glm::vec3(0, -1, 0)), 1.0f, 1e-4f)
            << "straight down";
        const glm::vec3 carForward = car->transform().forward();
        const glm::vec3 mapUp = mapCamera->transform().up();
        // The heading is flattened onto the ground first, so that a pitch of the car does not
        // spoil the comparison with the map camera's up axis.
        EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(carForward.x, 0, carForward.z)), mapUp), 1.0f, 1e-3f)
            << "the heading points up on the map";
    }
    // The vehicle dies with this test's world, so the static pointer must not keep pointing at it.
    game::AIControl::CurrentVehicle = nullptr;
}

TEST(Waypoint, TheMarkerSitsOverATargetAheadAndHidesLevelWithOrBehindTheCamera) {
    test::TestWorld world;
    sw::SceneObject *target = nullptr, *markerObject = nullptr;
    sw::ui::Image* icon = nullptr;
    sw::render::Camera* cam = nullptr;
    game::waypoint* marker = nullptr;
    world.load([&](sw::Scene& s) {
        cam = s.create("Camera")->add<sw::render::Camera>();
        target = s.create("Target");
        sw::SceneObject* canvas = s.create("Canvas");
        canvas->add<sw::ui::Canvas>();
        markerObject = s.create("Marker", canvas);
        icon = markerObject->add<sw::ui::Image>();
        marker = markerObject->add<game::waypoint>();
        marker->cam = cam;
    });
    world.frames(1);
    EXPECT_EQ(marker->iconImg, icon);
    // Switched off by hand, so that a marker without a target would be caught if it turned the
    // icon on again. It also means the first case below has to switch it on.
    icon->setEnabled(false);
    world.frames(1);
    EXPECT_FALSE(icon->enabled()) << "no target: left as it was";

    marker->target = target;
    struct Case {
        glm::vec3 at;
        bool shown;
    };
    // The camera stands at the origin looking along +Z: 10 m ahead is shown, while Z = 0 (level
    // with it) and Z = −4 (behind it) are hidden.
    const Case cases[] = {
        {{1.0f, 0.5f, 10.0f}, true}, {{5.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -4.0f}, false}};
    for (const Case& c : cases) {
        target->transform().setPosition(c.at);
        world.frames(1);
        EXPECT_EQ(icon->enabled(), c.shown) << c.at.x << " " << c.at.z;
        if (c.shown) {
            const glm::vec3 screen = cam->worldToScreenPoint(c.at);
            // The marker's transform holds screen pixels, not metres, and the depth from
            // worldToScreenPoint is compared too.
            EXPECT_NEAR(glm::distance(markerObject->transform().position(), screen), 0.0f, 1e-3f);
            const auto placed = world.engine().ui().placementOf(*icon);
            ASSERT_TRUE(placed);
            const glm::vec2 centre = (placed->bounds().min + placed->bounds().max) * 0.5f;
            EXPECT_NEAR(centre.x, screen.x, 1.0f) << "drawn where the target is";
            EXPECT_NEAR(centre.y, screen.y, 1.0f);
        }
    }
    marker->target = nullptr;
    const glm::vec3 last = markerObject->transform().position();
    // The old target is moved back in front of the camera, so a marker that still followed it
    // would be seen to move.
    target->transform().setPosition({0.0f, 0.0f, 10.0f});
    world.frames(1);
    EXPECT_EQ(markerObject->transform().position(), last);
}

}  // namespace
