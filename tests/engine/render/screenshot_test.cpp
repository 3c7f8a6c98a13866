// Pictures of a small drive scene, drawn offscreen (no display needed) and checked for what a
// person would see: sky above, the car in its paint, smoke behind it, faded obstacles, the screen
// effects and the minimap. The pictures are written out for looking at (SIDEWAYS_SHOTS names the
// folder; the test's temporary folder otherwise).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "demo_scene.h"
#include "engine/platform/offscreen_capture.h"
#include "engine/render/blur_effect.h"
#include "engine/render/depth_of_field.h"
#include "engine/render/environment.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/motion_blur.h"
#include "support/game_shot.h"
#include "support/test_world.h"

namespace {

using sw::render::Image;

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("SIDEWAYS_SHOTS");
    const std::filesystem::path folder = dir ? dir : ::testing::TempDir();
    std::filesystem::create_directories(folder);
    return (folder / (name + (test::esContext() ? "-es" : "") + ".png")).string();
}

// Mean colour of a square of pixels around (x, y), y from the top.
glm::vec3 patch(const Image& img, int x, int y, int radius = 3) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            sum += glm::vec3(img.pixel(x + dx, y + dy));
            ++n;
        }
    }
    return sum / static_cast<float>(n);
}

// How much neighbouring 2×2 blocks differ, squared: high for sharp pictures, low for blurred
// ones. Squared, because a blur spreads an edge over many small steps whose plain sum stays the
// same; in blocks, so the fine grain a blur may dither with does not count as detail.
float sharpness(const Image& img) {
    const auto block = [&](int x, int y) {
        return (glm::vec3(img.pixel(x, y)) + glm::vec3(img.pixel(x + 1, y)) + glm::vec3(img.pixel(x, y + 1)) +
                glm::vec3(img.pixel(x + 1, y + 1))) *
               0.25f;
    };
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y + 1 < img.height(); y += 2) {
        for (int x = 2; x + 1 < img.width(); x += 2) {
            const glm::vec3 d = block(x, y) - block(x - 2, y);
            sum += glm::dot(d, d);
            ++n;
        }
    }
    return static_cast<float>(sum / n);
}

// The largest difference of any channel between the mean colours of two pictures' 80×80 blocks:
// small between a picture and a blurred copy of it, large where one shows something else.
float coarseDifference(const Image& a, const Image& b) {
    float most = 0.0f;
    for (int by = 0; by + 80 <= a.height(); by += 80) {
        for (int bx = 0; bx + 80 <= a.width(); bx += 80) {
            glm::vec3 d(0.0f);
            for (int y = by; y < by + 80; ++y) {
                for (int x = bx; x < bx + 80; ++x)
                    d += glm::vec3(a.pixel(x, y)) - glm::vec3(b.pixel(x, y));
            }
            d = glm::abs(d) / 6400.0f;
            most = std::max({most, d.x, d.y, d.z});
        }
    }
    return most;
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        world.load([&](sw::Scene& s) { demo.build(s); });
        world.frames(60);  // a second of smoke
    }
    Image shoot(const std::string& name) {
        std::string problem;
        Image img = capture.capture(world.engine().services(), problem);
        EXPECT_FALSE(img.empty()) << problem;
        if (!img.empty()) {
            EXPECT_TRUE(img.writePng(shotPath(name), problem)) << problem;
        }
        return img;
    }
    // Where a world point lands in the picture (x from the left, y from the top).
    glm::ivec2 at(const glm::vec3& world_) const {
        const glm::vec3 s = demo.camera->worldToScreenPoint(world_);
        return {static_cast<int>(s.x), 720 - 1 - static_cast<int>(s.y)};
    }

    test::TestWorld world;
    test::DemoScene demo;
    static sw::OffscreenCapture capture;
};

sw::OffscreenCapture Screenshot::capture{{1280, 720}, test::esContext()};

