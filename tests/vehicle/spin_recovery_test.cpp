// A car spun at walking pace, throttle held: with the wheel straightened it catches and drives
// off; with the wheel held over it may go on turning circles.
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

// Up held from the start to 46 km/h, then the car is spun and the wheel let go (unless
// `holdSteer`): by a blow such as a wall gives after 1.5 s of full right (three quarters of the
// speed gone, the car turning at `yaw` rad/s), or, with `yaw` 0, by full right and the handbrake
// for 1.2 s.
void spin(VehicleWorld& w, float yaw, bool holdSteer) {
    w.seconds(0.5f);
    w.key(Key::Up, true);
    for (int i = 0; i < 30 * 50 && w.car->speedKmh() < 46.0f; ++i)
        w.seconds(VehicleWorld::kFrame);
    EXPECT_FALSE(w.car->spinRecovery().engaged()) << "a straight launch is no spin";
    w.key(Key::Right, true);
    if (yaw == 0.0f) {
        w.key(Key::Space, true);
        w.seconds(1.2f);
        w.key(Key::Space, false);
        w.key(Key::Right, holdSteer);
        return;
    }
    w.seconds(1.5f);
    w.key(Key::Right, holdSteer);
    w.car->body()->setVelocity(w.car->body()->velocity() * 0.25f);
    w.car->body()->setAngularVelocity(glm::vec3(0.0f, yaw, 0.0f));
}

class SpinRecoveryCase : public ::testing::TestWithParam<int> {
  protected:
    VehicleSettings car() const {
        return VehicleCatalogue::allSettings()[static_cast<std::size_t>(GetParam())];
    }
};

TEST_P(SpinRecoveryCase, WheelCentredAndThrottleHeldTheSpunCarRunsStraightWithinTwoSeconds) {
    for (const bool assist : {true, false}) {
        for (const float yaw : {3.0f, 5.0f, -4.0f, 0.0f}) {
            SCOPED_TRACE(::testing::Message()
                         << "assist " << assist << ", blow " << yaw << " rad/s (0: handbrake)");
            VehicleWorld w(car());
            w.prefs.driftAssist = assist;
            spin(w, yaw, false);
            // Running straight: hardly turning, going the way the nose points, for half a second.
            float straightAt = -1.0f;
            float run = 0.0f;
            for (int i = 1; i <= 4 * 50 && straightAt < 0.0f; ++i) {
                w.seconds(VehicleWorld::kFrame);
                const bool straight = std::abs(yawRateOf(*w.car)) < 10.0f &&
                                      std::abs(slipOf(*w.car)) < 10.0f &&
                                      w.car->simulation().forwardSpeed() > 1.0f;
                run = straight ? run + VehicleWorld::kFrame : 0.0f;
                if (run >= 0.5f)
                    straightAt = static_cast<float>(i) * VehicleWorld::kFrame - run;
            }
            std::printf("%s assist %s, blow %.0f rad/s (0: handbrake turn): straight %.2f s after it\n",
                        car().name.c_str(), assist ? "on" : "off", yaw, straightAt);
            EXPECT_GE(straightAt, 0.0f) << "it never ran straight";
            EXPECT_LE(straightAt, 2.0f);
            w.seconds(1.0f);
            EXPECT_GT(w.car->simulation().forwardSpeed() * 3.6f, 20.0f) << "and it drives off";
            EXPECT_LT(std::abs(yawRateOf(*w.car)), 10.0f);
        }
    }
}

TEST_P(SpinRecoveryCase, WithTheWheelHeldOverTheDonutIsTheDriversOwn) {
    VehicleWorld w(car());
    spin(w, 3.0f, true);
    float turned = 0.0f;
    for (int i = 0; i < 3 * 50; ++i) {
        w.seconds(VehicleWorld::kFrame);
        EXPECT_FALSE(w.car->spinRecovery().engaged());
        turned += std::abs(yawRateOf(*w.car)) * VehicleWorld::kFrame;
    }
    std::printf("%s wheel held: turned %.0f degrees in 3 s\n", car().name.c_str(), turned);
    EXPECT_GT(turned, 180.0f) << "it goes on turning";
}

// Rolling straight backwards (spun round, the turning died away) is no spin: the full pedal stops
// the car and takes it away fastest.
TEST_P(SpinRecoveryCase, RollingStraightBackwardsIsLeftToTheFullPedal) {
    VehicleWorld w(car());
    w.seconds(0.5f);
    w.car->body()->setVelocity(glm::vec3(0.0f, 0.0f, -20.0f / 3.6f));
    w.key(Key::Up, true);
    float forwardAt = -1.0f;
    for (int i = 1; i <= 2 * 50 && forwardAt < 0.0f; ++i) {
        w.seconds(VehicleWorld::kFrame);
        EXPECT_FALSE(w.car->spinRecovery().engaged());
        if (w.car->simulation().forwardSpeed() > 0.0f)
            forwardAt = static_cast<float>(i) * VehicleWorld::kFrame;
    }
    std::printf("%s from 20 km/h backwards: going forward after %.2f s\n", car().name.c_str(), forwardAt);
    EXPECT_GT(forwardAt, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicle, SpinRecoveryCase, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& param) {
        return VehicleCatalogue::allSettings()[static_cast<std::size_t>(param.param)].name;
    });

}  // namespace
}  // namespace sw
