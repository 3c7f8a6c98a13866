#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "vehicle/vehicle_world.h"

namespace sw {
namespace {

using testing_vehicle::slipOf;
using testing_vehicle::VehicleWorld;
using testing_vehicle::yawRateOf;

struct Drive {
    float mostSlip = 0.0f;    ///< degrees, largest |slip|
    float mostYaw = 0.0f;     ///< degrees/s, largest |yaw rate|
    float held = 0.0f;        ///< s of the longest stretch inside the wanted slip band
    float slowest = 1000.0f;  ///< km/h, least speed in that stretch
    float endSpeed = 0.0f;
};

// Driven straight up to a speed from standstill, then with nothing pressed.
void rollAt(VehicleWorld& w, float kmh) {
    w.seconds(0.5f);
    w.key(Key::Up, true);
    for (int i = 0; i < 30 * 50 && w.car->speedKmh() < kmh; ++i)
        w.seconds(VehicleWorld::kFrame);
    w.key(Key::Up, false);
}

class Handling : public ::testing::TestWithParam<int> {
  protected:
    VehicleSettings car() const {
        return VehicleCatalogue::allSettings()[static_cast<std::size_t>(GetParam())];
    }
};

// Throttle and full right held from 60 km/h: the tail steps out and the angle settles.
Drive throttleAndSteer(bool assist, const VehicleSettings& s) {
    VehicleWorld w(s);
    w.prefs.driftAssist = assist;
    rollAt(w, 60.0f);
    w.key(Key::Up, true);
    w.key(Key::Right, true);
    Drive r;
    for (int i = 0; i < 3 * 50; ++i) {
        w.seconds(VehicleWorld::kFrame);
        r.mostSlip = std::max(r.mostSlip, std::abs(slipOf(*w.car)));
        r.mostYaw = std::max(r.mostYaw, std::abs(yawRateOf(*w.car)));
    }
    r.endSpeed = w.car->speedKmh();
    return r;
}

// A handbrake flick into a right-hand bend at 70 km/h, then throttle with the stick steering
// against the slide in proportion to how far it is past the angle wanted.
Drive flickAndHold(bool assist, const VehicleSettings& s) {
    VehicleWorld w(s);
    w.prefs.driftAssist = assist;
    rollAt(w, 70.0f);
    Input::Pad pad;
    pad.connected = true;
    pad.steer = 1.0f;
    pad.handbrake = true;
    w.world.engine().input().setPad(pad);
    w.seconds(0.3f);
    pad.handbrake = false;
    pad.throttle = 1.0f;
    Drive r;
    float stretch = 0.0f;
    float slowest = 1000.0f;
    for (int i = 0; i < 5 * 50; ++i) {
        const float slip = slipOf(*w.car);
        pad.steer = std::clamp((32.0f - slip) / 20.0f, -1.0f, 1.0f);
        w.world.engine().input().setPad(pad);
        w.seconds(VehicleWorld::kFrame);
        const float now = slipOf(*w.car);
        r.mostSlip = std::max(r.mostSlip, std::abs(now));
        r.mostYaw = std::max(r.mostYaw, std::abs(yawRateOf(*w.car)));
        if (now >= 20.0f && now <= 45.0f && w.car->speedKmh() > 45.0f) {
            stretch += VehicleWorld::kFrame;
            slowest = std::min(slowest, w.car->speedKmh());
            if (stretch > r.held) {
                r.held = stretch;
                r.slowest = slowest;
            }
        } else {
            stretch = 0.0f;
            slowest = 1000.0f;
        }
    }
    r.endSpeed = w.car->speedKmh();
    return r;
}

// Steering alone (no throttle) at 57 km/h: the tyres grip.
Drive steerAlone(bool assist, const VehicleSettings& s) {
    VehicleWorld w(s);
    w.prefs.driftAssist = assist;
    rollAt(w, 57.0f);
    w.key(Key::Right, true);
    Drive r;
    for (int i = 0; i < 3 * 50; ++i) {
        w.seconds(VehicleWorld::kFrame);
        r.mostSlip = std::max(r.mostSlip, std::abs(slipOf(*w.car)));
        r.mostYaw = std::max(r.mostYaw, std::abs(yawRateOf(*w.car)));
    }
    r.endSpeed = w.car->speedKmh();
    return r;
}

TEST_P(Handling, ThrottleAndFullSteerSlidesWithoutSpinning) {
    for (const bool assist : {true, false}) {
        const Drive r = throttleAndSteer(assist, car());
        std::printf("%s assist %s: throttle+steer 60 km/h: slip %.1f deg, yaw %.1f deg/s, end %.1f km/h\n",
                    car().name.c_str(), assist ? "on" : "off", r.mostSlip, r.mostYaw, r.endSpeed);
        if (assist) {
            EXPECT_LE(r.mostSlip, 70.0f);
            EXPECT_LE(r.mostYaw, 120.0f);
            EXPECT_GE(r.mostSlip, 10.0f) << "the rear steps out";
        }
    }
}

TEST_P(Handling, HandbrakeFlickThenThrottleAndCounterSteerHoldsTheDrift) {
    for (const bool assist : {true, false}) {
        const Drive r = flickAndHold(assist, car());
        std::printf(
            "%s assist %s: flick 70 km/h: held 20-45 deg for %.2f s, slowest %.1f km/h, most slip %.1f, "
            "yaw %.1f, end %.1f km/h\n",
            car().name.c_str(), assist ? "on" : "off", r.held, r.slowest, r.mostSlip, r.mostYaw, r.endSpeed);
        if (assist) {
            EXPECT_GE(r.held, 3.0f);
            EXPECT_GT(r.slowest, 45.0f);
        }
    }
}

TEST_P(Handling, SteeringAloneIsAGripTurn) {
    for (const bool assist : {true, false}) {
        const Drive r = steerAlone(assist, car());
        std::printf("%s assist %s: steer alone 57 km/h: slip %.1f deg, yaw %.1f deg/s\n", car().name.c_str(),
                    assist ? "on" : "off", r.mostSlip, r.mostYaw);
        EXPECT_LE(r.mostSlip, 5.0f);
        EXPECT_GT(r.mostYaw, 15.0f) << "and it does turn";
    }
}

// A drift thrown at hairpin speed, Up and Right held for a second, then the wheel centred with Up still
// held (a phone player's two buttons): the assist settles on its held angle without the tail swinging
// from side to side, and without the slide falling away when the wheel is centred.
TEST_P(Handling, ACentredWheelHoldsAHairpinDriftWithoutSwinging) {
    for (const float kmh : {30.0f, 36.0f}) {
        VehicleWorld w(car());
        w.prefs.driftAssist = true;
        w.seconds(0.5f);
        w.key(Key::Up, true);
        for (int i = 0; i < 30 * 50 && w.car->speedKmh() < kmh; ++i)
            w.seconds(VehicleWorld::kFrame);
        w.key(Key::Right, true);
        w.seconds(0.5f);
        float swing = 0.0f;  // degrees/s of yaw rate gained or lost, summed over every step
        float last = yawRateOf(*w.car);
        float least = 90.0f;  // degrees, the narrowest slip once the centred wheel has had 0.3 s
        for (int i = 0; i < 5 * 50; ++i) {
            if (i == 25)
                w.key(Key::Right, false);
            w.seconds(VehicleWorld::kFrame);
            swing += std::abs(yawRateOf(*w.car) - last);
            last = yawRateOf(*w.car);
            if (i >= 40)
                least = std::min(least, slipOf(*w.car));
        }
        std::printf("%s hairpin drift from %.0f km/h: yaw swing %.1f deg/s a second, narrowest %.1f deg\n",
                    car().name.c_str(), kmh, swing / 5.0f, least);
        EXPECT_LT(swing / 5.0f, 75.0f) << kmh << " km/h";
        EXPECT_GT(least, 20.0f) << kmh << " km/h: the held drift (26 deg) stays a drift";
    }
}

// A slide that slows through the speed below which slip is no longer measured: the car's turning
// changes only as the tyres turn it, without a kick from the slip-rate damping.
TEST(HandlingSlide, SlowingThroughTheSlipThresholdGivesNoKick) {
    VehicleWorld w(presets::coupe());
    w.seconds(0.5f);
    // 15 km/h, the travel 60 degrees off the heading, not turning, nothing pressed.
    w.car->body()->setVelocity(glm::vec3(std::sin(1.05f), 0.0f, std::cos(1.05f)) * (15.0f / 3.6f));
    float last = yawRateOf(*w.car);
    float jump = 0.0f;
    for (int i = 0; i < 2 * 50; ++i) {
        w.seconds(VehicleWorld::kFrame);
        jump = std::max(jump, std::abs(yawRateOf(*w.car) - last));
        last = yawRateOf(*w.car);
    }
    EXPECT_LT(w.car->speedKmh(), 10.0f) << "it has slowed through the threshold";
    EXPECT_LT(jump, 15.0f) << "degrees/s of turning gained in one step";
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, Handling, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& param) {
        return VehicleCatalogue::allSettings()[static_cast<std::size_t>(param.param)].name;
    });

}  // namespace
}  // namespace sw
