/*
 * Drives a complete car through the VehicleWorld fixture and checks what a player, the race and
 * the driver link would notice. A test sets keys, preferences or race flags, lets seconds() run
 * whole frames of one physics step each, then reads the controller's public state. The controller
 * gets its preferences and race state through callbacks into the fixture, so a change made in
 * mid-test counts from the next frames on. Most bounds are deliberately loose: they pin down
 * behaviour, not exact tuning.
 */
#include "vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "vehicle/vehicle_world.h"

namespace sw {
namespace {

using testing_vehicle::VehicleWorld;

// Wheel indices as wheel(), smoke() and wheelSidewaysSlide() take them: front pair first, left
// before right. The enum is unscoped so that the names convert to int without a cast.
enum : int { FL, FR, RL, RR };

// Projects the velocity on the car's own +z axis, in m/s. The result is negative in reverse,
// whereas speedKmh() stays positive there, so tests that care about direction use this one.
float forwardSpeed(const VehicleController& car) {
    return glm::dot(car.body()->velocity(), car.body()->rotation() * glm::vec3(0, 0, 1));
}

TEST(Vehicle, AcceleratesThroughTheGearsAsTheGaugesExpect) {
    VehicleWorld w;
    // Gives the car time to settle on its wheels before anything is measured.
    w.seconds(0.5f);
    // Standing: first gear, idle, no speed (the gauge shows "N").
    EXPECT_EQ(w.car->currentGear(), 1);
    EXPECT_LT(w.car->speedKmh(), 1.0f);
    EXPECT_NEAR(w.car->engineRpm(), w.car->settings().engine.idleRpm, 50.0f);

    w.key(Key::Up, true);
    const VehicleSettings& s = w.car->settings();
    int gear = 1;
    int shifts = 0;
    bool sawShifting = false;
    float lastSpeed = 0.0f;
    // 20 seconds at 50 steps a second, advanced one step at a time so that no gear change can slip
    // by between two samples.
    for (int step = 0; step < 20 * 50; ++step) {
        w.seconds(VehicleWorld::kFrame);
        const int now = w.car->currentGear();
        const float rpm = w.car->engineRpm();
        // gear still holds the value of the previous step, so these two checks allow at most one
        // change up per step. They are ASSERTs because the shift count below means nothing once
        // the sequence is broken.
        ASSERT_GE(now, gear) << "no change down under full throttle on the flat";
        ASSERT_LE(now, gear + 1);
        if (now != gear) {
            ++shifts;
            gear = now;
        }
        sawShifting = sawShifting || w.car->isShifting();
        EXPECT_GE(rpm, s.engine.idleRpm - 1.0f);
        EXPECT_LE(rpm, s.engine.redlineRpm + 1500.0f);
        // The first half second is left out while the car gets moving; after it, a dip of up to
        // 0.5 km/h per step is tolerated.
        if (step > 25) {
            EXPECT_GT(w.car->speedKmh(), lastSpeed - 0.5f) << "the car keeps gaining speed";
        }
        lastSpeed = w.car->speedKmh();
        if (!w.car->isShifting() && w.car->simulation().drivetrain().clutchEngaged()) {
            // Clutch in: the engine turns with the rear wheels, and at speed they roll with the road.
            const float wheels = 0.5f * (w.car->wheel(RL).angularVelocity + w.car->wheel(RR).angularVelocity);
            // Wheel speed in rad/s times the total ratio gives engine rad/s, and 60 / 2 pi turns
            // that into rpm: 50 rad/s through a ratio of 8 is 400 rad/s, about 3820 rpm.
            const float expected =
                wheels * w.car->simulation().drivetrain().totalRatio() * 60.0f / (2.0f * 3.14159265f);
            EXPECT_NEAR(rpm, expected, 0.025f * expected);
            if (w.car->speedKmh() > 120.0f) {
                // Tread speed against road speed: 100 rad/s on a 0.33 m radius is 33 m/s, or 118.8
                // km/h. The 5% margin leaves room for the slip that driving needs.
                EXPECT_NEAR(wheels * s.rear.wheelRadius * 3.6f, w.car->speedKmh(), 0.05f * w.car->speedKmh());
            }
        }
    }
    EXPECT_GE(gear, 5);
    EXPECT_GE(shifts, 4);
    EXPECT_TRUE(sawShifting);
    EXPECT_GT(w.car->speedKmh(), 180.0f);
    EXPECT_LT(w.car->speedKmh(), 300.0f) << "drag holds the top speed down";

    // Braking to a stop and holding the brake pedal reverses: gear 0 with speed (the gauge's "R").
    w.key(Key::Up, false);
    w.key(Key::Down, true);
    // Long enough for both phases, the stop from top speed and the pull away backwards.
    w.seconds(12.0f);
    EXPECT_EQ(w.car->currentGear(), 0);
    EXPECT_LT(forwardSpeed(*w.car), -1.0f);
    EXPECT_GT(w.car->speedKmh(), 1.0f);
}

TEST(Vehicle, HandbrakeSlideIsCountedAndEndsWithItsSmoke) {
    VehicleWorld w;
    w.seconds(0.5f);
    // Velocities are in m/s, hence the division by 3.6. The car starts out facing +z, so this is
    // straight ahead at about 18 m/s.
    w.car->body()->setVelocity({0, 0, 65.0f / 3.6f});
    w.seconds(0.4f);
    // Drops whatever was counted while the car took up the sudden speed, so that only the slide
    // below is measured.
    w.race.counter = 0;
    // Turn in, pull the handbrake: the tail comes round.
    w.key(Key::Right, true);
    w.seconds(0.3f);
    w.key(Key::Space, true);
    // Keeps the peak, because the counter may fall back before the loop ends. With two counts a
    // step, 40 steps give 80 at most, and passing 30 takes at least 16 steps with both rear wheels
    // sliding.
    int most = 0;
    bool rearSmoke = false;
    for (int i = 0; i < 40; ++i) {
        w.seconds(VehicleWorld::kFrame);
        most = std::max(most, w.race.counter);
        // Both rear wheels have to smoke in the same step; one after the other would not do.
        rearSmoke = rearSmoke || (w.car->smoke(RL).emitting() && w.car->smoke(RR).emitting());
    }
    EXPECT_GT(std::abs(w.car->wheelSidewaysSlide(RL)), 0.2f);
    EXPECT_GT(most, 30) << "two rear wheels, one count each per step";
    EXPECT_TRUE(rearSmoke);

    // Let go, straighten up and roll: the slide and its smoke end, and so does the count.
    w.key(Key::Space, false);
    w.key(Key::Right, false);
    w.seconds(3.0f);
    EXPECT_FALSE(w.car->smoke(RL).emitting());
    EXPECT_FLOAT_EQ(w.car->smoke(RL).intensity(), 0.0f);
    EXPECT_EQ(w.race.counter, 0);
}

TEST(Vehicle, AFlickStartsADriftAndLettingGoRecovers) {
    VehicleWorld w;
    w.seconds(0.5f);
    w.car->body()->setVelocity({0, 0, 70.0f / 3.6f});
    w.key(Key::Up, true);  // into second gear
    w.seconds(0.5f);
    // Weight to one side, then throw it the other way under power: no handbrake.
    w.key(Key::Up, false);
    w.key(Key::Left, true);
    w.seconds(0.4f);
    w.key(Key::Left, false);
    w.key(Key::Right, true);
    w.key(Key::Up, true);
    // Widest rear slide over the next 1.2 seconds. The sign is dropped, so the side the tail goes
    // to does not matter.
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        w.seconds(VehicleWorld::kFrame);
        widest = std::max(widest, std::abs(w.car->wheelSidewaysSlide(RL)));
    }
    EXPECT_GT(widest, 0.25f) << "the tail steps out";
    EXPECT_GT(w.race.counter, 20) << "and the slide counts";
    // Hands off: the front wheels trail the slide and the rear tyres pull the car straight.
    const float spinning = std::abs(w.car->body()->angularVelocity().y);
    // The yaw rate was stored just before the keys are released, as the baseline: two seconds
    // later less than a quarter of it may be left.
    w.key(Key::Right, false);
    w.key(Key::Up, false);
    w.seconds(2.0f);
    EXPECT_LT(std::abs(w.car->wheelSidewaysSlide(RL)), 0.05f);
    EXPECT_LT(std::abs(w.car->body()->angularVelocity().y), 0.25f * spinning);
    // Measured along the nose, since plain speed would also pass for a car sliding backwards.
    EXPECT_GT(forwardSpeed(*w.car), 40.0f / 3.6f) << "still rolling forward, not spun round";
}

TEST(Vehicle, LoadShiftsForwardUnderBrakesAndOutwardInABend) {
    VehicleWorld w;
    // The suspension must come to rest first, or the loads would still swing around the static
    // weight.
    w.seconds(1.5f);
    const float front = w.car->wheel(FL).load + w.car->wheel(FR).load;
    const float rear = w.car->wheel(RL).load + w.car->wheel(RR).load;
    // Loads are in newtons: a 1300 kg car would show about 12,750 in total. The tolerance is 2% of
    // the front share only, so it is tighter than 2% of the weight.
    EXPECT_NEAR(front + rear, w.car->settings().body.mass * 9.81f, 0.02f * front)
        << "at rest the wheels carry the car";
    w.car->body()->setVelocity({0, 0, 80.0f / 3.6f});
    w.key(Key::Down, true);
    w.seconds(0.5f);
    EXPECT_GT(w.car->wheel(FL).load + w.car->wheel(FR).load,
              1.3f * (w.car->wheel(RL).load + w.car->wheel(RR).load));
    w.key(Key::Down, false);
    w.key(Key::Up, true);
    w.key(Key::Left, true);
    w.seconds(0.6f);
    // A factor of 1.5 means that the right-hand wheels carry more than 60% of the total.
    EXPECT_GT(w.car->wheel(FR).load + w.car->wheel(RR).load,
              1.5f * (w.car->wheel(FL).load + w.car->wheel(RL).load))
        << "a left bend loads the right-hand wheels";
}

TEST(Vehicle, HeldAtTheLineUntilTheStartThenDrivenByModeAndRace) {
    VehicleWorld w;
    w.race.started = false;
    w.key(Key::Up, true);
    w.key(Key::Right, true);
    w.seconds(2.0f);
    EXPECT_LT(w.car->speedKmh(), 0.5f) << "held at the line";
    EXPECT_FLOAT_EQ(w.car->steerInput, 0.0f) << "no steering before the start";
    EXPECT_GT(w.car->engineRpm(), 3000.0f) << "but the engine revs";
    EXPECT_EQ(w.car->mode, VehicleMode::Player);

    // In AI mode before the start: left alone, still held.
    w.car->mode = VehicleMode::AICar;
    w.seconds(0.2f);
    EXPECT_EQ(w.car->mode, VehicleMode::AICar);
    EXPECT_LT(w.car->speedKmh(), 0.5f);

    // The race runs: the player drives.
    w.race.started = true;
    w.key(Key::Right, false);
    // The Up key has been down since before the start, so the car pulls away without a new key
    // press.
    w.seconds(2.0f);
    EXPECT_EQ(w.car->mode, VehicleMode::Player);
    EXPECT_GT(w.car->speedKmh(), 25.0f);
    w.key(Key::Right, true);
    w.seconds(0.5f);
    EXPECT_FLOAT_EQ(w.car->steerInput, 1.0f);
    w.car->mode = VehicleMode::AICar;  // while racing nothing else may drive it
    // A single frame must be enough for the controller to take the mode back.
    w.seconds(VehicleWorld::kFrame);
    EXPECT_EQ(w.car->mode, VehicleMode::Player);

    // The finish: the driver's values drive, the player's keys no longer do.
    w.key(Key::Right, false);
    // The player holds Left and still holds Up, while the driver steers right and brakes. With
    // opposite signs on both inputs, the values read below show whose commands won.
    w.key(Key::Left, true);
    w.driver.accel = -1.0f;
    w.driver.steer = 0.5f;
    w.race.finished = true;
    const float before = w.car->speedKmh();
    w.seconds(VehicleWorld::kFrame);
    EXPECT_EQ(w.car->mode, VehicleMode::AICar);
    EXPECT_FLOAT_EQ(w.car->throttleInput, -1.0f);
    EXPECT_FLOAT_EQ(w.car->steerInput, 0.5f);
    w.seconds(1.0f);
    EXPECT_LT(w.car->speedKmh(), before - 10.0f) << "the driver brakes";
    w.driver.accel = 0.2f;  // what the driver gives between braking points
    w.driver.steer = 2.0f;  // out of range: clamped
    // The small positive throttle keeps the car rolling forward after the braking, which the yaw
    // check needs: in reverse the same steering would turn it the other way.
    w.seconds(3.0f);
    EXPECT_FLOAT_EQ(w.car->steerInput, 1.0f);
    EXPECT_GT(forwardSpeed(*w.car), 1.0f);
    EXPECT_GT(w.car->body()->angularVelocity().y, 0.1f) << "turning right";
    EXPECT_EQ(w.car->mode, VehicleMode::AICar);
}

TEST(Vehicle, FreePlayWithoutARaceIsNeitherHeldNorCounted) {
    // The second argument leaves raceLink unset, so the flags changed below sit in a race object
    // the car has no connection to.
    VehicleWorld w(presets::coupe(), false);
    w.race.started = false;
    w.key(Key::Up, true);
    w.seconds(2.0f);
    EXPECT_GT(w.car->speedKmh(), 20.0f);
    w.race.finished = true;
    w.seconds(0.5f);
    EXPECT_EQ(w.car->mode, VehicleMode::Player);
    EXPECT_EQ(w.race.counter, 0);
    // The flag starts out true and clearPenalty() is what resets it, so finding it still set shows
    // that the car never made that call.
    EXPECT_TRUE(w.race.penalty);
}

TEST(Vehicle, CollisionsVibrateOnlyWhileVibrationActiveReadsZero) {
    struct Case {
        std::int32_t vibrationActive;
        bool vibrates;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.vibrationActive);
        VehicleWorld w;
        SceneObject* wall = w.world.scene().create("Wall");
        wall->transform().setPosition({0, 1, 25});
        wall->add<Collider>(Collider::Box{{10, 2, 1}});
        // Setting this after construction works because the controller fetches the preferences
        // through a callback instead of being handed them once.
        w.prefs.vibrationActive = c.vibrationActive;
        w.seconds(0.5f);
        w.car->body()->setVelocity({0, 0, 40.0f / 3.6f});
        // At 11.1 m/s half a second covers about 5.6 m, well short of the wall at z = 25, so a
        // pulse recorded by now could only come from the ground.
        w.seconds(0.5f);
        EXPECT_TRUE(w.haptics.pulses().empty()) << "rolling on the ground is no collision";
        w.seconds(2.5f);
        EXPECT_LT(w.car->body()->position().z, 25.0f) << "stopped by the wall";
        EXPECT_EQ(!w.haptics.pulses().empty(), c.vibrates);
        for (const auto& p : w.haptics.pulses()) {
            EXPECT_GT(p.strength, 0.0f);
            EXPECT_LE(p.strength, 1.0f);
            EXPECT_GT(p.seconds, 0.0f);
        }
    }
}

