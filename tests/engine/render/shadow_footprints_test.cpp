#include "engine/render/shadow_footprints.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using sw::render::boxOnScreen;
using sw::render::CasterBounds;
using sw::render::rectsOverlap;
using sw::render::shadowFootprints;

// A chase-like view: 6 m behind and 2 m above the origin, looking at it, 1280×720.
struct View {
    glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 800.0f) *
                         glm::lookAt(glm::vec3(0, 2, -6), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    glm::ivec4 viewport{0, 0, 1280, 720};
    glm::vec3 sun = glm::normalize(glm::vec3(0.5f, -0.7f, 0.3f));  // the way the light travels

    // Where a world point lands on the viewport, in pixels.
    [[nodiscard]] glm::vec2 pixel(const glm::vec3& p) const {
        const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
        return (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
    }
};

bool holds(const glm::ivec4& r, const glm::vec2& p) {
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

CasterBounds box(const glm::vec3& centre, const glm::vec3& half) {
    return {centre - half, centre + half};
}

TEST(ShadowFootprints, HoldTheCasterAndWhereItsShadowLandsAndLittleElse) {
    const View v;
    const CasterBounds car = box({0, 0.7f, 0}, {1.0f, 0.7f, 2.2f});
    const auto rects = shadowFootprints({car}, v.sun, v.viewProj, v.viewport);
    ASSERT_EQ(rects.size(), 1u);
    // The shadow of the roof's far corner, on the road (y = 0).
    const glm::vec3 roof(1.0f, 1.4f, 2.2f);
    const glm::vec3 onRoad = roof + v.sun * (1.4f / -v.sun.y);
    EXPECT_TRUE(holds(rects[0], v.pixel({0, 0.7f, 0})));
    EXPECT_TRUE(holds(rects[0], v.pixel(onRoad)));
    EXPECT_LT(rects[0].z * rects[0].w, 1280 * 720 / 2) << "a car's shadow is not half the screen";
}

TEST(ShadowFootprints, NothingToCastOrNothingInView) {
    const View v;
    EXPECT_TRUE(shadowFootprints({}, v.sun, v.viewProj, v.viewport).empty());
    const CasterBounds behind = box({0, 0.5f, -30}, glm::vec3(0.5f));
    EXPECT_TRUE(shadowFootprints({behind}, v.sun, v.viewProj, v.viewport).empty());
}

TEST(ShadowFootprints, ABoxReachingBehindTheCameraIsCutNotWidenedToTheScreen) {
    const View v;
    // From beside the camera to well in front of it.
    const CasterBounds wall{{3.0f, 0.0f, -10.0f}, {3.5f, 2.0f, 10.0f}};
    const auto rects = shadowFootprints({wall}, v.sun, v.viewProj, v.viewport);
    ASSERT_EQ(rects.size(), 1u);
    const glm::vec2 side = v.pixel({3.0f, 0.0f, 5.0f});
    EXPECT_TRUE(holds(rects[0], side));
    EXPECT_LT(rects[0].z, 1280 * 3 / 4) << "only the wall's side of the view, not all of it";
    const glm::vec2 otherSide = v.pixel({-3.0f, 0.0f, 5.0f});
    EXPECT_FALSE(holds(rects[0], otherSide));
}

TEST(ShadowFootprints, OverlapsJoinAndTooManyBecomeOne) {
    const View v;
    const CasterBounds left = box({-6, 0.3f, 12}, glm::vec3(0.3f));
    const CasterBounds right = box({6, 0.3f, 12}, glm::vec3(0.3f));
    const CasterBounds nearRight = box({6.2f, 0.3f, 12}, glm::vec3(0.3f));
    EXPECT_EQ(shadowFootprints({left, right}, v.sun, v.viewProj, v.viewport).size(), 2u);
    EXPECT_EQ(shadowFootprints({left, right, nearRight}, v.sun, v.viewProj, v.viewport).size(), 2u);

    std::vector<CasterBounds> cones;
    for (int i = 0; i < 6; ++i)
        cones.push_back(box({-10.0f + 4.0f * i, 0.3f, 20}, glm::vec3(0.3f)));
    const auto one = shadowFootprints(cones, v.sun, v.viewProj, v.viewport, 0.5f, 4);
    ASSERT_EQ(one.size(), 1u);
    for (const CasterBounds& c : cones)
        EXPECT_TRUE(holds(one[0], v.pixel((c.lo + c.hi) * 0.5f)));
}

// The renderer looks shadows up again only on the surfaces whose box on screen meets a footprint.
TEST(ShadowFootprints, OnlySurfacesUnderTheShadowMeetItsFootprint) {
    const View v;
    const auto rects =
        shadowFootprints({box({0, 0.7f, 0}, {1.0f, 0.7f, 2.2f})}, v.sun, v.viewProj, v.viewport);
    ASSERT_EQ(rects.size(), 1u);
    const auto road = boxOnScreen({-4.0f, -0.1f, -3.0f}, {4.0f, 0.0f, 40.0f}, v.viewProj, v.viewport);
    ASSERT_TRUE(road.has_value());
    EXPECT_TRUE(rectsOverlap(*road, rects[0]));
    // A wall beside the road, on the side away from the sun: on screen, clear of the car's shadow.
    const auto wall = boxOnScreen({-6.0f, 0.0f, 2.0f}, {-5.5f, 1.5f, 5.0f}, v.viewProj, v.viewport);
    ASSERT_TRUE(wall.has_value());
    EXPECT_FALSE(rectsOverlap(*wall, rects[0]));
    EXPECT_FALSE(boxOnScreen({-1.0f, 0.0f, -30.0f}, {1.0f, 1.0f, -20.0f}, v.viewProj, v.viewport).has_value())
        << "behind the camera";
    EXPECT_FALSE(boxOnScreen({40.0f, 0.0f, 5.0f}, {41.0f, 1.0f, 6.0f}, v.viewProj, v.viewport).has_value())
        << "off to the side";
}

TEST(ShadowFootprints, ALowSunGivesTheWholeView) {
    const View v;
    const auto rects = shadowFootprints({box({0, 0.5f, 5}, glm::vec3(0.5f))}, glm::vec3(1, -0.1f, 0),
                                        v.viewProj, v.viewport);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], v.viewport);
}

}  // namespace
