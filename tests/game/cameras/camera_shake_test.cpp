/*
 * Shakes a chase camera behind a standing car and checks that the jolt is visible, stays small and
 * dies away completely. The vehicle camera places the view, and the shake adds an offset that can
 * be read back and subtracted. The car has to settle first, because the resting view is the
 * reference for the later distances.
 */
#include "game/cameras/camera_shake.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/ai_control.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_presets.h"

namespace {

TEST(CameraShake, AJoltNudgesTheChaseViewBrieflyAndLeavesItWhereItWas) {
    test::TestWorld world{1.0f / 50.0f};
    sw::VehicleController* car = nullptr;
    game::VehicleCamera* view = nullptr;
    game::CameraShake* shake = nullptr;
    world.load([&](sw::Scene& s) {
        s.create("Race Controller")->add<game::GameUI>();
        sw::SceneObject* ground = s.create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        // One metre thick and centred at −0.5, so its top is at Y = 0, just under the car.
        ground->add<sw::Collider>(sw::Collider::Box{{400, 1, 400}});
        sw::SceneObject* root = s.create("Car");
        root->transform().setPosition({0, 0.05f, 0});
        car = sw::buildVehicle(*root, sw::presets::coupe());
        sw::SceneObject* cam = s.create("Main Camera");
        view = cam->add<game::VehicleCamera>();
        shake = cam->add<game::CameraShake>();
    });
    game::AIControl::CurrentVehicle = car;
    view->target = &car->object();
    world.advance(2.0f);  // settled behind the standing car
    const glm::vec3 still = view->transform().position();

    shake->shake(1.0f);
    float widest = 0.0f;
    // Ten frames of 1/50 s cover the first 0.2 s of the jolt.
    for (int i = 0; i < 10; ++i) {
        world.frames(1);
        widest = std::max(widest, glm::distance(view->transform().position(), still));
        EXPECT_NEAR(glm::distance(view->transform().position() - shake->offset(), still), 0.0f, 1e-3f)
            << "the nudge is on top of where the view put the camera";
    }
    EXPECT_GT(widest, 0.03f) << "a jolt that is seen";
    EXPECT_LT(widest, shake->settings.amplitude + 1e-3f) << "and a small one";
    world.advance(1.0f);
    // Compared exactly: the offset has to end at zero, not merely fade towards it.
    EXPECT_EQ(shake->offset(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(view->transform().position(), still), 0.0f, 1e-3f) << "nothing is left over";
    // Cleared before the world destroys the car it points to.
    game::AIControl::CurrentVehicle = nullptr;
}

}  // namespace