TEST(Vehicle, TiltSteeringFollowsTheSensitivityReadEveryStep) {
    VehicleWorld w;
    w.prefs.controlMode = ControlMode::Mobile;
    w.prefs.tiltSteering = true;
    w.prefs.sensitivity = 1.0f;
    // A sideways tilt of 0.15 steers 0.3 at sensitivity 1 and 0.6 at sensitivity 2, that is, twice
    // the tilt times the sensitivity.
    w.world.engine().input().setAcceleration({0.15f, 0.0f, -0.9f});
    w.seconds(0.5f);
    EXPECT_NEAR(w.car->steerInput, 0.3f, 1e-4f);
    w.prefs.sensitivity = 2.0f;  // the settings slider moved
    w.seconds(0.5f);
    EXPECT_NEAR(w.car->steerInput, 0.6f, 1e-4f);
    w.prefs.tiltSteering = false;  // back to the button set: the tilt no longer steers
    w.seconds(0.5f);
    // The device is still tilted by 0.15 here, so an exact zero shows that the reading is ignored,
    // not that it has gone.
    EXPECT_FLOAT_EQ(w.car->steerInput, 0.0f);
    w.car->touchButtons.left = true;
    w.seconds(1.0f);
    EXPECT_FLOAT_EQ(w.car->steerInput, -1.0f);
}

