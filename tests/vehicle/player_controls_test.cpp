/*
 * Feeds keys, touch buttons, tilt and a game controller into PlayerControls and checks the
 * throttle, steering, handbrake and nitro that come out. Steering moves towards its target over
 * several reads, so most tests read the same input until it has settled and look at the last
 * output. Others look at the first read or count the reads to full lock. The control mode and the
 * tilt preference decide which sources are heard.
 */
#include "vehicle/player_controls.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/input/input.h"

namespace sw {
namespace {

constexpr float kStep = 0.02f;

// Reads the same input 100 times, two seconds at standstill, and returns the last output. The
// steering position lives in `c`, so a second call carries on from where the first one ended.
PlayerControls::Output settle(PlayerControls& c, const Input& in, const PlayerControls::TouchButtons& touch,
                              const PlayerControls::Prefs& prefs) {
    PlayerControls::Output out;
    for (int i = 0; i < 100; ++i)
        out = c.read(in, touch, prefs, 0.0f, kStep);
    return out;
}

TEST(Vehicle, KeysDriveInEveryModeAndDigitalSteeringSweeps) {
    for (const ControlMode mode : {ControlMode::Simple, ControlMode::Mobile}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PlayerControls c;
        PlayerControls::Prefs prefs;
        prefs.controlMode = mode;
        Input in;
        in.setKey(Key::W, true);
        in.setKey(Key::Left, true);
        in.setKey(Key::Space, true);
        in.setKey(Key::N, true);
        // One read is 0.02 s: the throttle is already full while the steering has only begun to
        // move.
        const PlayerControls::Output first = c.read(in, {}, prefs, 0.0f, kStep);
        EXPECT_FLOAT_EQ(first.throttle, 1.0f);
        EXPECT_LT(first.steer, 0.0f);
        EXPECT_GT(first.steer, -0.2f) << "a key turns the wheel over a moment, not at once";
        const PlayerControls::Output held = settle(c, in, {}, prefs);
        EXPECT_FLOAT_EQ(held.steer, -1.0f);
        EXPECT_TRUE(held.handbrake);
        EXPECT_TRUE(held.nitro);
        in.setKey(Key::W, false);
        in.setKey(Key::S, true);
        in.setKey(Key::Left, false);
        EXPECT_FLOAT_EQ(settle(c, in, {}, prefs).throttle, -1.0f);
        // Left was released before the settle above, so the wheel has already come back to the
        // middle and this call shows that it stays there.
        EXPECT_FLOAT_EQ(settle(c, in, {}, prefs).steer, 0.0f);
    }
}

TEST(Vehicle, HeldSteeringReachesFullLockMoreSlowlyAtSpeed) {
    // Keys and the on-screen arrows alike: a tap is a small correction, a hold a full turn.
    auto stepsToFullLock = [](float kmh, bool touchArrow) {
        PlayerControls c;
        PlayerControls::Prefs prefs;
        prefs.controlMode = ControlMode::Mobile;
        Input in;
        PlayerControls::TouchButtons touch;
        if (touchArrow)
            touch.right = true;
        else
            in.setKey(Key::Right, true);
        int steps = 0;
        // Counts the reads that return less than full lock. The limit of 1000 ends the loop if
        // full lock is never reached, and the checks on the count then fail.
        while (c.read(in, touch, prefs, kmh, kStep).steer < 1.0f && steps < 1000)
            ++steps;
        return steps;
    };
    for (const bool touchArrow : {false, true}) {
        SCOPED_TRACE(touchArrow ? "on-screen arrow" : "key");
        const int parked = stepsToFullLock(0.0f, touchArrow);
        const int fast = stepsToFullLock(100.0f, touchArrow);
        EXPECT_GE(parked, 10) << "not at once even when parked";
        EXPECT_GT(fast, parked + 5);
        // 50 reads of 0.02 s make up the second.
        EXPECT_LT(fast, 50) << "a hold still reaches full lock within a second";
    }
}

TEST(Vehicle, OnScreenButtonsDriveOnlyInMobileMode) {
    PlayerControls::TouchButtons touch;
    touch.throttle = true;
    touch.right = true;
    touch.handbrake = true;
    touch.nitro = true;
    // No key, pad or tilt is set, so whatever comes out was caused by the touch buttons. It also
    // explains the steering of 0 in the tilt case.
    const Input in;
    struct Case {
        const char* what;
        ControlMode mode;
        bool tilt;
        float throttle, steer;
        bool handbrake;
    };
    const Case cases[] = {
        {"simple mode ignores the screen", ControlMode::Simple, false, 0.0f, 0.0f, false},
        {"mobile buttons", ControlMode::Mobile, false, 1.0f, 1.0f, true},
        {"mobile tilt: pedals yes, the left/right buttons no", ControlMode::Mobile, true, 1.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerControls controls;
        PlayerControls::Prefs prefs;
        prefs.controlMode = c.mode;
        prefs.tiltSteering = c.tilt;
        const PlayerControls::Output out = settle(controls, in, touch, prefs);
        EXPECT_FLOAT_EQ(out.throttle, c.throttle);
        EXPECT_NEAR(out.steer, c.steer, 1e-5f);
        EXPECT_EQ(out.handbrake, c.handbrake);
        // Nitro is pressed along with the handbrake and heard in the same modes, so one column
        // serves for both.
        EXPECT_EQ(out.nitro, c.handbrake);
    }
    // Without the power-up the nitro button does nothing.
    PlayerControls controls;
    PlayerControls::Prefs prefs;
    prefs.controlMode = ControlMode::Mobile;
    prefs.nitroUnlocked = false;
    EXPECT_FALSE(settle(controls, in, touch, prefs).nitro);
}

TEST(Vehicle, TiltSteeringIsScaledBySensitivity) {
    // NaN compares false with everything, so a range check written the wrong way round would let
    // it through to the steering.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float sensitivity;
        float tilt;  // g along x
        float steer;
    };
    // tiltGain 2: 0.1 g at sensitivity 1 is a fifth of full lock.
    const Case cases[] = {
        {1.0f, 0.1f, 0.2f},     {2.0f, 0.1f, 0.4f},  {0.5f, 0.1f, 0.1f},
        {0.35f, -0.2f, -0.14f}, {3.0f, 0.4f, 1.0f},  // clamped at full lock
        {0.0f, 0.1f, 0.2f},                          // never set reads 0: the default 1 is used
        {nan, 0.1f, 0.2f},      {-2.0f, 0.1f, 0.2f},
    };
    // The expected steer is 2 * sensitivity * tilt, clamped to full lock: 2 * 0.35 * -0.2 = -0.14,
    // while 2 * 3 * 0.4 = 2.4 becomes 1. A sensitivity that is zero, negative or NaN counts as 1,
    // so 0.1 g gives 0.2 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensitivity);
        SCOPED_TRACE(c.tilt);
        PlayerControls controls;
        PlayerControls::Prefs prefs;
        prefs.controlMode = ControlMode::Mobile;
        prefs.tiltSteering = true;
        prefs.sensitivity = c.sensitivity;
        Input in;
        in.setAcceleration({c.tilt, 0.0f, -0.9f});
        EXPECT_NEAR(settle(controls, in, {}, prefs).steer, c.steer, 1e-4f);
    }
    // The same tilt in the button layout or in Simple mode steers nothing.
    for (const auto& [mode, tilt] :
         {std::pair{ControlMode::Mobile, false}, std::pair{ControlMode::Simple, true}}) {
        // Each pair meets just one of the two conditions, Mobile mode and the tilt preference;
        // tilt steers only when both hold.
        PlayerControls controls;
        PlayerControls::Prefs prefs;
        prefs.controlMode = mode;
        prefs.tiltSteering = tilt;
        Input in;
        in.setAcceleration({0.3f, 0.0f, -0.9f});
        EXPECT_FLOAT_EQ(settle(controls, in, {}, prefs).steer, 0.0f);
    }
}

TEST(Vehicle, GameControllerDrivesAndItsValuesAreClamped) {
    PlayerControls controls;
    Input in;
    Input::Pad pad;
    pad.connected = true;
    pad.steer = 0.5f;
    pad.throttle = 3.0f;
    pad.handbrake = true;
    in.setPad(pad);
    // Default preferences are enough here. The throttle of 3 is clamped to 1, while the steering
    // of 0.5 is in range and passes unchanged.
    PlayerControls::Output out = settle(controls, in, {}, {});
    EXPECT_NEAR(out.steer, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(out.throttle, 1.0f);
    EXPECT_TRUE(out.handbrake);
    // Values that are not finite count as no input rather than being clamped: infinite steering
    // gives 0, not full lock. The same controls object is used again, so the wheel also has to
    // return from 0.5.
    pad.steer = std::numeric_limits<float>::infinity();
    pad.throttle = std::numeric_limits<float>::quiet_NaN();
    in.setPad(pad);
    out = settle(controls, in, {}, {});
    EXPECT_FLOAT_EQ(out.steer, 0.0f);
    EXPECT_FLOAT_EQ(out.throttle, 0.0f);
}

}  // namespace
}  // namespace sw
