#include "engine/math/damping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/angle.h"

namespace sw::math {
namespace {

// Runs a step from `from` to `to` for `seconds` in frames of `dt`, checking every frame that the value
// moves only toward the target and never passes it.
float runStep(float from, float to, float smoothTime, float dt, float seconds) {
    float value = from;
    float velocity = 0.0f;
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int frame = 0; frame < frames; ++frame) {
        const float next = smoothDamp(value, to, velocity, smoothTime, dt);
        if (to > from) {
            EXPECT_GE(next, value) << "frame " << frame;
            EXPECT_LE(next, to) << "frame " << frame;
        } else {
            EXPECT_LE(next, value) << "frame " << frame;
            EXPECT_GE(next, to) << "frame " << frame;
        }
        value = next;
    }
    return value;
}

TEST(Math, SmoothDampSettlesOnAStepWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, dt;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.3f, 1.0f / 60.0f},
        {10.0f, -5.0f, 0.3f, 1.0f / 60.0f},
        {0.0f, 10.0f, 0.3f, 1.0f / 30.0f},
        {0.0f, 1.0f, 0.05f, 0.25f},  // frames far longer than the smoothing time
        {0.0f, 1.0f, 0.0f, 0.02f},   // zero smoothing time is treated as a tiny one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.from << " -> " << c.to << ", smooth " << c.smoothTime << ", dt " << c.dt);
        // Ten smoothing times (at least a second) bring a critically damped spring to rest.
        const float settled = runStep(c.from, c.to, c.smoothTime, c.dt, std::max(1.0f, 10.0f * c.smoothTime));
        EXPECT_NEAR(settled, c.to, 1e-3f * std::abs(c.to - c.from));
    }
}

TEST(Math, SmoothDampFollowsTheSameCurveAtAnyFrameRate) {
    // The critically damped step response: x(t) = target + (x0 − target)(1 + ωt)e^(−ωt), ω = 2/smoothTime.
    const float smoothTime = 1.0f;
    const float omega = 2.0f / smoothTime;
    float at60 = 0.0f, velocity60 = 0.0f;
    float at30 = 0.0f, velocity30 = 0.0f;
    for (int frame30 = 1; frame30 <= 30; ++frame30) {
        at60 = smoothDamp(at60, 10.0f, velocity60, smoothTime, 1.0f / 60.0f);
        at60 = smoothDamp(at60, 10.0f, velocity60, smoothTime, 1.0f / 60.0f);
        at30 = smoothDamp(at30, 10.0f, velocity30, smoothTime, 1.0f / 30.0f);

        const float t = frame30 / 30.0f;
        const float exact = 10.0f - 10.0f * (1.0f + omega * t) * std::exp(-omega * t);
        SCOPED_TRACE(::testing::Message() << "t = " << t);
        EXPECT_NEAR(at60, at30, 0.01f);
        EXPECT_NEAR(at60, exact, 0.01f);
        EXPECT_NEAR(velocity60, velocity30, 0.02f);
    }
    // Halfway to settled: the comparison above was made where the curve is steep.
    EXPECT_NEAR(at60, 10.0f - 30.0f * std::exp(-2.0f), 0.01f);
}

TEST(Math, SmoothDampRespectsTheSpeedLimit) {
    const float maxSpeed = 2.0f;
    const float dt = 1.0f / 60.0f;
    float value = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        const float next = smoothDamp(value, 100.0f, velocity, 0.5f, dt, maxSpeed);
        ASSERT_LE(next - value, maxSpeed * dt * 1.001f) << "frame " << frame;
        value = next;
    }
    // After two seconds it cruises at the limit, far from the target (the step-size dependent fit
    // settles a little below the limit: 1.967 at 60 frames a second).
    EXPECT_LE(velocity, maxSpeed);
    EXPECT_NEAR(velocity, maxSpeed, 0.05f);
    EXPECT_LT(value, 2.0f * maxSpeed);
    EXPECT_GT(value, 1.5f * maxSpeed);
}

TEST(Math, SmoothDampStopsOnTheTargetWhenArrivingFast) {
    float velocity = 100.0f;  // enough to carry it far past 1 in one frame
    EXPECT_EQ(smoothDamp(0.0f, 1.0f, velocity, 0.3f, 1.0f / 60.0f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = -100.0f;
    EXPECT_EQ(smoothDamp(0.0f, -1.0f, velocity, 0.3f, 1.0f / 60.0f), -1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Math, SmoothDampStandsStillInAPausedFrame) {
    struct Case {
        float current, target, velocity;
    };
    const Case cases[] = {{0.0f, 10.0f, 3.0f}, {5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, -2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target << ", velocity " << c.velocity);
        float velocity = c.velocity;
        EXPECT_EQ(smoothDamp(c.current, c.target, velocity, 0.3f, 0.0f), c.current);
        EXPECT_EQ(velocity, c.velocity);
    }
}

TEST(Math, SmoothDampAngleGoesTheShortWay) {
    struct Case {
        float from, to, expectedEnd;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 370.0f},  // up through 360, not down through 180
        {10.0f, 350.0f, -10.0f},  // down through 0
        {-170.0f, 170.0f, -190.0f},
        {30.0f, 60.0f, 60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        float value = c.from;
        float velocity = 0.0f;
        const float direction = c.expectedEnd > c.from ? 1.0f : -1.0f;
        for (int frame = 0; frame < 180; ++frame) {
            const float next = smoothDampAngle(value, c.to, velocity, 0.2f, 1.0f / 60.0f);
            ASSERT_GE((next - value) * direction, 0.0f) << "frame " << frame;
            ASSERT_LE((next - c.expectedEnd) * direction, 1e-4f) << "frame " << frame;
            value = next;
        }
        EXPECT_NEAR(value, c.expectedEnd, 1e-3f);
        EXPECT_NEAR(deltaAngle(value, c.to), 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace sw::math
