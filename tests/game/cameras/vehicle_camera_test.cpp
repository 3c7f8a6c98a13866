/*
 * Drives the chase camera on a real vehicle in a small test world and checks its view, distance
 * and blur after stepping frames. The fixture builds ground, car and camera while the scene loads,
 * then links camera to car and runs one frame. Tests act through the camera, the static
 * `GameUI::manage` or the scene, and then step the world again, because the results they read come
 * from the camera's frame update. `AIControl::CurrentVehicle` outlives a fixture, so it is set on
 * construction and cleared on destruction.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/motion_blur.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/ai_control.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_presets.h"

namespace {

// The sight mask in the wall test holds this layer alone, so neither ground nor car can pull the
// camera in.
constexpr int kWallLayer = 9;

// A car standing still on the ground with the chase camera handed to it as the race set-up does.
struct CameraFixture {
    test::TestWorld world{1.0f / 50.0f};
    sw::VehicleController* car = nullptr;
    game::VehicleCamera* camera = nullptr;

    explicit CameraFixture(int switchViewPoints) {
        world.load([&](sw::Scene& s) {
            s.create("Race Controller")->add<game::GameUI>();
            sw::SceneObject* ground = s.create("Ground");
            ground->transform().setPosition({0, -0.5f, 0});
            ground->add<sw::Collider>(sw::Collider::Box{{400, 1, 400}});
            sw::SceneObject* root = s.create("Car");
            root->transform().setPosition({0, 0.05f, 0});
            car = sw::buildVehicle(*root, sw::presets::coupe());
            for (int i = 0; i < switchViewPoints; ++i) {
                sw::SceneObject* view = s.create("View " + std::to_string(i), root);
                view->transform().setLocalPosition({0.0f, 1.0f + static_cast<float>(i), 0.0f});
                car->cameraView.switchViewPoints.push_back(view);
            }
            sw::SceneObject* cam = s.create("Main Camera");
            cam->setTag("MainCamera");
            camera = cam->add<game::VehicleCamera>();
        });
        // Comes after loading because `car` and `camera` are assigned inside the load callback.
        game::AIControl::CurrentVehicle = car;
        camera->target = &car->object();
        // Points at the vehicle's own vector, so points added later are seen without assigning the
        // field again.
        camera->cameraSwitchView = &car->cameraView.switchViewPoints;
        camera->distance = 5.0f;
        camera->height = 1.0f;
        camera->angle = 20.0f;
        world.frames(1);
    }
    // The car goes away with `world`, so the static pointer must not keep its address for the next
    // test.
    ~CameraFixture() { game::AIControl::CurrentVehicle = nullptr; }

    // Returns `presses + 1` values, starting with the view before the first press.
    std::vector<int> cycle(int presses) {
        std::vector<int> seen{camera->Switch};
        for (int i = 0; i < presses; ++i) {
            camera->CameraSwitch();
            seen.push_back(camera->Switch);
        }
        return seen;
    }
    // Measures from a pivot `height` above the car's origin, not from the origin itself.
    float chaseDistance() {
        const glm::vec3 pivot = car->transform().position() + glm::vec3(0.0f, camera->height, 0.0f);
        return glm::distance(camera->transform().position(), pivot);
    }
};

TEST(ChaseCamera, ViewsCycleThroughTheVehiclesSwitchViewPoints) {
    CameraFixture none(0);
    EXPECT_EQ(none.cycle(2), (std::vector<int>{-1, 0, -1}))
        << "with no points, 0 is already the trackside view";
    CameraFixture four(4);
    // With four points, 0 to 3 select a point, 4 is the trackside view and the next press wraps to
    // -1.
    EXPECT_EQ(four.cycle(6), (std::vector<int>{-1, 0, 1, 2, 3, 4, -1}));
}

TEST(ChaseCamera, TheSetUpsListIsTheVehiclesOwn) {
    CameraFixture f(1);
    // Adding the same object twice is enough, since just the list's size is compared.
    f.car->cameraView.switchViewPoints.push_back(f.car->cameraView.switchViewPoints.front());
    EXPECT_EQ(f.camera->cameraSwitchView->size(), 2u);
}

TEST(ChaseCamera, AfterTheFinishTheTracksideViewStays) {
    CameraFixture f(4);
    game::GameUI::manage->gameFinished = true;
    f.world.frames(1);
    EXPECT_EQ(f.camera->Switch, 4);
    // A press after the finish must not wrap 4 round to -1.
    f.camera->CameraSwitch();
    f.world.frames(1);
    EXPECT_EQ(f.camera->Switch, 4);
}

TEST(ChaseCamera, AWallPullsTheCameraInAndItReturnsAtOnce) {
    CameraFixture f(0);
    f.camera->lineOfSightMask = sw::PhysicsWorld::layerBit(kWallLayer);
    // Gives the camera time to settle, so `free` is a steady distance to compare with later.
    f.world.frames(60);
    const float free = f.chaseDistance();
    EXPECT_NEAR(free, 5.0f, 0.3f) << "full distance with a clear line of sight";

    // A wall across the line of sight, 2.5 m behind the car.
    sw::SceneObject* wall = f.world.scene().create("Wall");
    wall->setLayer(kWallLayer);
    wall->transform().setPosition(f.car->transform().position() - f.car->transform().forward() * 2.5f +
                                  glm::vec3(0, 2, 0));
    wall->transform().setRotation(f.car->transform().rotation());
    wall->add<sw::Collider>(sw::Collider::Box{{6.0f, 4.0f, 0.2f}});
    f.world.frames(2);
    EXPECT_LT(f.chaseDistance(), 3.0f) << "pulled in to the wall";
    EXPECT_GT(f.chaseDistance(), 2.0f);

    f.world.scene().destroy(wall);
    f.world.frames(2);
    EXPECT_NEAR(f.chaseDistance(), free, 0.05f) << "back at full distance as soon as the way is clear";
}

TEST(ChaseCamera, MotionBlurRisesFastWhileDriftingAndFallsSlowly) {
    CameraFixture f(0);
    auto* blur = f.camera->object().add<sw::render::MotionBlur>();
    game::GameUI::manage->driftAmount = 26;
    f.world.frames(1);
    const float dt = f.world.frameTime();
    // Blur starts at 0 and moves towards 0.5 by the fraction 5 × dt: with dt = 0.02 the first
    // frame gives 0.5 × 0.1 = 0.05.
    EXPECT_NEAR(blur->blurAmount, 0.5f * 5.0f * dt, 1e-5f);
    f.world.frames(60);
    EXPECT_NEAR(blur->blurAmount, 0.5f, 0.01f);
    game::GameUI::manage->driftAmount = 25;  // not above 25
    const float high = blur->blurAmount;
    f.world.frames(1);
    // The fall uses dt without the factor 5: at dt = 0.02, a blur of 0.5 drops to 0.49 in one
    // frame.
    EXPECT_NEAR(blur->blurAmount, high * (1.0f - dt), 1e-5f) << "falls by the fraction dt";
}

}  // namespace
