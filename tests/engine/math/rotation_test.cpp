/*
 * Checks the quaternion helpers against one convention: +Z is forward, +X right, +Y up, and angles
 * are in degrees. The first test fixes the axes and signs of fromEuler, and later tests use
 * fromEuler and angleAxis to write down the rotations they expect. Rotations are mostly compared
 * by the angle between them, so a fault in angle or fromEuler can show up as failures in many
 * tests at once.
 */
#include "engine/math/rotation.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/angle.h"
#include "expect_near.h"

namespace sw::math {
namespace {

using sw::test::expectNear;

// Right, up and forward of the unrotated frame, in that order; the identity row of
// EulerAxesAndSigns ties them to the helpers.
const glm::vec3 kX(1, 0, 0);
const glm::vec3 kY(0, 1, 0);
const glm::vec3 kZ(0, 0, 1);

// Measures the angle between the two rotations instead of comparing components, because q and −q
// are the same rotation with every component negated.
void expectSameRotation(const glm::quat& actual, const glm::quat& expected, float toleranceDegrees = 1e-3f) {
    EXPECT_NEAR(angle(actual, expected), 0.0f, toleranceDegrees);
}

TEST(Math, EulerAxesAndSigns) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, right, up;
    };
    // For {90, 90, 0}, pitch first takes forward to −Y, where the yaw about Y leaves it; right is
    // untouched by the pitch, and the yaw takes it from +X to −Z.
    const Case cases[] = {
        {{0, 0, 0}, kZ, kX, kY},     {{0, 90, 0}, kX, -kZ, kY},  // positive yaw turns +Z toward +X
        {{0, -90, 0}, -kX, kZ, kY},  {{90, 0, 0}, -kY, kX, kZ},  // positive pitch puts the nose down
        {{0, 0, 90}, kZ, kY, -kX},                               // positive roll turns +X toward +Y
        {{90, 90, 0}, -kY, -kZ, kX},  // pitch before yaw: yaw first would give forward +X
        {{90, 0, 90}, -kY, kZ, -kX},  // roll before pitch: pitch first would give right +Y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        const glm::quat q = fromEuler(c.euler);
        expectNear(forward(q), c.forward);
        expectNear(right(q), c.right);
        expectNear(up(q), c.up);
    }
}

