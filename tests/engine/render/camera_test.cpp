/*
 * Pins down the camera's mapping between world points and screen pixels, in both directions. The
 * fixture loads a world holding one camera, and each test turns or reconfigures that camera before
 * comparing pixels, depths and rays. The expected numbers rest on a screen of 1280 by 720 pixels,
 * with y counted from the bottom.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "support/test_world.h"

namespace {

using sw::render::Camera;

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback has run by the time load returns, so camera is set before a test body
        // starts.
        world.load([&](sw::Scene& s) {
            sw::SceneObject* o = s.create("Main Camera");
            o->transform().setPosition({1, 2, 3});
            camera = o->add<Camera>();
        });
    }
    sw::Transform& place() { return camera->object().transform(); }
    test::TestWorld world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, PointsProjectWhereTheyAreSeen) {
    struct Case {
        glm::vec3 offset;  // in front of the camera (+Z), in the camera's own frame
        const char* shows;
    };
    // With the camera turned, world axes no longer match its own, so the offsets below are built
    // from its transformed directions.
    place().setRotation(sw::math::fromEuler({10, 30, 0}));
    const glm::vec3 eye = place().position();
    const glm::vec3 ahead = place().transformDirection({0, 0, 1});
    const glm::vec3 right = place().transformDirection({1, 0, 0});
    const glm::vec3 up = place().transformDirection({0, 1, 0});

    const glm::vec3 centre = camera->worldToScreenPoint(eye + ahead * 10.0f);
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f) << "z is the depth in front";

    const glm::vec3 r = camera->worldToScreenPoint(eye + ahead * 10.0f + right * 2.0f);
    EXPECT_GT(r.x, 640.0f) << "+X is to the right on screen";
    const glm::vec3 u = camera->worldToScreenPoint(eye + ahead * 10.0f + up * 2.0f);
    EXPECT_GT(u.y, 360.0f) << "screen y grows upwards";
    EXPECT_LT(camera->worldToScreenPoint(eye - ahead * 5.0f).z, 0.0f) << "behind the camera";

    // At the edge of a 60° vertical field of view, tan(30°) up per metre ahead.
    const glm::vec3 top =
        camera->worldToScreenPoint(eye + ahead * 10.0f + up * (10.0f * std::tan(glm::radians(30.0f))));
    // 10 m ahead, 10 · tan(30°) is about 5.77 m up, which meets the top edge: 360 + 360 = 720.
    EXPECT_NEAR(top.y, 720.0f, 0.05f);
}

TEST_F(CameraTest, ScreenRaysGoBackThroughTheirPixels) {
    place().setRotation(sw::math::fromEuler({-20, 200, 5}));
    camera->fieldOfView = 75.0f;
    for (glm::vec2 px : {glm::vec2(640, 360), glm::vec2(0, 0), glm::vec2(1279, 719), glm::vec2(100, 600)}) {
        SCOPED_TRACE(testing::Message() << px.x << "," << px.y);
        const Camera::Ray ray = camera->screenPointToRay(px);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The round trip: a point 40 m along the ray must project back onto the pixel the ray came
        // from.
        const glm::vec3 s = camera->worldToScreenPoint(ray.origin + ray.direction * 40.0f);
        EXPECT_NEAR(s.x, px.x, 0.02f);
        EXPECT_NEAR(s.y, px.y, 0.02f);
    }
    const Camera::Ray centre = camera->screenPointToRay({640, 360});
    EXPECT_NEAR(glm::dot(centre.direction, place().forward()), 1.0f, 1e-5f);
    // Rays start on the near plane, not at the eye, so the centre ray's origin is nearClip away
    // from the camera.
    EXPECT_NEAR(glm::distance(centre.origin, place().position()), camera->nearClip, 1e-3f);
}

TEST_F(CameraTest, CornerViewportAndTopDownMinimap) {
    camera->viewport = {0.75f, 0.0f, 0.25f, 0.25f};
    camera->orthographic = true;
    camera->orthographicSize = 20.0f;
    place().setPosition({5, 25, 7});
    place().setEulerAngles({90, 0, 0});  // looking straight down, +Z (forward) pointing up on screen
    // The viewport is in fractions of the screen: 0.75 · 1280 = 960, 0.25 · 1280 = 320 and 0.25 ·
    // 720 = 180.
    EXPECT_EQ(camera->pixelRect(), glm::vec4(960, 0, 320, 180));
    const glm::vec3 below = camera->worldToScreenPoint({5, 0, 7});
    // The point straight below lands in the middle of the viewport, not of the screen: half of 320
    // and half of 180.
    EXPECT_NEAR(below.x, 960 + 160, 0.01f);
    EXPECT_NEAR(below.y, 90, 0.01f);
    EXPECT_NEAR(below.z, 25.0f, 1e-4f);
    const glm::vec3 ahead = camera->worldToScreenPoint({5, 0, 17});
    // 10 m of the 20 m half height is half of 90 pixels, so y is 90 + 45 = 135.
    EXPECT_NEAR(ahead.y, 90 + 10.0f / 20.0f * 90.0f, 0.01f) << "orthographic: 20 m is half the view's height";
    EXPECT_NEAR(ahead.x, 960 + 160, 0.01f);
    world.engine().graphics().setScreenSize({640, 360});
    EXPECT_EQ(camera->pixelRect(), glm::vec4(480, 0, 160, 90)) << "the viewport follows the screen's size";
}

}  // namespace
