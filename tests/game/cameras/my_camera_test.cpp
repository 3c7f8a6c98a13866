/*
 * Tests the orbit camera: its angle clamp, the picking of targets by tag and layer, drag, zoom and
 * idle turning, and the fading of obstacles. Most tests build an Orbit, call settle to get past
 * the fly-to phase, then queue input and step frames, since queued input takes effect only when a
 * frame runs. Picking and orbiting are set to run each frame there, so the numbers can be checked
 * step by step. The obstacle and start-angle tests build their own scenes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "game/cameras/my_camera.h"
#include "support/test_world.h"

namespace {

using game::CamRotation;

TEST(OrbitCamera, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // Beyond ±360 one full turn is added or taken off, once, and the result is then clamped: −370
    // becomes −10, but −730 becomes −370 and not −10. 30 needs no wrap and is cut to the maximum,
    // 25.
    const Case cases[] = {{-370.0f, -360.0f, 360.0f, -10.0f},  {370.0f, -360.0f, 360.0f, 10.0f},
                          {30.0f, -3.0f, 25.0f, 25.0f},        {-10.0f, -3.0f, 25.0f, -3.0f},
                          {-730.0f, -720.0f, 720.0f, -370.0f}, {12.0f, -3.0f, 25.0f, 12.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CamRotation::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(OrbitCamera, APickNeedsTheTagAndTheLayerUnlessOneOfThemIsLeftOpen) {
    struct Case {
        int layer;
        const char* tag;
        const char* objectTag;
        int objectLayer;
        bool matches;
    };
    // Layer 0 and an empty tag each mean "any". With layer 8 and "Player" both have to match; with
    // layer 0 a "Player" on layer 3 passes; with an empty tag an untagged object on layer 8
    // passes, but a "Player" on layer 5 does not.
    const Case cases[] = {{8, "Player", "Player", 8, true},    {8, "Player", "Player", 0, false},
                          {8, "Player", "Untagged", 8, false}, {0, "Player", "Player", 3, true},
                          {0, "Player", "Untagged", 0, false}, {8, "", "Untagged", 8, true},
                          {8, "", "Player", 5, false}};
    test::TestWorld world;
    world.load([](sw::Scene&) {});
    for (const Case& c : cases) {
        game::Rays rays;
        rays.layer = c.layer;
        rays.Tag = c.tag;
        sw::SceneObject* o = world.scene().create("Object");
        o->setTag(c.objectTag);
        o->setLayer(c.objectLayer);
        EXPECT_EQ(rays.matches(*o), c.matches)
            << c.layer << " '" << c.tag << "' vs " << c.objectTag << "/" << c.objectLayer;
    }
}

// An orbit camera 8 m from a target at the origin, the fly-to phase already over.
struct Orbit {
    explicit Orbit(bool withPlayer = true) {
        world.load([&](sw::Scene& s) {
            if (withPlayer) {
                target = s.create("Target");
                target->setTag("Player");
                target->setLayer(8);
                target->add<sw::Collider>(sw::Collider::Box{{2.0f, 2.0f, 2.0f}});
                // Has the same tag and layer as the target, so it can be picked too, and stands 30
                // m to the side, well clear of it.
                other = s.create("Other Car");
                other->setTag("Player");
                other->setLayer(8);
                other->transform().setPosition({30.0f, 0.0f, 0.0f});
                other->add<sw::Collider>(sw::Collider::Box{{2.0f, 2.0f, 2.0f}});
            }
            camObject = s.create("Main Camera");
            camObject->setTag("MainCamera");
            camObject->transform().setPosition({0.0f, 2.0f, -8.0f});
            camObject->transform().lookAt({0.0f, 0.0f, 0.0f});
            camObject->add<sw::render::Camera>();
            cam = camObject->add<game::MyCamera>();
            // One orbit step and one pick per frame, so that a frame's input is always read.
            cam->RaysCaster.Frame = game::everyFrameOptions::EveryFrame;
            cam->Rotation.Frame = game::everyFrameOptions::EveryFrame;
        });
        // One frame, so that the camera has started and taken its target before a test looks at
        // it.
        world.frames(1);
    }
    CamRotation& orbit() { return cam->Rotation; }
    void settle() {
        // Bounded at 600 frames, so a fly-to that does not end fails the test instead of hanging
        // it. The ASSERT leaves only this function; the calling test goes on.
        for (int i = 0; i < 600 && orbit().Arrange; ++i)
            world.frames(1);
        ASSERT_FALSE(orbit().Arrange) << "the fly-to phase never ended";
    }
    // Only queues the event; the caller has to run a frame for it to be applied.
    void input(std::function<void(sw::Input&)> f) { world.engine().queueInput(std::move(f)); }
    /// Holds button 0 and moves the pointer by `delta` pixels each frame, for `frames` frames.
    void drag(glm::vec2 delta, int frames) {
        // The press gets a frame of its own at the starting point, so the first movement is
        // measured from there and not from wherever the pointer was before.
        input([](sw::Input& in) {
            in.setPointer({640.0f, 360.0f});
            in.setMouseButton(0, true);
        });
        world.frames(1);
        for (int i = 0; i < frames; ++i) {
            input([delta, i](sw::Input& in) {
                in.setPointer(glm::vec2(640.0f, 360.0f) + delta * static_cast<float>(i + 1));
            });
            world.frames(1);
        }
        // The release takes one more frame, which already counts as an idle step of the orbit.
        input([](sw::Input& in) { in.setMouseButton(0, false); });
        world.frames(1);
    }

    test::TestWorld world;
    sw::SceneObject* target = nullptr;
    sw::SceneObject* other = nullptr;
    sw::SceneObject* camObject = nullptr;
    game::MyCamera* cam = nullptr;
};

TEST(OrbitCamera, WithoutAPlayerItOrbitsAMadeUpTargetAheadAndGlidesIntoPlace) {
    Orbit o(false);
    sw::SceneObject* made = o.orbit().targetObject;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Cam Target");
    // Worked out from where the camera is now. It has already glided for one frame since the
    // target was placed 8 m ahead of it, hence the wide tolerance of 0.5.
    const glm::vec3 expected =
        o.camObject->transform().position() + o.camObject->transform().forward() * 8.0f;
    EXPECT_LT(glm::distance(made->transform().position(), expected), 0.5f)
        << "moved already, but only a little";
    EXPECT_TRUE(o.orbit().Arrange);
    o.settle();
}

TEST(OrbitCamera, PitchStopsAtItsLimitsAndYawGrowsWithoutWrapping) {
    Orbit o;
    o.settle();
    // 40 pixels a frame for 40 frames is 1600 pixels, meant to run well past the limit so that the
    // clamp decides the value.
    o.drag({0.0f, 40.0f}, 40);  // far up: the pitch goes down to its lowest
    EXPECT_FLOAT_EQ(o.orbit().RoationMinMax.y, -3.0f);
    o.drag({0.0f, -40.0f}, 40);
    EXPECT_FLOAT_EQ(o.orbit().RoationMinMax.y, 25.0f);
    const float yaw = o.orbit().RoationMinMax.x;
    // 1800 pixels sideways have to add more than a full turn, which a yaw wrapped at 360 could not
    // show.
    o.drag({60.0f, 0.0f}, 30);
    EXPECT_GT(o.orbit().RoationMinMax.x, yaw + 360.0f) << "no wrap at a full turn";
    EXPECT_EQ(o.orbit().idleTimer, 0.02f) << "a drag resets the idle time; one idle step since";
}

TEST(OrbitCamera, ScrollZoomIsProportionalEndsInsideTheLimitsAndIsFollowedATenthAStep) {
    Orbit o;
    o.settle();
    auto scroll = [&o](float dy) {
        o.input([dy](sw::Input& in) { in.addScroll(dy); });
        o.world.frames(1);
    };
    scroll(-2.0f);  // away: "Mouse ScrollWheel" −0.2 adds 0.2 · 0.02 · 40 = 16 % of the distance wanted
    EXPECT_NEAR(o.orbit().desiredDistance, 8.0f * 1.16f, 1e-4f);
    scroll(-2.0f);
    EXPECT_NEAR(o.orbit().desiredDistance, 8.0f * 1.16f * 1.16f, 1e-3f);
    // The distance wanted is 8 · 1.16² = 10.76 by now; the next step would make it 12.49, so it is
    // held at 12 and the others change nothing.
    for (int i = 0; i < 10; ++i)
        scroll(-2.0f);
    EXPECT_FLOAT_EQ(o.orbit().desiredDistance, 12.0f);
    // Forty steps also give the shown distance time to come down close to 7, as it lags behind the
    // distance wanted.
    for (int i = 0; i < 40; ++i)
        scroll(5.0f);
    EXPECT_FLOAT_EQ(o.orbit().desiredDistance, 7.0f);
    // Each step the shown distance closes 10 % of its gap to the distance wanted.
    const float before = o.orbit().currentDistance;
    scroll(-2.0f);
    const float wanted = o.orbit().desiredDistance;
    // 7 · 1.16 = 8.12. Had the shown distance been exactly 7, this step would take it to 7 + 1.12
    // · 0.1 = 7.112; the real starting value is used because a small gap is still left.
    EXPECT_NEAR(wanted, 7.0f * 1.16f, 1e-4f);
    EXPECT_NEAR(o.orbit().currentDistance, before + (wanted - before) * 0.1f, 1e-4f);
}

TEST(OrbitCamera, WithInputOffDragAndScrollDoNothingAndTheViewTurnsByItself) {
    Orbit o;
    o.settle();
    o.orbit().SetInput(false);
    const glm::vec2 angles = o.orbit().RoationMinMax;
    const float distance = o.orbit().desiredDistance;
    o.drag({0.0f, 30.0f}, 120);
    o.input([](sw::Input& in) { in.addScroll(-3.0f); });
    o.world.frames(1);
    EXPECT_EQ(o.orbit().desiredDistance, distance);
    EXPECT_EQ(o.orbit().RoationMinMax.y, angles.y) << "no pitch from the drag";
    EXPECT_GT(o.orbit().RoationMinMax.x, angles.x) << "idle turning went on";
    // At 0.02 a step the 122 frames of the drag add more than 2, so passing 1 shows that the
    // ignored drag did not reset the idle time.
    EXPECT_GT(o.orbit().idleTimer, 1.0f);
}

TEST(OrbitCamera, TappingAnotherPlayerFliesToItAndTappingTheTargetChangesNothing) {
    Orbit o;
    o.settle();
    sw::render::Camera* view = o.camObject->get<sw::render::Camera>();
    // The target stands at the origin, so its screen position is where the finger has to go down.
    const glm::vec3 at = view->worldToScreenPoint({0.0f, 0.0f, 0.0f});
    o.input([at](sw::Input& in) { in.touchDown(1, glm::vec2(at)); });
    o.world.frames(1);
    EXPECT_EQ(o.cam->RaysCaster.hitted, o.target);
    EXPECT_FALSE(o.orbit().Arrange) << "already the target: no new fly-to";
    o.input([at](sw::Input& in) { in.touchUp(1, glm::vec2(at)); });
    o.world.frames(1);

    // Time held: the orbit (on physics steps now) leaves the camera where it is aimed; the picker
    // still runs every frame.
    o.orbit().Frame = game::everyFrameOptions::EveryPhysicsStep;
    o.world.time().setTimeScale(0.0f);
    // The view is turned first and the screen point taken after it, since the tap has to land
    // where the other car appears now.
    o.camObject->transform().lookAt(o.other->transform().position());
    const glm::vec3 there = view->worldToScreenPoint(o.other->transform().position());
    o.input([there](sw::Input& in) { in.touchDown(2, glm::vec2(there)); });
    o.world.frames(1);
    EXPECT_EQ(o.orbit().targetObject, o.other);
    EXPECT_TRUE(o.orbit().Arrange) << "a fly-to toward the new target";
}

TEST(OrbitCamera, TheProbeFadesTheObstacleInTheWayAndLeavesTheOneBeforeAsItWas) {
    sw::render::Material shared("Wall", "Standard");  // outlives the scene's renderers
    test::TestWorld world;
    sw::SceneObject *wallA = nullptr, *wallB = nullptr, *camObject = nullptr;
    game::MyCamera* cam = nullptr;
    world.load([&](sw::Scene& s) {
        auto mesh = sw::render::MeshFactory::box({4.0f, 4.0f, 0.5f});
        // Each tuple holds the address of one of the outer pointers, so the loop fills in wallA
        // and wallB. Both walls share one material, and B stands 20 m to the side, out of the way
        // of the first probe.
        for (auto [wall, z, x] : {std::tuple{&wallA, 5.0f, 0.0f}, std::tuple{&wallB, 5.0f, 20.0f}}) {
            *wall = s.create(wall == &wallA ? "Wall A" : "Wall B");
            (*wall)->setTag("obstacle");
            (*wall)->transform().setPosition({x, 0.0f, z});
            (*wall)->add<sw::render::MeshRenderer>(mesh, &shared);
            (*wall)->add<sw::Collider>(sw::Collider::Box{{4.0f, 4.0f, 0.5f}});
        }
        camObject = s.create("Main Camera");
        camObject->setTag("MainCamera");
        camObject->add<sw::render::Camera>();
        cam = camObject->add<game::MyCamera>();
        cam->Rotation.Enable = false;  // the probe alone
        cam->Rotation.targetObject = camObject;
    });
    auto transparency = [](sw::SceneObject* o) {
        // Goes through the renderer, so it reads the material that wall is using now, which need
        // not be the shared one. 1 is opaque, and lower values are more faded.
        return o->get<sw::render::MeshRenderer>()->material()->getFloat("_Transparency");
    };
    world.advance(1.05f);  // the first probe runs after a second
    EXPECT_EQ(cam->obstacle, wallA);
    world.advance(1.0f);
    const float faded = transparency(wallA);
    EXPECT_LT(faded, 0.3f);
    EXPECT_EQ(shared.getFloat("_Transparency"), 1.0f)
        << "the wall's own instance fades, not the shared material";

    // The view swings straight onto the other wall.
    camObject->transform().lookAt({20.0f, 0.0f, 5.0f});
    world.advance(1.0f);
    EXPECT_EQ(cam->obstacle, wallB);
    // Taken once the probe has moved on to wall B. Wall A then stays as faded as it was; it does
    // not return to opaque.
    const float kept = transparency(wallA);
    world.advance(1.0f);
    EXPECT_EQ(transparency(wallA), kept) << "only the new obstacle fades";
    EXPECT_LT(transparency(wallB), 0.5f);

    // Nothing in view: the last obstacle comes back.
    camObject->transform().lookAt({0.0f, 0.0f, -10.0f});
    // Looking along −Z puts both walls out of the probe's way, and three seconds leave time for a
    // probe and for the fade back.
    world.advance(3.0f);
    EXPECT_EQ(cam->hit, nullptr);
    EXPECT_EQ(cam->RaysCaster.hitted, wallB) << "a miss keeps the last hit";
    EXPECT_GT(transparency(wallB), 0.9f);
}

TEST(OrbitCamera, AStartYawedLeftStillGivesAPositiveYaw) {
    test::TestWorld world;
    game::MyCamera* cam = nullptr;
    world.load([&](sw::Scene& s) {
        sw::SceneObject* c = s.create("Main Camera");
        c->transform().setEulerAngles({0.0f, -40.0f, 0.0f});
        c->add<sw::render::Camera>();
        cam = c->add<game::MyCamera>();
    });
    world.frames(1);
    // The start yaw is taken by its size alone: −40 gives 40, neither −40 nor 320.
    EXPECT_NEAR(cam->Rotation.RoationMinMax.x, 40.0f, 1e-3f);
    EXPECT_NEAR(cam->Rotation.RoationMinMax.y, 0.0f, 1e-3f);
}

}  // namespace
