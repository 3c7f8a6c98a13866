/*
 * Drives a Drivetrain with wheel speeds chosen by the test, so engine, clutch, gearbox and
 * differential are checked without a car body. Each test takes the coupe preset, changes the
 * settings it is about, then calls step repeatedly with a fixed time step and looks at the two
 * wheel torques and the gear, rpm and clutch state left behind. The wheels never react to the
 * torque, so a speed holds until the test changes it.
 */
#include "vehicle/drivetrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "vehicle/vehicle_presets.h"

namespace sw {
namespace {

constexpr float kDt = 0.005f;

// Wheel speed (rad/s) at which the engine turns at rpm in the current gear.
float wheelSpeedFor(const Drivetrain& d, float rpm) {
    // Uses the ratio of the gear engaged at the time of the call, so work the speed out again
    // after a shift. With a total ratio of 10, say, 3000 rpm is 300 rpm at the wheel, or about
    // 31.4 rad/s.
    return rpm / d.totalRatio() * 2.0f * std::numbers::pi_v<float> / 60.0f;
}

TEST(Vehicle, TorqueCurveIsFollowedAndClosedThrottleBrakes) {
    VehicleSettings s = presets::coupe();
    // Values between points are linear: 2000 rpm lies halfway from 200 to 400 and gives 300, and
    // 4500 rpm lies halfway from 400 to 300 and gives 350.
    s.engine.torqueCurve = {{1000, 200}, {3000, 400}, {6000, 300}};
    const Drivetrain d(s);
    EXPECT_FLOAT_EQ(d.curveTorque(500), 200);  // flat past the ends
    EXPECT_FLOAT_EQ(d.curveTorque(2000), 300);
    EXPECT_FLOAT_EQ(d.curveTorque(4500), 350);
    EXPECT_FLOAT_EQ(d.curveTorque(9000), 300);
    EXPECT_FLOAT_EQ(d.engineTorque(3000, 1.0f, false), 400);
    EXPECT_FLOAT_EQ(d.engineTorque(3000, 1.0f, true), 400 * (1 + s.nitro.torqueBoost));
    EXPECT_LT(d.engineTorque(3000, 0.0f, false), 0.0f) << "engine braking";
}

TEST(Vehicle, GearboxShiftsUpUnderPowerWithTheClutchOpenForTheShiftTime) {
    VehicleSettings s = presets::coupe();
    Drivetrain d(s);
    // Rolling in first just under the change point, at a road speed the second gear can pull.
    float w = wheelSpeedFor(d, s.gearbox.upshiftRpm - 100.0f);
    for (int i = 0; i < 100; ++i)
        d.step(kDt, 1.0f, false, false, w, w, 2.0f, w);
    // Half a second of steps has let the engine settle at the wheels' speed; the rest of the test
    // relies on starting in first.
    ASSERT_EQ(d.gear(), 1);
    EXPECT_TRUE(d.clutchEngaged());
    EXPECT_NEAR(d.rpm(), s.gearbox.upshiftRpm - 100.0f, 1.0f);

    w = wheelSpeedFor(d, s.gearbox.upshiftRpm + 50.0f);
    // The step that starts the shift still returns drive torque; the cut shows from the next step
    // on.
    const Drivetrain::Torque before = d.step(kDt, 1.0f, false, false, w, w, 2.0f, w);
    EXPECT_TRUE(d.shifting());
    EXPECT_GT(before.left + before.right, 0.0f);
    int stepsShifting = 0;
    // The limit of 1000 steps ends the loop even if the shift never finishes.
    while (d.shifting() && stepsShifting < 1000) {
        const Drivetrain::Torque t = d.step(kDt, 1.0f, false, false, w, w, 2.0f, w);
        // The shift can end inside this very step, which may then drive again, so the torque is
        // checked only while the shift is still on.
        if (d.shifting()) {
            EXPECT_FLOAT_EQ(t.left + t.right, 0.0f) << "no drive while the clutch is open";
        }
        ++stepsShifting;
    }
    EXPECT_TRUE(d.clutchEngaged());
    EXPECT_LT(d.rpm(), s.gearbox.upshiftRpm) << "second gear turns the engine slower";
    EXPECT_EQ(d.gear(), 2);
    // The step that began the shift was not counted and the last one may overrun, hence a
    // tolerance of two steps, 0.01 s.
    EXPECT_NEAR(stepsShifting * kDt, s.gearbox.shiftTime, 2 * kDt);

    // Slowing right down steps back to first, a gear at a time.
    for (int i = 0; i < 2000 && d.gear() > 1; ++i)
        d.step(kDt, 0.0f, false, false, 5.0f, 5.0f, 2.0f, 5.0f);
    EXPECT_EQ(d.gear(), 1);
}

TEST(Vehicle, LimiterCutsFuelAtTheRedline) {
    VehicleSettings s = presets::coupe();
    s.gearbox.upshiftRpm = s.engine.redlineRpm;  // stay in gear, on the limiter
    Drivetrain d(s);
    const float w = wheelSpeedFor(d, s.engine.redlineRpm + 10.0f);
    int cut = 0;
    for (int i = 0; i < 40; ++i) {
        const Drivetrain::Torque t = d.step(kDt, 1.0f, false, false, w, w, 2.0f, 0.0f);
        if (t.left + t.right <= 0.0f)
            ++cut;
    }
    // Up to nine of the 40 steps may still drive; the cut has to cover the rest.
    EXPECT_GT(cut, 30) << "no drive torque above the redline";
}

TEST(Vehicle, HeldAtTheLineTheEngineRevsButNothingIsDriven) {
    VehicleSettings s = presets::coupe();
    Drivetrain d(s);
    for (int i = 0; i < 100; ++i) {
        const Drivetrain::Torque t = d.step(kDt, 1.0f, false, true, 0.0f, 0.0f, 2.0f, 0.0f);
        EXPECT_FLOAT_EQ(t.left + t.right, 0.0f);
    }
    EXPECT_GT(d.rpm(), 3000.0f);
    // Let go: the clutch slips to pull away from standstill (once the limiter lets it).
    float most = 0.0f;
    // The wheels are kept at standstill, so the clutch has to slip throughout. The largest torque
    // is taken because the limiter may still be cutting in the first of these steps.
    for (int i = 0; i < 20; ++i) {
        const Drivetrain::Torque t = d.step(kDt, 1.0f, false, false, 0.0f, 0.0f, 2.0f, 0.0f);
        most = std::max(most, t.left + t.right);
        EXPECT_FALSE(d.clutchEngaged());
    }
    EXPECT_GT(most, 1000.0f);
}

TEST(Vehicle, LimitedSlipDifferentialFeedsTheSlowerWheel) {
    struct Case {
        const char* what;
        float preload, lockRatio;
        float left, right;  // wheel speeds, rad/s
        bool equal;
    };
    const Case cases[] = {
        {"open differential: equal halves even with one wheel spinning", 0.0f, 0.0f, 60.0f, 30.0f, true},
        {"same speeds: equal halves", 150.0f, 0.6f, 40.0f, 40.0f, true},
        {"left spinning: torque moves to the right", 150.0f, 0.6f, 60.0f, 30.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VehicleSettings s = presets::coupe();
        s.differential.preload = c.preload;
        s.differential.lockRatio = c.lockRatio;
        Drivetrain d(s);
        Drivetrain::Torque t;
        // A speed in second gear's band (road speed matches), so the box stays put.
        for (int i = 0; i < 5; ++i)
            t = d.step(kDt, 1.0f, false, false, c.left, c.right, 2.0f, 0.5f * (c.left + c.right));
        const float total = t.left + t.right;
        // The checks below compare shares of a driving torque and would mean little if the total
        // were zero or negative.
        ASSERT_GT(total, 0.0f);
        if (c.equal) {
            EXPECT_NEAR(t.left, t.right, 1e-3f);
        } else {
            // Moving torque T from one side to the other changes the difference by 2T, hence the
            // factor of two. With preload 150, lock ratio 0.6 and a total of 1000, the difference
            // may reach 2 * (150 + 600) = 1500.
            EXPECT_GT(t.right, t.left);
            // Within the clutch pack's capacity.
            EXPECT_LE(t.right - t.left, 2.0f * (c.preload + c.lockRatio * total) + 1e-2f);
        }
    }
}

TEST(Vehicle, ReverseDrivesBackwards) {
    VehicleSettings s = presets::coupe();
    Drivetrain d(s);
    // Reverse is gear 0 with a negative ratio, so full positive throttle comes out as negative
    // wheel torque.
    d.selectReverse();
    EXPECT_EQ(d.gear(), 0);
    EXPECT_LT(d.totalRatio(), 0.0f);
    const Drivetrain::Torque t = d.step(kDt, 1.0f, false, false, 0.0f, 0.0f, 2.0f, 0.0f);
    EXPECT_LT(t.left + t.right, 0.0f);
    d.selectForward();
    EXPECT_EQ(d.gear(), 1);
}

}  // namespace
}  // namespace sw