TEST(Vehicle, NitroBurnsTheReserveForExtraPush) {
    // Fast, in a tall gear, where the tyres can take the extra torque.
    auto run = [](bool nitro) {
        VehicleWorld w;
        w.seconds(0.5f);
        w.car->body()->setVelocity({0, 0, 150.0f / 3.6f});
        w.key(Key::Up, true);
        // The only difference between the two runs, so any gap in speed comes from the nitro.
        w.key(Key::N, nitro);
        w.seconds(2.0f);
        return std::pair{w.car->speedKmh(), w.car->shiftBoost};
    };
    const auto [plain, fullReserve] = run(false);
    const auto [boosted, spent] = run(true);
    EXPECT_GT(boosted, plain + 3.0f);
    EXPECT_FLOAT_EQ(fullReserve, 100.0f);
    // Two seconds of burning at drainRate per second, taken from a full reserve of 100. The rate
    // comes from default settings while the car is the coupe preset, so the two have to stay in
    // step.
    EXPECT_NEAR(spent, 100.0f - 2.0f * VehicleSettings{}.nitro.drainRate, 1.0f);

    // From a town speed in a low gear, for every car: the burn holds the gear up to the limiter
    // (a change only ever comes near the redline) and leaves the car faster, never slower.
    for (const VehicleSettings& settings : VehicleCatalogue::allSettings()) {
        SCOPED_TRACE(settings.name);
        auto pull = [&settings](bool nitro) {
            VehicleWorld w(settings);
            w.key(Key::Up, true);
            // Stops at 70 km/h, or after 20 seconds so that a car too slow to get there cannot
            // hang the test.
            for (int i = 0; i < 20 * 50 && w.car->speedKmh() < 70.0f; ++i)
                w.seconds(VehicleWorld::kFrame);
            w.key(Key::N, nitro);
            // The huge start value doubles as the mark for no change seen, which the check after
            // both runs tests for.
            float changedAt = 1e9f;  // rpm just before the lowest change made
            float rpm = w.car->engineRpm();
            bool shifting = w.car->isShifting();
            for (int i = 0; i < 100; ++i) {
                w.seconds(VehicleWorld::kFrame);
                // Catches only the step in which a change begins. rpm is refreshed at the end of
                // the loop, so here it still holds the engine speed from the step before;
                // refreshing it earlier would record a value from within the change.
                if (!shifting && w.car->isShifting())
                    changedAt = std::min(changedAt, rpm);
                shifting = w.car->isShifting();
                rpm = w.car->engineRpm();
            }
            return std::pair{w.car->speedKmh(), changedAt};
        };
        const auto [without, changeWithout] = pull(false);
        const auto [with, changeWith] = pull(true);
        EXPECT_GT(with, without + 3.0f);
        if (changeWith < 1e9f) {
            EXPECT_GT(changeWith, settings.engine.redlineRpm - 400.0f) << "no early change under nitro";
        }
    }

    // Empty, it burns whatever trickles back in; let go, the reserve refills slowly.
    VehicleWorld w;
    w.key(Key::Up, true);
    w.key(Key::N, true);
    w.car->shiftBoost = 0.0f;
    w.seconds(1.0f);
    // The key is still down, so what refills is burnt again and the reserve cannot build up.
    EXPECT_LT(w.car->shiftBoost, 0.2f);
    w.key(Key::N, false);
    const float low = w.car->shiftBoost;
    w.seconds(1.0f);
    EXPECT_FALSE(w.car->nitroActive());
    // One second of refilling adds refillRate once to the level read at release.
    EXPECT_NEAR(w.car->shiftBoost, low + w.car->settings().nitro.refillRate, 0.1f);
    // At the line nothing burns.
    w.race.started = false;
    w.key(Key::N, true);
    w.seconds(0.5f);
    EXPECT_FALSE(w.car->nitroActive());
    // The N key is down, yet the input itself must read false: the hold at the line suppresses the
    // command as well as the burn.
    EXPECT_FALSE(w.car->nitroInput);
}

