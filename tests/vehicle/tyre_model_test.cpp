/*
 * Exercises the tyre model on its own, without a physics world. A model is built from tyre
 * settings plus a reference load, then sampled for its normalised curve, its forces and its
 * friction. Slip goes into force() as a ratio and an angle in radians, and the longitudinal and
 * lateral forces that come back are held against friction times load.
 */
#include "vehicle/tyre_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sw {
namespace {

// peakSlipAngle is set in degrees while force() takes radians, so an 8 degree peak is reached at 8
// * kDeg, about 0.14.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

TEST(Vehicle, TyreCurvePeaksAtOneAndFallsToTheSlideLevel) {
    for (const float curvature : {-2.0f, -0.5f, 0.0f, 0.5f}) {
        SCOPED_TRACE(curvature);
        VehicleSettings::Tyre t;
        t.slideFriction = 0.7f;
        t.curvature = curvature;
        const TyreModel tyre(t, 3000.0f);
        EXPECT_FLOAT_EQ(tyre.shape(0.0f), 0.0f);
        EXPECT_NEAR(tyre.shape(1.0f), 1.0f, 1e-4f);
        EXPECT_LT(tyre.shape(0.9f), 1.0f);
        EXPECT_LT(tyre.shape(1.1f), 1.0f);
        // Rising before the peak, falling after it, never below the slide level.
        float previous = 0.0f;
        for (float x = 0.05f; x <= 1.0f; x += 0.05f) {
            EXPECT_GT(tyre.shape(x), previous);
            previous = tyre.shape(x);
        }
        // Steps grow by 30%, so 15 samples reach from 1.2 to about 47. previous still holds the
        // last rising sample, which the first falling one must already undercut.
        for (float x = 1.2f; x < 60.0f; x *= 1.3f) {
            EXPECT_LT(tyre.shape(x), previous);
            EXPECT_GT(tyre.shape(x), 0.7f - 1e-3f);
            previous = tyre.shape(x);
        }
    }
}

TEST(Vehicle, TyreArcTangentIsCloseToTheLibrarys) {
    for (float x = -50.0f; x <= 50.0f; x += 0.01f)
        EXPECT_NEAR(TyreModel::atan(x), std::atan(x), 2e-5f) << x;
}

TEST(Vehicle, TyreForcesOpposeTheSlipAndShareTheGrip) {
    VehicleSettings::Tyre t;
    t.friction = 1.0f;
    // With no load sensitivity and a friction of 1, the grip limit in newtons equals the load:
    // 3000 here.
    t.loadSensitivity = 0.0f;
    t.peakSlipAngle = 8.0f;
    t.peakSlipRatio = 0.1f;
    const TyreModel tyre(t, 3000.0f);

    const auto sideways = tyre.force(0.0f, 8.0f * kDeg, 3000.0f);
    EXPECT_NEAR(sideways.lateral, -3000.0f, 1.0f) << "sliding right, pushed left with the peak grip";
    EXPECT_NEAR(sideways.longitudinal, 0.0f, 1e-3f);
    const auto traction = tyre.force(0.1f, 0.0f, 3000.0f);
    EXPECT_NEAR(traction.longitudinal, 3000.0f, 1.0f) << "spinning faster than the road drives forward";
    EXPECT_LT(tyre.force(-0.1f, 0.0f, 3000.0f).longitudinal, -2999.0f) << "a braked wheel pulls back";

    // A wheel that spins (or locks) keeps little sideways grip: what lets the tail out under power.
    const float gripOnly = std::abs(tyre.force(0.0f, 4.0f * kDeg, 3000.0f).lateral);
    const float spinning = std::abs(tyre.force(0.5f, 4.0f * kDeg, 3000.0f).lateral);
    EXPECT_LT(spinning, 0.3f * gripOnly);
    // The combined force never exceeds the friction circle.
    for (float k = -1.0f; k <= 1.0f; k += 0.1f) {
        for (float a = -20.0f; a <= 20.0f; a += 2.0f) {
            const auto f = tyre.force(k, a * kDeg, 3000.0f);
            // The factor leaves 0.3 N above the 3000 N limit for rounding.
            EXPECT_LE(std::hypot(f.longitudinal, f.lateral), 3000.0f * 1.0001f);
        }
    }
    EXPECT_EQ(tyre.force(0.5f, 0.2f, 0.0f).lateral, 0.0f) << "no load, no force";
}

TEST(Vehicle, TyreGripGrowsLessThanTheLoad) {
    VehicleSettings::Tyre t;
    t.friction = 1.0f;
    t.loadSensitivity = 0.2f;
    const TyreModel tyre(t, 3000.0f);
    EXPECT_FLOAT_EQ(tyre.frictionAt(3000.0f), 1.0f);
    EXPECT_LT(tyre.frictionAt(6000.0f), tyre.frictionAt(3000.0f));
    EXPECT_GT(tyre.frictionAt(1500.0f), tyre.frictionAt(3000.0f));
    // More load still gives more force, just not in proportion: why load transfer costs grip.
    const float light = std::abs(tyre.force(0.0f, 0.2f, 1500.0f).lateral);
    const float heavy = std::abs(tyre.force(0.0f, 0.2f, 4500.0f).lateral);
    EXPECT_GT(heavy, light);
    // 1500 and 4500 add up to twice 3000, so both sides carry the same total load and only its
    // uneven split can lower the sum.
    EXPECT_LT(heavy + light, 2.0f * std::abs(tyre.force(0.0f, 0.2f, 3000.0f).lateral));
}

}  // namespace
}  // namespace sw
