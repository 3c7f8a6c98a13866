/*
 * Pins down three angle helpers that work in degrees: the signed shortest turn, the reduction into
 * one turn, and the clamp that folds its input at most once. Tables of worked cases fix the
 * boundary values, and a sweep checks the range between them. Table rows run under a trace, so a
 * failure names its inputs.
 */
#include "engine/math/angle.h"

#include <gtest/gtest.h>

namespace sw::math {
namespace {

TEST(Math, DeltaAngleTakesTheShortWay) {
    struct Case {
        float current, target, expected;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 20.0f},   // forward across 0/360
        {10.0f, 350.0f, -20.0f},  // backward across 0/360
        {0.0f, 180.0f, 180.0f},   // half a turn is reported as +180, never −180
        {180.0f, 0.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {90.0f, -90.0f, 180.0f},
        {0.0f, 181.0f, -179.0f}, {0.0f, 179.0f, 179.0f},  {-170.0f, 170.0f, -20.0f},
        {720.0f, 10.0f, 10.0f},  {0.0f, 540.0f, 180.0f},  {45.0f, 45.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "deltaAngle(" << c.current << ", " << c.target << ")");
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
    // From 33, half a turn away is 213, which is no multiple of 7.5, so this sweep never meets
    // exactly 180; the table above covers that edge.
    for (float target = -720.0f; target <= 720.0f; target += 7.5f) {
        const float delta = deltaAngle(33.0f, target);
        ASSERT_GT(delta, -180.0f) << target;
        ASSERT_LE(delta, 180.0f) << target;
    }
}

TEST(Math, WrapAngleIntoOneTurn) {
    EXPECT_FLOAT_EQ(wrapAngle(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(wrapAngle(360.0f), 0.0f);
    EXPECT_FLOAT_EQ(wrapAngle(725.0f), 5.0f);
    EXPECT_FLOAT_EQ(wrapAngle(359.5f), 359.5f);
    // Floats just below 360 are about 3e-5 apart, so −1e-6 + 360 rounds to 360 itself. The result
    // must still stay below 360.
    const float nearlyZero = wrapAngle(-1e-6f);
    EXPECT_GE(nearlyZero, 0.0f);
    EXPECT_LT(nearlyZero, 360.0f);
}

TEST(Math, ClampAngleFoldsOneTurnThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // −730 folds once to −370, which the clamp then raises to −360.
    const Case cases[] = {
        {45.0f, -30.0f, 30.0f, 30.0f},       {-45.0f, -30.0f, 30.0f, -30.0f},
        {10.0f, -30.0f, 30.0f, 10.0f},       {-370.0f, -90.0f, 90.0f, -10.0f},   // below −360: one turn up
        {370.0f, -90.0f, 90.0f, 10.0f},                                          // above 360: one turn down
        {-360.0f, -400.0f, 400.0f, -360.0f}, {360.0f, -400.0f, 400.0f, 360.0f},  // ±360 themselves stay
        {400.0f, 0.0f, 360.0f, 40.0f},       {-730.0f, -360.0f, 360.0f, -360.0f},  // only one turn is folded
        {-359.0f, -20.0f, 80.0f, -20.0f},  // no folding inside ±360, even though −359 ≡ 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "clampAngle(" << c.angle << ", " << c.min << ", " << c.max << ")");
        EXPECT_FLOAT_EQ(clampAngle(c.angle, c.min, c.max), c.expected);
    }
}

}  // namespace
}  // namespace sw::math