TEST_F(Screenshot, SkyAboveAndTheCarInItsPaint) {
    const Image img = shoot("demo");
    ASSERT_EQ(img.width(), 1280);
    ASSERT_EQ(img.height(), 720);
    const glm::vec3 sky = patch(img, 640, 8);
    EXPECT_GT(sky.z, sky.x + 0.1f) << "blue sky at the top";
    const glm::ivec2 door = at({-0.88f, 0.6f, 0.0f});
    const glm::vec3 paint = patch(img, door.x, door.y);
    EXPECT_GT(paint.x, paint.y * 2.0f) << "the red paint where the car's side is";
    EXPECT_GT(paint.x, 0.25f);
    const glm::vec3 road = patch(img, at({0.0f, 0.0f, 12.0f}).x, at({0.0f, 0.0f, 12.0f}).y);
    EXPECT_NEAR(road.x, road.z, 0.08f) << "grey asphalt ahead";
    const glm::vec3 grass = patch(img, 60, 600);
    EXPECT_GT(grass.y, grass.z) << "green beside the road";

    sw::render::Material& m = *demo.body->sharedMaterial();
    m.setColor("_Color", {0.05f, 0.2f, 0.9f, 1});
    const Image blue = shoot("demo-blue-paint");
    const glm::vec3 repainted = patch(blue, door.x, door.y);
    EXPECT_GT(repainted.z, repainted.x * 2.0f) << "a paint change shows at once";
}

TEST_F(Screenshot, EveryPaintLayerChangesThePicture) {
    sw::render::Material& m = *demo.body->sharedMaterial();
    for (const char* k : {"FLAKES", "REF"})
        m.disableKeyword(k);
    const glm::ivec2 door = at({-0.88f, 0.6f, 0.0f});
    auto carRegion = [&](const Image& img) {
        std::vector<glm::vec3> out;
        for (int y = door.y - 60; y <= door.y + 40; y += 4) {
            for (int x = door.x - 150; x <= door.x + 150; x += 4)
                out.push_back(glm::vec3(img.pixel(x, y)));
        }
        return out;
    };
    // The share of the car's pixels that visibly changed.
    auto difference = [](const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
        int changed = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            changed += glm::length(a[i] - b[i]) > 0.04f;
        return static_cast<float>(changed) / static_cast<float>(a.size());
    };
    const auto plain = carRegion(shoot("paint-plain"));
    struct Case {
        const char* keyword;
        const char* file;
    };
    for (const Case c :
         {Case{"FLAKES", "paint-flakes"}, Case{"DECALS", "paint-decals"}, Case{"REF", "paint-clearcoat"}}) {
        SCOPED_TRACE(c.keyword);
        m.enableKeyword(c.keyword);
        EXPECT_GT(difference(carRegion(shoot(c.file)), plain), 0.03f);
        m.disableKeyword(c.keyword);
    }
    // Layering. The clear coat over the decals, or under them (the decals then show no reflection).
    m.enableKeyword("DECALS");
    m.enableKeyword("REF");
    m.setFloat("_ReflectionIntensity", 1.0f);
    const auto coatOver = carRegion(shoot("paint-coat-over-decals"));
    m.enableKeyword("REF_Under");
    const auto coatUnder = carRegion(shoot("paint-coat-under-decals"));
    EXPECT_GT(difference(coatOver, coatUnder), 0.01f) << "REF_Under";
    // Flakes over the decals, or the decals over the flakes (DECALS_Under puts them beneath).
    m.disableKeyword("REF");
    m.disableKeyword("REF_Under");
    m.enableKeyword("FLAKES");
    m.setFloat("_FlakesQuantity", 1.0f);
    m.setFloat("_FlakesSize", 1.0f);
    m.setFloat("_FlakesColorOverride", 1.0f);  // flakes of the secondary colour, to be seen on the decals
    m.setColor("_SecondaryPaint", {0.1f, 0.9f, 0.2f, 1});
    const auto decalsOver = carRegion(shoot("paint-decals-over-flakes"));
    m.enableKeyword("DECALS_Under");
    const auto decalsUnder = carRegion(shoot("paint-decals-under-flakes"));
    EXPECT_GT(difference(decalsOver, decalsUnder), 0.003f) << "DECALS_Under";
}

