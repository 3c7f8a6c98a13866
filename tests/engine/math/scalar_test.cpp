/*
 * Checks the scalar helpers for blending, clamping, stepping and wrapping, mostly through tables
 * of worked values. The edges get the most attention: fractions outside 0 to 1, ranges given from
 * high to low, an empty range, and steps that would pass the target.
 */
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

namespace sw::math {
namespace {

// Several tests share this row, and its fields change meaning with them: inverseLerp passes the
// value in t, while repeat takes its input from a and the length from b and ignores t.
struct InterpolationCase {
    float a, b, t, expected;
};

TEST(Math, LerpClampsTheFraction) {
    // The last row works out as 200 + (1 − 200) × 0.04 = 192.04.
    const InterpolationCase cases[] = {
        {0.0f, 10.0f, 0.5f, 5.0f},      {10.0f, 0.0f, 0.25f, 7.5f},
        {-5.0f, 5.0f, 1.0f, 5.0f},      {0.0f, 10.0f, -1.0f, 0.0f},  // below 0 stays at a
        {0.0f, 10.0f, 2.0f, 10.0f},  // above 1 stays at b: a long frame cannot pass the goal
        {200.0f, 1.0f, 0.04f, 192.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lerp(" << c.a << ", " << c.b << ", " << c.t << ")");
        EXPECT_NEAR(lerp(c.a, c.b, c.t), c.expected, 1e-4f);
    }
}

TEST(Math, LerpUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(lerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(4.0f, 8.0f, 0.5f), 6.0f);
}

TEST(Math, InverseLerpFindsTheClampedFraction) {
    const InterpolationCase cases[] = {
        // {a, b, value, fraction}
        {0.0f, 10.0f, 5.0f, 0.5f},  {10.0f, 0.0f, 2.5f, 0.75f}, {0.0f, 10.0f, 20.0f, 1.0f},
        {0.0f, 10.0f, -5.0f, 0.0f}, {3.0f, 3.0f, 3.0f, 0.0f},  // an empty range has no fraction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "inverseLerp(" << c.a << ", " << c.b << ", " << c.t << ")");
        EXPECT_FLOAT_EQ(inverseLerp(c.a, c.b, c.t), c.expected);
    }
    // The two functions undo each other inside the range: (1 + 2) / 8 = 0.375, and −2 + 8 × 0.375
    // = 1.
    EXPECT_FLOAT_EQ(lerp(-2.0f, 6.0f, inverseLerp(-2.0f, 6.0f, 1.0f)), 1.0f);
}

TEST(Math, Clamp01) {
    EXPECT_EQ(clamp01(-0.1f), 0.0f);
    EXPECT_EQ(clamp01(0.3f), 0.3f);
    EXPECT_EQ(clamp01(1.7f), 1.0f);
}

TEST(Math, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f},   {10.0f, 0.0f, 4.0f, 6.0f}, {0.0f, 10.0f, 30.0f, 10.0f},
        {-1.0f, -3.0f, 5.0f, -3.0f}, {5.0f, 5.0f, 1.0f, 5.0f},  {0.0f, 1.0f, 0.0f, 0.0f},  // a paused frame
        {0.75f, 0.0f, 0.75f, 0.0f},                                                        // lands exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "moveTowards(" << c.current << ", " << c.target << ", " << c.maxDelta << ")");
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected);
    }

    // A countdown stepped by frames reaches 0 exactly and stays there.
    float timer = 1.0f;
    // 62 steps of 0.016 leave about 0.008, so the 63rd is cut short at 0 and the remaining frames
    // check that the timer stays there.
    for (int frame = 0; frame < 100; ++frame) {
        const float next = moveTowards(timer, 0.0f, 0.016f);
        ASSERT_LE(next, timer);
        ASSERT_GE(next, 0.0f);
        timer = next;
    }
    EXPECT_EQ(timer, 0.0f);
}

TEST(Math, SmoothStepEasesFromAToB) {
    // u = 1/3: s = 3/9 − 2/27 = 7/27.
    EXPECT_NEAR(smoothStep(0.0f, 1.0f, 1.0f / 3.0f), 7.0f / 27.0f, 1e-6f);
    // Going from 2 down to −1 uses the same weight, 7/27 on the end and 20/27 on the start.
    EXPECT_NEAR(smoothStep(2.0f, -1.0f, 1.0f / 3.0f), -1.0f * 7.0f / 27.0f + 2.0f * 20.0f / 27.0f, 1e-6f);

    // For a fraction of 0.25 the curve 3u² − 2u³ gives 0.1875 − 0.03125 = 0.15625.
    const InterpolationCase cases[] = {
        {10.0f, 0.0f, 0.0f, 10.0f},  // the first argument is where it starts, not an edge
        {10.0f, 0.0f, 1.0f, 0.0f},  {3.0f, 7.0f, 0.5f, 5.0f},      {3.0f, 7.0f, -2.0f, 3.0f},
        {3.0f, 7.0f, 4.0f, 7.0f},   {0.0f, 1.0f, 0.25f, 0.15625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "smoothStep(" << c.a << ", " << c.b << ", " << c.t << ")");
        EXPECT_NEAR(smoothStep(c.a, c.b, c.t), c.expected, 1e-6f);
    }
}

TEST(Math, RepeatWrapsIntoTheLength) {
    // The result takes the sign of the length, not of the input: −10 becomes 350, where fmod would
    // give −10.
    const InterpolationCase cases[] = {
        // {t, length, unused, expected}
        {370.0f, 360.0f, 0, 10.0f}, {-10.0f, 360.0f, 0, 350.0f}, {720.0f, 360.0f, 0, 0.0f},
        {5.0f, 2.5f, 0, 0.0f},      {-0.5f, 2.0f, 0, 1.5f},      {1.25f, 2.0f, 0, 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "repeat(" << c.a << ", " << c.b << ")");
        EXPECT_FLOAT_EQ(repeat(c.a, c.b), c.expected);
    }
    // −1e-9 + 360 rounds to 360 in float. Unlike the wrapAngle test, this one accepts the length
    // itself as a result.
    const float tiny = repeat(-1e-9f, 360.0f);
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LE(tiny, 360.0f);
}

}  // namespace
}  // namespace sw::math