TEST(Vehicle, InputsThatAreNotNumbersNeverReachThePhysics) {
    VehicleWorld w;
    w.race.finished = true;  // the driver's values drive
    w.driver.accel = std::numeric_limits<float>::quiet_NaN();
    // Infinity has to end up as 0, just like NaN, and not be clamped to full lock. The finite 1e30
    // further down is clamped to 1 instead.
    w.driver.steer = std::numeric_limits<float>::infinity();
    w.seconds(1.0f);
    EXPECT_FLOAT_EQ(w.car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(w.car->steerInput, 0.0f);
    w.driver.accel = 1e30f;
    w.driver.steer = -1e30f;
    w.seconds(2.0f);
    EXPECT_FLOAT_EQ(w.car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(w.car->steerInput, -1.0f);
    const glm::vec3 p = w.car->body()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(w.car->speedKmh()));
    EXPECT_TRUE(std::isfinite(w.car->engineRpm()));
    EXPECT_FALSE(w.car->enableAutopilot({{{glm::vec3(0.0f), false}}, false})) << "one point is no path";
}

TEST(Vehicle, RightsItselfAfterAFewSecondsOnItsRoof) {
    VehicleWorld w;
    w.seconds(0.5f);
    // The right-hand factor applies first: a 30 degree yaw, then a half roll about the world z
    // axis. The nose goes from (0, 0, 1) to (0.5, 0, 0.87) and ends at (-0.5, 0, 0.87).
    const glm::quat roof = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)) *
                           glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    w.car->body()->place({5, 1.5f, 5}, roof);
    glm::vec3 was = roof * glm::vec3(0, 0, 1);
    // Headings are compared on the ground plane only, so the vertical part is removed, and the
    // vector is normalised again where it is used.
    was.y = 0.0f;
    const float delay = w.car->settings().assists.selfRightDelay;
    w.seconds(delay - 0.5f);
    EXPECT_LT((w.car->body()->rotation() * glm::vec3(0, 1, 0)).y, 0.0f) << "not before the delay";
    // Ends two seconds past the delay, which leaves time for the righting and for settling on all
    // four wheels.
    w.seconds(2.5f);
    const glm::quat q = w.car->body()->rotation();
    EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.99f);
    EXPECT_EQ(w.car->simulation().groundedWheels(), 4);
    EXPECT_NEAR(w.car->body()->position().x, 5.0f, 0.5f);
    // It keeps the heading it had, not a new one.
    const glm::vec3 heading = q * glm::vec3(0, 0, 1);
    // A dot product of 0.95 allows roughly 18 degrees of drift from the old heading.
    EXPECT_GT(glm::dot(heading, glm::normalize(was)), 0.95f);
}