TEST_F(Screenshot, SmokeBehindTheCarTakesTheSmokeColour) {
    demo.smoke->emitting = true;
    world.frames(60);
    const Image smoky = shoot("smoke");
    const glm::ivec2 p = at(demo.smoke->object().transform().position() + glm::vec3(0, 0.4f, 0));
    auto* tint = world.engine().materials().find("Vehicle 0 Smoke");
    tint->setColor("_TintColor", {0.9f, 0.1f, 0.9f, 0.35f});
    const Image purple = shoot("smoke-purple");
    const glm::vec3 a = patch(smoky, p.x, p.y, 6), b = patch(purple, p.x, p.y, 6);
    EXPECT_GT(b.x - b.y, a.x - a.y + 0.05f) << "the smoke material's tint colours the smoke";
}

TEST_F(Screenshot, ObstaclesFadeByTransparency) {
    sw::render::Material* wall = nullptr;
    sw::SceneObject* o = world.scene().create("Wall");
    o->transform().setPosition({-1.6f, 1.0f, -2.8f});
    wall = &world.engine().materials().obtain("Wall", "Standard");
    wall->setColor("_Color", {0.9f, 0.9f, 0.1f, 1});
    o->add<sw::render::MeshRenderer>(sw::render::MeshFactory::box({1.5f, 2.0f, 0.2f}), wall);
    const glm::ivec2 p = at({-1.6f, 1.0f, -2.8f});
    const glm::vec3 solid = patch(shoot("obstacle-solid"), p.x, p.y);
    auto yellowness = [](const glm::vec3& c) { return c.x + c.y - 2.0f * c.z; };
    EXPECT_GT(yellowness(solid), 0.25f) << "the yellow wall hides what is behind it";
    wall->setFloat("_Transparency", 0.0f);
    const glm::vec3 gone = patch(shoot("obstacle-faded"), p.x, p.y);
    EXPECT_LT(yellowness(gone), 0.1f) << "at 0 the wall is see-through";
}

TEST_F(Screenshot, PauseBlurMotionBlurAndDepthOfField) {
    const Image none = shoot("effects-none");
    const float sharp = sharpness(none);
    auto* blur = demo.camera->object().add<sw::render::BlurEffect>();
    const Image paused = shoot("effects-pause-blur");
    const float blurred = sharpness(paused);
    EXPECT_LT(blurred, sharp * 0.6f);
    blur->setEnabled(false);
    EXPECT_NEAR(sharpness(shoot("effects-blur-off")), sharp, sharp * 0.02f)
        << "switched off, the picture is sharp again";

    auto* dof = demo.camera->object().add<sw::render::DepthOfField>();
    dof->focalLength = 2.0f;
    dof->aperture = 1.0f;
    const Image focused = shoot("effects-dof");
    EXPECT_LT(sharpness(focused), sharp * 0.9f) << "focused close, the distance blurs";
    // Drawn upside down and turned over on its way to the screen: the same picture, upright.
    EXPECT_LT(coarseDifference(focused, none), 0.04f) << "the same picture, blurred";
    // Paused over the depth of field: the blur starts from the composited picture.
    blur->setEnabled(true);
    const Image pausedOverDof = shoot("effects-pause-over-dof");
    EXPECT_LT(sharpness(pausedOverDof), sharp * 0.6f);
    EXPECT_LT(coarseDifference(pausedOverDof, paused), 0.04f) << "the same picture, blurred";
    blur->setEnabled(false);
    dof->setEnabled(false);

    // Motion blur comes from the camera's own move since the last frame.
    auto* motion = demo.camera->object().add<sw::render::MotionBlur>();
    motion->blurAmount = 0.5f;
    shoot("effects-motion-still");
    demo.camera->object().transform().translate({0.0f, 0.0f, 1.5f});
    demo.camera->object().transform().lookAt({0.0f, 0.6f, 0.5f});
    const float moving = sharpness(shoot("effects-motion"));
    motion->blurAmount = 0.0f;
    const float still = sharpness(shoot("effects-motion-none"));
    EXPECT_LT(moving, still * 0.9f);

    // Over the depth of field's layer the streaks are drawn only beyond the distance where they
    // start; the far picture still streaks.
    dof->setEnabled(true);
    dof->aperture = 0.2f;
    motion->blurAmount = 0.5f;
    demo.camera->object().transform().translate({0.0f, 0.0f, -1.5f});
    demo.camera->object().transform().lookAt({0.0f, 0.6f, 0.5f});
    const float movingDof = sharpness(shoot("effects-motion-dof"));
    motion->blurAmount = 0.0f;
    const float stillDof = sharpness(shoot("effects-motion-dof-none"));
    EXPECT_LT(movingDof, stillDof * 0.9f) << movingDof << " against " << stillDof;
}

