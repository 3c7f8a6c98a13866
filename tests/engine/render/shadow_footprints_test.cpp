#include "engine/render/shadow_footprints.h"

#include <algorithm>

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

bool anyHolds(const std::vector<glm::ivec4>& rects, const glm::vec2& p) {
    return std::any_of(rects.begin(), rects.end(), [&](const glm::ivec4& r) { return holds(r, p); });
}

long long areaOf(const std::vector<glm::ivec4>& rects) {
    long long a = 0;
    for (const glm::ivec4& r : rects)
        a += static_cast<long long>(r.z) * r.w;
    return a;
}

TEST(ShadowFootprints, HoldTheCasterAndWhereItsShadowLandsAndLittleElse) {
    const View v;
    const CasterBounds car = box({0, 0.7f, 0}, {1.0f, 0.7f, 2.2f});
    const auto rects = shadowFootprints({car}, v.sun, v.viewProj, v.viewport);
    ASSERT_FALSE(rects.empty());
    // The shadow of the roof's far corner, on the road (y = 0).
    const glm::vec3 roof(1.0f, 1.4f, 2.2f);
    const glm::vec3 onRoad = roof + v.sun * (1.4f / -v.sun.y);
    EXPECT_TRUE(anyHolds(rects, v.pixel({0, 0.7f, 0})));
    EXPECT_TRUE(anyHolds(rects, v.pixel(onRoad)));
    EXPECT_LT(areaOf(rects), 1280 * 720 / 2) << "a car's shadow is not half the screen";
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
    ASSERT_FALSE(rects.empty());
    const auto meets = [&](const glm::ivec4& box) {
        return std::any_of(rects.begin(), rects.end(),
                           [&](const glm::ivec4& r) { return rectsOverlap(box, r); });
    };
    const auto road = boxOnScreen({-4.0f, -0.1f, -3.0f}, {4.0f, 0.0f, 40.0f}, v.viewProj, v.viewport);
    ASSERT_TRUE(road.has_value());
    EXPECT_TRUE(meets(*road));
    // A wall beside the road, on the side away from the sun: on screen, clear of the car's shadow.
    const auto wall = boxOnScreen({-6.0f, 0.0f, 2.0f}, {-5.5f, 1.5f, 5.0f}, v.viewProj, v.viewport);
    ASSERT_TRUE(wall.has_value());
    EXPECT_FALSE(meets(*wall));
    EXPECT_FALSE(boxOnScreen({-1.0f, 0.0f, -30.0f}, {1.0f, 1.0f, -20.0f}, v.viewProj, v.viewport).has_value())
        << "behind the camera";
    EXPECT_FALSE(boxOnScreen({40.0f, 0.0f, 5.0f}, {41.0f, 1.0f, 6.0f}, v.viewProj, v.viewport).has_value())
        << "off to the side";
}

// How many points of the box `lo`..`hi` placed by `model`, moved along the light by up to `shift`,
// fall on screen outside every rectangle; `round` grows to hold them all in the world.
int missedPoints(const View& v, const std::vector<glm::ivec4>& rects, const glm::mat4& model,
                 const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& shift, CasterBounds& round) {
    int missed = 0;
    for (int x = 0; x <= 4; ++x) {
        for (int y = 0; y <= 4; ++y) {
            for (int z = 0; z <= 4; ++z) {
                const glm::vec3 local = glm::mix(lo, hi, glm::vec3(x, y, z) / 4.0f);
                const glm::vec3 world = glm::vec3(model * glm::vec4(local, 1.0f));
                round.lo = glm::min(round.lo, glm::min(world, world + shift));
                round.hi = glm::max(round.hi, glm::max(world, world + shift));
                for (int t = 0; t <= 8; ++t) {
                    const glm::vec2 p = v.pixel(world + shift * (t / 8.0f));
                    if (p.x < 0.0f || p.y < 0.0f || p.x > 1280.0f || p.y > 720.0f)
                        continue;  // off screen
                    missed += anyHolds(rects, p) ? 0 : 1;
                }
            }
        }
    }
    return missed;
}

// A turned car: the footprint must hold every point of the car swept along the light down past
// the road (no shadowed pixel left out), yet be far smaller than the screen box of the world box
// round that swept volume, which a slanted light and a turned car blow up.
TEST(ShadowFootprints, HoldTheTurnedCarSweptAlongTheLightAndLittleMore) {
    const View v;
    const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.0f, 4.0f)),
                                         glm::radians(35.0f), glm::vec3(0, 1, 0));
    const CasterBounds car{{-0.9f, 0.15f, -2.1f}, {0.9f, 1.4f, 2.1f}, turned};
    struct Case {
        const char* name;
        glm::vec3 sun;
        float mostOfTheOldBox;  ///< the footprint's area at most this share of the world box's
    };
    const Case cases[] = {
        {"low from the side", glm::normalize(glm::vec3(-0.9f, -0.25f, 0.35f)), 0.6f},
        {"low toward the camera", glm::normalize(glm::vec3(0.2f, -0.3f, -0.9f)), 0.8f},
        {"high", glm::normalize(glm::vec3(0.3f, -0.9f, 0.2f)), 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rects = shadowFootprints({car}, c.sun, v.viewProj, v.viewport);
        ASSERT_EQ(rects.size(), 1u);
        CasterBounds round{glm::vec3(1e9f), glm::vec3(-1e9f)};
        const glm::vec3 shift = c.sun * ((1.4f - 0.15f + 0.5f) / -c.sun.y);
        EXPECT_EQ(missedPoints(v, rects, turned, car.lo, car.hi, shift, round), 0);
        const auto old = boxOnScreen(round.lo, round.hi, v.viewProj, v.viewport);
        ASSERT_TRUE(old.has_value());
        EXPECT_LT(static_cast<float>(areaOf(rects)), c.mostOfTheOldBox * static_cast<float>(areaOf({*old})));
    }
}

// A soft shadow's edge reaches past the caster's outline; the footprint grows to hold it.
TEST(ShadowFootprints, HoldTheSoftEdge) {
    const View v;
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.9f, -0.25f, 0.35f));
    const glm::mat4 scaled =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.0f, 4.0f)), glm::vec3(2.0f));
    const CasterBounds car{{-0.45f, 0.1f, -1.05f}, {0.45f, 0.7f, 1.05f}, scaled};
    const float edge = 0.3f;
    const glm::vec3 grown = glm::vec3(edge / 2.0f);  // in the caster's frame, twice as big as the world's
    const glm::vec3 shift = sun * ((1.2f + 2.0f * edge + 0.5f) / -sun.y);  // 1.2 m tall in the world
    CasterBounds round{glm::vec3(1e9f), glm::vec3(-1e9f)};
    const auto sharp = shadowFootprints({car}, sun, v.viewProj, v.viewport);
    EXPECT_GT(missedPoints(v, sharp, scaled, car.lo - grown, car.hi + grown, shift, round), 0)
        << "the sharp footprint already held the soft edge: the case shows nothing";
    const auto soft = shadowFootprints({car}, sun, v.viewProj, v.viewport, 0.5f, 4, edge);
    EXPECT_EQ(missedPoints(v, soft, scaled, car.lo - grown, car.hi + grown, shift, round), 0);
}

TEST(ShadowFootprints, ALowSunGivesTheWholeView) {
    const View v;
    const auto rects = shadowFootprints({box({0, 0.5f, 5}, glm::vec3(0.5f))}, glm::vec3(1, -0.1f, 0),
                                        v.viewProj, v.viewport);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], v.viewport);
}

}  // namespace
