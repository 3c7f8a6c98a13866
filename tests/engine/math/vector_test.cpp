/*
 * Checks the point and direction helpers: blending with a clamped fraction, stepping toward a
 * target by a limited distance, and the unsigned angle between two directions. Arrivals are
 * compared exactly, since code that waits for a position to equal its target depends on that.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "expect_near.h"

namespace sw::math {
namespace {

using sw::test::expectNear;

TEST(Math, LerpOfPointsClampsTheFraction) {
    const glm::vec3 a(0.0f, 2.0f, -4.0f);
    const glm::vec3 b(10.0f, 2.0f, 4.0f);
    expectNear(lerp(a, b, 0.25f), glm::vec3(2.5f, 2.0f, -2.0f));
    expectNear(lerp(a, b, -1.0f), a);
    expectNear(lerp(a, b, 3.0f), b);
}

TEST(Math, MoveTowardsPointAlongTheLine) {
    const glm::vec3 origin(0.0f);
    const glm::vec3 target(3.0f, 4.0f, 0.0f);
    // The target is 5 away, so one unit covers a fifth of (3, 4, 0).
    expectNear(moveTowards(origin, target, 1.0f), glm::vec3(0.6f, 0.8f, 0.0f));
    EXPECT_EQ(moveTowards(origin, target, 10.0f), target);
    EXPECT_EQ(moveTowards(target, target, 1.0f), target);
    EXPECT_EQ(moveTowards(origin, target, 0.0f), origin);
    EXPECT_EQ(moveTowards(target, target, 0.0f), target);  // a paused frame at rest: no 0/0

    glm::vec3 position(1.0f, -2.0f, 7.0f);
    float distance = glm::length(target - position);
    // The start is √89 ≈ 9.43 away, so the 14th step of 0.7 arrives and the rest check that the
    // point stays put.
    for (int step = 0; step < 20; ++step) {
        position = moveTowards(position, target, 0.7f);
        const float next = glm::length(target - position);
        ASSERT_LE(next, distance);
        distance = next;
    }
    EXPECT_EQ(position, target);
}

TEST(Math, AngleBetweenDirections) {
    struct Case {
        glm::vec3 a, b;
        float expected;
    };
    // In the 1e-4 row the cosine rounds to 1 in float, so acos of a float dot would give 0 and
    // miss the tolerance.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f},
        {{1, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {-1, 0, 0}, 180.0f},
        {{1, 1, 0}, {1, 0, 0}, 45.0f},
        {{10, 0, 0}, {0, 0, 0.001f}, 90.0f},  // lengths do not matter
        {{0, 1, 0}, {0, -1, -1}, 135.0f},
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.005729578f},  // small angles keep their precision
        {{0, 0, 0}, {1, 0, 0}, 0.0f},              // no direction, no angle
        {{1, 2, 3}, {0, 0, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") vs (" << c.b.x
                                          << "," << c.b.y << "," << c.b.z << ")");
        EXPECT_NEAR(angleBetween(c.a, c.b), c.expected, 1e-4f);
        // Swapping the arguments must not change the result, as the angle carries no sign.
        EXPECT_NEAR(angleBetween(c.b, c.a), c.expected, 1e-4f);
    }
}

}  // namespace
}  // namespace sw::math