TEST(Math, ToEulerRecoversTheAnglesInOneTurn) {
    const glm::vec3 cases[] = {
        {0, 0, 0},       {10, 20, 30}, {-30, 200, 45}, {45, 359, 359},  {-89, 10, -10},
        {89.9f, 45, 10}, {0, 180, 0},  {0, 0, 180},    {30, -135, 270},
    };
    for (const auto& euler : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "euler (" << euler.x << ", " << euler.y << ", " << euler.z << ")");
        const glm::vec3 back = toEuler(fromEuler(euler));
        // Pitch within ±90 makes the angles unique, so they come back as given, wrapped into [0, 360).
        for (int axis = 0; axis < 3; ++axis) {
            // deltaAngle compares across the wrap: a pitch given as −30 comes back as 330, and the
            // two differ by 0.
            EXPECT_NEAR(deltaAngle(back[axis], euler[axis]), 0.0f, 0.02f) << "axis " << axis;
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
    }
    // These two compare plain numbers, without deltaAngle, so a zero yaw or roll that came back as
    // 359.99 would fail. Straight up has the wider tolerance because it sits where yaw and roll
    // merge.
    expectNear(toEuler(fromEuler({-90, 0, 0})), {270, 0, 0}, 0.02f);
    expectNear(toEuler(fromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(Math, EulerRoundTripKeepsEveryRotation) {
    // Includes pitch beyond ±90 (the same rotation has another set of angles) and straight up/down,
    // where yaw and roll merge.
    int checked = 0;
    // The 22.5 step lands exactly on ±90, so the sweep meets both poles as well as pitch on either
    // side of them.
    for (float pitch = -180.0f; pitch <= 180.0f; pitch += 22.5f) {
        for (float yaw = -170.0f; yaw <= 360.0f; yaw += 53.0f) {
            for (float roll = -90.0f; roll <= 270.0f; roll += 67.0f) {
                SCOPED_TRACE(::testing::Message()
                             << "euler (" << pitch << ", " << yaw << ", " << roll << ")");
                const glm::quat q = fromEuler({pitch, yaw, roll});
                const glm::vec3 euler = toEuler(q);
                // Rotations are compared here, not angles: pitch 135 alone is the same rotation as
                // pitch 45 with yaw 180 and roll 180, so the numbers need not match.
                expectSameRotation(fromEuler(euler), q, 0.02f);
                ++checked;
            }
        }
    }
    // The loops make 17 × 11 × 6 = 1122 checks. The floor catches a changed bound or step that
    // would leave a loop nearly empty.
    EXPECT_GT(checked, 500);
}

TEST(Math, ToEulerLookingStraightDownReportsTheTurnAsYaw) {
    // Looking straight down, yaw and roll turn about the same vertical line in opposite senses, so
    // only their difference, 30 − 20 = 10, can be recovered. All of it has to land in yaw, with
    // roll at zero.
    const glm::vec3 euler = toEuler(fromEuler({90, 30, 20}));
    EXPECT_NEAR(euler.x, 90.0f, 0.02f);
    EXPECT_NEAR(euler.y, 10.0f, 0.02f);  // yaw − roll when looking down
    EXPECT_NEAR(euler.z, 0.0f, 1e-4f);
}

TEST(Math, LookRotationPointsForwardAndKeepsUpUp) {
    // The lengths differ on purpose, down to 0.001, so a direction used without normalising it
    // would show.
    const glm::vec3 forwards[] = {kZ, kX, -kZ, {1, 2, 3}, {-4, -1, 0.5f}, {0, -0.2f, 1}, {0.001f, 0, 0}};
    for (const auto& f : forwards) {
        SCOPED_TRACE(::testing::Message() << "forward (" << f.x << ", " << f.y << ", " << f.z << ")");
        const glm::quat q = lookRotation(f);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        expectNear(forward(q), glm::normalize(f));
        EXPECT_NEAR(glm::dot(right(q), kY), 0.0f, 1e-5f);  // no roll
        // A level right axis would also fit a frame hanging upside down; the positive dot rules
        // that out.
        EXPECT_GT(glm::dot(up(q), kY), 0.0f);
    }
    expectSameRotation(lookRotation(kZ), glm::identity<glm::quat>());
    expectSameRotation(lookRotation(kX), fromEuler({0, 90, 0}));
    expectSameRotation(lookRotation(-kZ), fromEuler({0, 180, 0}));
    // This direction descends at 45 degrees, and nose down is positive pitch.
    expectSameRotation(lookRotation({0, -1, 1}), fromEuler({45, 0, 0}));
}

TEST(Math, LookRotationWithOtherUpHints) {
    const glm::quat sideways = lookRotation(kZ, kX);
    expectNear(forward(sideways), kZ);
    expectNear(up(sideways), kX);

    // The hint need not be perpendicular or unit length.
    const glm::quat tilted = lookRotation(kZ, {0, 3, 3});
    // Taking away the part of (0, 3, 3) that lies along forward +Z leaves (0, 3, 0), which points
    // along +Y.
    expectNear(up(tilted), kY);

    // Forward along the hint: there is no best up, but forward still holds.
    for (const auto& f : {kY, -kY, glm::vec3(0, 5, 0)}) {
        SCOPED_TRACE(::testing::Message() << "forward (" << f.x << ", " << f.y << ", " << f.z << ")");
        const glm::quat q = lookRotation(f);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        expectNear(forward(q), glm::normalize(f));
        // With no preferred up, the test asks only that up is perpendicular to forward and leaves
        // the roll open.
        EXPECT_NEAR(glm::dot(up(q), forward(q)), 0.0f, 1e-5f);
    }

    // A zero forward gives the identity. A zero hint still reaches the requested forward, by the
    // shortest turn from +Z.
    expectSameRotation(lookRotation(glm::vec3(0)), glm::identity<glm::quat>());
    expectSameRotation(lookRotation(kX, glm::vec3(0)), fromToRotation(kZ, kX));
}

TEST(Math, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        glm::vec3 from, to;
    };
    // Opposite directions have no unique axis, since a half turn about any perpendicular one joins
    // them. Those rows therefore check only where the vector ends up and that the angle is 180.
    const Case cases[] = {
        {kZ, kX}, {kX, kY}, {{1, 2, 3}, {-3, 0, 1}}, {kZ, kZ}, {kZ, -kZ}, {kX, -kX}, {kY, {0, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.from.x << "," << c.from.y << "," << c.from.z << ") to ("
                                          << c.to.x << "," << c.to.y << "," << c.to.z << ")");
        const glm::quat q = fromToRotation(c.from, c.to);
        expectNear(q * glm::normalize(c.from), glm::normalize(c.to));
        // The shortest turn: its angle is the angle between the directions.
        const float between = glm::degrees(
            std::acos(glm::clamp(glm::dot(glm::normalize(c.from), glm::normalize(c.to)), -1.0f, 1.0f)));
        // The clamp above matters for parallel directions: a dot product rounded slightly past 1
        // would make acos return NaN.
        EXPECT_NEAR(angle(glm::identity<glm::quat>(), q), between, 1e-2f);
    }
    // Turning around keeps up up.
    expectNear(up(fromToRotation(kZ, -kZ)), kY);
    // A zero vector has no direction to turn from, so the result is no turn at all.
    expectSameRotation(fromToRotation(glm::vec3(0), kX), glm::identity<glm::quat>());
}

TEST(Math, InterpolationEndpointsAndTheShortWay) {
    using Interpolate = glm::quat (*)(const glm::quat&, glm::quat, float);
    // Both functions share a signature, so one loop holds them to the same end points, clamping
    // and choice of way.
    const struct {
        const char* name;
        Interpolate interpolate;
    } functions[] = {{"slerp", &slerp}, {"nlerp", &nlerp}};

    const glm::quat a = fromEuler({10, 20, 30});
    const glm::quat b = fromEuler({-40, 100, 5});
    for (const auto& f : functions) {
        SCOPED_TRACE(f.name);
        expectSameRotation(f.interpolate(a, b, 0.0f), a);
        expectSameRotation(f.interpolate(a, b, 1.0f), b);
        expectSameRotation(f.interpolate(a, b, -0.5f), a);  // clamped
        expectSameRotation(f.interpolate(a, b, 1.5f), b);
        expectSameRotation(f.interpolate(a, -b, 1.0f), b);
        // Equal ends leave an arc of zero, where the usual slerp weights would divide by the sine
        // of zero.
        expectSameRotation(f.interpolate(a, a, 0.3f), a);

        // A yaw of 160 given as −q, and a yaw of 200 (a turn of −160): both halves are 80 degrees.
        const glm::quat identity = glm::identity<glm::quat>();
        const glm::quat yaw160 = -angleAxis(160.0f, kY);
        const glm::quat yaw200 = angleAxis(200.0f, kY);
        // Both dots are about −0.17 (cos 100), which is the case where one end has to be negated
        // to get the short way. Without that, the midpoints below would be yaws of −100 and 100
        // instead of 80 and −80.
        ASSERT_LT(dot(identity, yaw160), 0.0f);
        ASSERT_LT(dot(identity, yaw200), 0.0f);
        expectSameRotation(f.interpolate(identity, yaw160, 0.5f), angleAxis(80.0f, kY));
        expectSameRotation(f.interpolate(identity, yaw200, 0.5f), angleAxis(-80.0f, kY));
    }
}

TEST(Math, SlerpTurnsAtAnEvenRate) {
    const glm::quat start = fromEuler({0, 30, 0});
    const glm::quat end = fromEuler({0, 150, 0});
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
        SCOPED_TRACE(t);
        // The yaw grows in proportion to t: a quarter of the 120 degree turn gives 30 + 30 = 60.
        expectSameRotation(slerp(start, end, t), fromEuler({0, 30 + 120 * t, 0}));
    }
    // The chord is not the arc: a quarter of the way by nlerp is short of a quarter of the angle.
    EXPECT_LT(angle(start, nlerp(start, end, 0.25f)), 29.0f);
    // By symmetry nlerp meets the arc at its middle, yaw 90, although at a quarter it has turned
    // only about 27.8 of the 30 degrees.
    expectSameRotation(nlerp(start, end, 0.5f), fromEuler({0, 90, 0}));
}

TEST(Math, QuaternionDotSeparatesWrongWayTurns) {
    // A vehicle turned 130 degrees from the way ahead is going the wrong way; 110 degrees is not.
    const glm::vec3 axes[] = {kY, {1, 1, 0}, {0.2f, -1, 0.3f}};
    const glm::quat bases[] = {glm::identity<glm::quat>(), fromEuler({5, 123, -4}), -fromEuler({0, 270, 0})};
    for (const auto& axis : axes) {
        for (const auto& base : bases) {
            SCOPED_TRACE(::testing::Message()
                         << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ")");
            for (float sign : {1.0f, -1.0f}) {
                const glm::quat turned130 = base * angleAxis(sign * 130.0f, axis);
                const glm::quat turned110 = base * angleAxis(sign * 110.0f, axis);
                // For a unit base the dot is the cosine of half the turn, whatever the axis: cos
                // 65 = 0.42 for 130 degrees and cos 55 = 0.57 for 110. The limit 0.5 is cos 60, a
                // turn of 120 degrees.
                EXPECT_LT(std::abs(dot(base, turned130)), 0.5f);
                EXPECT_GE(std::abs(dot(base, turned110)), 0.5f);
                EXPECT_NEAR(angle(base, turned130), 130.0f, 1e-2f);
                EXPECT_NEAR(angle(base, turned110), 110.0f, 1e-2f);
            }
        }
    }
    EXPECT_NEAR(dot(glm::identity<glm::quat>(), angleAxis(120.0f, kY)), 0.5f, 1e-6f);
}

TEST(Math, QuaternionAngle) {
    const glm::quat q = fromEuler({20, 40, 60});
    EXPECT_NEAR(angle(q, q), 0.0f, 1e-3f);
    EXPECT_NEAR(angle(q, -q), 0.0f, 1e-3f);  // the same rotation
    // The cosine of half this angle is nearer to 1 than a float can tell, so an angle taken from
    // acos of the dot would come out as 0 and fail.
    EXPECT_NEAR(angle(q, q * angleAxis(0.01f, kX)), 0.01f, 1e-3f);
    EXPECT_NEAR(angle(glm::identity<glm::quat>(), angleAxis(180.0f, kZ)), 180.0f, 1e-3f);
    EXPECT_NEAR(angle(glm::identity<glm::quat>(), angleAxis(270.0f, kZ)), 90.0f, 1e-3f);  // the short way
}

TEST(Math, RotateTowardsStepsByAtMostTheLimit) {
    const glm::quat from = glm::identity<glm::quat>();
    const glm::quat to = fromEuler({0, 90, 0});
    expectSameRotation(rotateTowards(from, to, 30.0f), fromEuler({0, 30, 0}));
    const glm::quat arrived = rotateTowards(from, to, 100.0f);
    // Exact equality: a limit beyond the remaining angle must return the target itself, not a
    // value rounded near it.
    EXPECT_EQ(arrived, to);
    EXPECT_EQ(rotateTowards(from, to, 0.0f), from);

    glm::quat current = fromEuler({80, -20, 10});
    for (int step = 0; step < 100; ++step) {
        const float before = angle(current, to);
        current = rotateTowards(current, to, 7.0f);
        // A step closes 7 degrees, or whatever is left if that is less. No two rotations are more
        // than 180 degrees apart, so 26 steps are enough, and the remaining ones check that the
        // rotation rests on the target.
        ASSERT_NEAR(before - angle(current, to), std::min(before, 7.0f), 1e-2f) << "step " << step;
    }
    EXPECT_EQ(current, to);
}

TEST(Math, AngleAxisInDegrees) {
    expectNear(angleAxis(90.0f, {0, 2, 0}) * kZ, kX);  // the axis is normalised
    // Positive pitch puts the nose down, so −90 about X lifts +Z to +Y.
    expectNear(angleAxis(-90.0f, kX) * kZ, kY);
    // A zero axis cannot be normalised; the result is exactly the identity, with no NaN.
    EXPECT_EQ(angleAxis(45.0f, glm::vec3(0)), glm::identity<glm::quat>());
}

}  // namespace
}  // namespace sw::math
