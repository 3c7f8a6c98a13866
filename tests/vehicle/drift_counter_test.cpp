/*
 * Steps a DriftCounter by hand against a FakeRace and checks what it does to the race's counter,
 * gate and penalty flag. A table first tries single steps, each from a count of 5. Longer runs
 * then follow one slide through its smoke: sliding steps build up the count, gripping steps let
 * the smoke fade, and the count and gate survive until the fade has ended. The last test lifts the
 * wheels off the ground and then steps with no race at all.
 */
#include "vehicle/drift_counter.h"

#include <gtest/gtest.h>

#include "vehicle/vehicle_world.h"

namespace sw {
namespace {

using testing_vehicle::FakeRace;

constexpr float kThreshold = 0.2f;
constexpr float kFade = 0.6f;
constexpr float kStep = 0.02f;

// Unscoped on purpose, so the names work as array indices and compare with a plain int. The rear
// pair must stay last, because onTheGround marks a wheel as rear by i >= RL.
enum : int { FL, FR, RL, RR };

DriftCounter::Step onTheGround(float speedKmh) {
    DriftCounter::Step s;
    for (int i = 0; i < 4; ++i) {
        s.wheels[static_cast<std::size_t>(i)].grounded = true;
        s.wheels[static_cast<std::size_t>(i)].rear = i >= RL;
    }
    // The throttle is positive, so a case built from this step is not braking unless it asks for
    // it.
    s.speedKmh = speedKmh;
    s.throttle = 0.5f;
    return s;
}

TEST(Vehicle, DriftCountingFollowsTheSlidingWheels) {
    struct Case {
        const char* what;
        DriftCounter::Step step;
        bool gateBefore;
        int counterAfter;  // from 5
        bool gateAfter;
    };
    // Takes the step by value and hands back the changed copy, so the helpers can be nested and no
    // case alters another. Wheels not named in the list keep the slide they had.
    auto with = [](DriftCounter::Step s, std::initializer_list<std::pair<int, float>> slides) {
        for (auto [wheel, slide] : slides)
            s.wheels[static_cast<std::size_t>(wheel)].sidewaysSlide = slide;
        return s;
    };
    auto handbrake = [](DriftCounter::Step s) {
        s.handbrake = true;
        return s;
    };
    auto braking = [](DriftCounter::Step s) {
        s.throttle = -0.4f;
        return s;
    };
    auto airborne = [](DriftCounter::Step s, int wheel) {
        s.wheels[static_cast<std::size_t>(wheel)].grounded = false;
        return s;
    };
    // An open gate leads to one of three results: the count grows by the number of sliding wheels
    // (5 to 7 for two, 5 to 9 for four), stays at 5 when nothing counts, or drops to 0 with the
    // gate closed when the drift fails. With the handbrake or the brakes on, a slide of 0.15
    // counts although it is under kThreshold.
    const Case cases[] = {
        {"two rear wheels past the threshold count two", with(onTheGround(50), {{RL, 0.3f}, {RR, -0.3f}}),
         true, 7, true},
        {"a closed gate counts nothing", with(onTheGround(50), {{RL, 0.3f}, {RR, 0.3f}}), false, 5, false},
        {"too slow: the slide fails and closes the gate", with(onTheGround(15), {{RL, 0.3f}}), true, 0,
         false},
        {"20 km/h is not above 20", with(onTheGround(20), {{RL, 0.3f}}), true, 0, false},
        {"a rear slide under the threshold is not a slide", with(onTheGround(50), {{RL, 0.15f}}), true, 5,
         true},
        {"a front wheel sliding on the throttle is not a slide", with(onTheGround(50), {{FL, 0.5f}}), true, 5,
         true},
        {"handbrake on a straight: slide 0.05 fails",
         handbrake(with(onTheGround(50), {{RL, 0.05f}, {RR, 0.05f}})), true, 0, false},
        {"handbrake with 0.1 exactly still fails", handbrake(with(onTheGround(50), {{RL, 0.1f}, {RR, 0.1f}})),
         true, 0, false},
        {"handbrake into a bend counts the rear wheels",
         handbrake(with(onTheGround(50), {{RL, 0.15f}, {RR, 0.15f}})), true, 7, true},
        {"braking makes every wheel a sliding wheel",
         braking(with(onTheGround(50), {{FL, 0.15f}, {FR, 0.15f}, {RL, 0.15f}, {RR, 0.15f}})), true, 9, true},
        {"braking in a straight line fails", braking(onTheGround(50)), true, 0, false},
        {"a wheel in the air does not count", airborne(with(onTheGround(50), {{RL, 0.5f}}), RL), true, 5,
         true},
        {"standing still nothing slides", handbrake(onTheGround(0.2f)), true, 5, true},
    };
    // A new race and counter for each case, so no smoke or gate is left over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRace race;
        race.counter = 5;
        race.gate = c.gateBefore;
        DriftCounter counter;
        counter.step(c.step, &race, kThreshold, kFade, kStep);
        EXPECT_EQ(race.counter, c.counterAfter);
        EXPECT_EQ(race.gate, c.gateAfter);
    }
}

TEST(Vehicle, ASlideEndsForTheCounterWhenItsSmokeHasFaded) {
    FakeRace race;
    DriftCounter counter;
    const DriftCounter::Step sliding = [] {
        DriftCounter::Step s = onTheGround(60);
        s.wheels[RL].sidewaysSlide = 0.4f;
        s.wheels[RL].smoke = 0.8f;
        return s;
    }();
    const DriftCounter::Step gripping = onTheGround(60);

    // One sliding wheel adds one per step, so 50 steps give 50. The wheel's smoke value of 0.8
    // becomes the intensity.
    for (int i = 0; i < 50; ++i)
        counter.step(sliding, &race, kThreshold, kFade, kStep);
    EXPECT_EQ(race.counter, 50);
    EXPECT_TRUE(counter.smoke(RL).emitting());
    EXPECT_FLOAT_EQ(counter.smoke(RL).intensity(), 0.8f);
    EXPECT_FALSE(counter.smoke(FL).emitting());

    // Grip comes back: the smoke thins out and the counter waits for it.
    const int fadeSteps = static_cast<int>(kFade / kStep + 0.5f);
    // fadeSteps is 0.6 / 0.02 = 30; the added 0.5 rounds, as the float quotient may fall just
    // short of 30. After 29 gripping steps the count still stands, and the 30th clears it.
    for (int i = 0; i < fadeSteps - 1; ++i)
        counter.step(gripping, &race, kThreshold, kFade, kStep);
    EXPECT_EQ(race.counter, 50);
    EXPECT_TRUE(race.gate);
    EXPECT_TRUE(counter.smoke(RL).fading());
    EXPECT_GT(counter.smoke(RL).intensity(), 0.0f);
    EXPECT_LT(counter.smoke(RL).intensity(), 0.8f);
    counter.step(gripping, &race, kThreshold, kFade, kStep);
    EXPECT_EQ(race.counter, 0);
    EXPECT_FALSE(race.gate);
    EXPECT_FLOAT_EQ(counter.smoke(RL).intensity(), 0.0f);

    // Sliding again before the smoke is gone carries the drift on.
    race.gate = true;
    // The count restarts from 0 with the gate opened by hand. Ten sliding steps, 15 gripping ones
    // (half the fade) and ten more sliding give 10 + 10 = 20: the pause adds nothing and loses
    // nothing.
    for (int i = 0; i < 10; ++i)
        counter.step(sliding, &race, kThreshold, kFade, kStep);
    for (int i = 0; i < fadeSteps / 2; ++i)
        counter.step(gripping, &race, kThreshold, kFade, kStep);
    for (int i = 0; i < 10; ++i)
        counter.step(sliding, &race, kThreshold, kFade, kStep);
    EXPECT_EQ(race.counter, 20);
    EXPECT_TRUE(race.gate);
}

TEST(Vehicle, WheelsOnTheGroundClearThePenaltyAndNoRaceCountsNothing) {
    FakeRace race;
    DriftCounter counter;
    DriftCounter::Step flying = onTheGround(80);
    // With no wheel on the ground a single step sets the penalty, and a single grounded step
    // clears it.
    for (auto& w : flying.wheels)
        w.grounded = false;
    counter.step(flying, &race, kThreshold, kFade, kStep);
    EXPECT_TRUE(race.penalty);
    counter.step(onTheGround(80), &race, kThreshold, kFade, kStep);
    EXPECT_FALSE(race.penalty);

    // Free play: the smoke still runs.
    DriftCounter::Step s = onTheGround(60);
    s.wheels[RR].sidewaysSlide = 0.5f;
    counter.step(s, nullptr, kThreshold, kFade, kStep);
    EXPECT_TRUE(counter.smoke(RR).emitting());
    EXPECT_TRUE(counter.sliding(RR));
}

}  // namespace
}  // namespace sw