TEST(Vehicle, PutToSleepAndPlacedTheCarDropsOntoItsWheels) {
    VehicleWorld w;
    w.key(Key::Up, true);
    w.seconds(2.0f);
    w.key(Key::Up, false);
    // What the driver does to put the car back on the track.
    w.car->body()->sleep();
    // The pose is written to the scene object and not to the body, so this also checks that a
    // sleeping body takes over a transform set from outside.
    w.car->object().transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    w.car->object().transform().setPosition({-20, 1, 0});
    w.seconds(2.0f);
    EXPECT_LT(w.car->speedKmh(), 1.0f);
    EXPECT_NEAR(w.car->body()->position().x, -20.0f, 0.2f);
    // At rest the car's origin lies slightly below ground level, so a car still hanging at the
    // placed height of 1 would fail here.
    EXPECT_LT(w.car->body()->position().y, 0.0f);
    EXPECT_EQ(w.car->simulation().groundedWheels(), 4);
}

TEST(Vehicle, DescribesItsRoleValuesForTheFieldDump) {
    VehicleWorld w;
    SceneObject* view = w.world.scene().create("Bonnet View");
    w.car->cameraView.switchViewPoints.push_back(view);
    w.seconds(0.1f);
    Fields f;
    w.car->describe(f);
    const auto& v = f.values();
    EXPECT_EQ(v["mode"], "Player");
    EXPECT_EQ(v["gear"], 1);
    // List entries are flattened into dotted keys ending in their index, and an object reference
    // is written as its name under "ref".
    EXPECT_EQ(v["cameraView.switchViewPoints.0"]["ref"], "Bonnet View");
    EXPECT_EQ(v["cameraView.distance"], 5.0);
    // Only the presence of these keys is checked, because their values depend on the state of the
    // run.
    for (const char* key : {"throttleInput", "steerInput", "handbrakeInput", "nitroInput", "speed", "rpm",
                            "shiftBoost", "shifting", "driver"}) {
        EXPECT_TRUE(v.contains(key)) << key;
    }
}

}  // namespace
}  // namespace sw