TEST_F(Screenshot, TheCarsShadowFallsOnTheRoad) {
    // Where the sun's ray past the boot meets the road; the car stands at the origin.
    const glm::vec3 travel = glm::normalize(sw::render::Environment{}.sunDirection);
    const glm::vec3 roof(0.6f, 0.8f, -1.6f);  // the right rear corner of the boot
    const glm::ivec2 p = at(roof + travel * (roof.y / -travel.y));
    demo.smoke->object().setActive(false);  // drifting puffs would change the patch between shots
    const glm::vec3 shaded = patch(shoot("shadow-on"), p.x, p.y, 2);
    // A road that does not take shadows shows none, though the car still casts one.
    for (auto* r : world.scene().behavioursOf<sw::render::MeshRenderer>())
        r->receiveShadows = r->object().name() != "Road";
    const glm::vec3 unreceived = patch(shoot("shadow-not-received"), p.x, p.y, 2);
    for (auto* r : world.scene().behavioursOf<sw::render::MeshRenderer>()) {
        r->receiveShadows = true;
        r->castShadows = false;
    }
    const glm::vec3 open = patch(shoot("shadow-off"), p.x, p.y, 2);
    const auto luma = [](const glm::vec3& c) { return glm::dot(c, glm::vec3(0.3f, 0.59f, 0.11f)); };
    EXPECT_LT(luma(shaded), luma(open) * 0.8f) << "at (" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(luma(unreceived), luma(open), 0.01f) << "at (" << p.x << ", " << p.y << ")";
}

TEST_F(Screenshot, MinimapInTheCorner) {
    sw::SceneObject* o = world.scene().create("MiniMap Camera");
    o->transform().setPosition({0, 25, 0});
    o->transform().setEulerAngles({90, 0, 0});
    auto* map = o->add<sw::render::Camera>();
    map->orthographic = true;
    map->orthographicSize = 18.0f;
    map->viewport = {0.78f, 0.64f, 0.2f, 0.2f * 16.0f / 9.0f};
    map->depth = 1.0f;
    map->circular = true;
    const Image img = shoot("minimap");
    const glm::vec4 r = map->pixelRect();
    const glm::vec3 centre =
        patch(img, static_cast<int>(r.x + r.z / 2), 719 - static_cast<int>(r.y + r.w / 2), 2);
    EXPECT_GT(centre.x, centre.y * 1.5f) << "the car seen from above, in the middle of the map";
    const glm::vec3 rim =
        patch(img, static_cast<int>(r.x + r.z / 2), 719 - static_cast<int>(r.y + r.w - 3), 1);
    EXPECT_GT(rim.x + rim.y + rim.z, 2.4f) << "a light rim round the map";
    const glm::vec3 corner = patch(img, static_cast<int>(r.x + 2), 719 - static_cast<int>(r.y + r.w - 2), 1);
    EXPECT_GT(corner.z, corner.x) << "outside the disc the sky shows through";
}

}  // namespace
