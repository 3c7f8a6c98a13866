#include "vehicle/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "vehicle/vehicle_world.h"

namespace sw {
namespace {

using testing_vehicle::VehicleWorld;

constexpr float kPi = std::numbers::pi_v<float>;

// A closed circle through the origin, heading +Z there and bending right (or left).
Autopilot::Path circle(float radius, bool right = true) {
    Autopilot::Path p;
    p.closed = true;
    for (int i = 0; i < 64; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 64.0f;
        const float x = radius - radius * std::cos(a);
        p.points.push_back({glm::vec3(right ? x : -x, 0.0f, radius * std::sin(a)), false});
    }
    return p;
}

// Two straights joined by two half circles, driven anticlockwise seen from above (left bends),
// with a braking point at the end of each straight.
Autopilot::Path oval(float straight, float radius) {
    Autopilot::Path p;
    p.closed = true;
    const float step = 5.0f;
    auto add = [&](glm::vec3 at, bool braking = false) { p.points.push_back({at, braking}); };
    for (float z = 0.0f; z < straight; z += step)
        add({0, 0, z}, z + step >= straight);
    for (int i = 0; i < 16; ++i) {
        const float a = kPi * static_cast<float>(i) / 16.0f;
        add({-radius + radius * std::cos(a), 0, straight + radius * std::sin(a)});
    }
    for (float z = straight; z > 0.0f; z -= step)
        add({-2.0f * radius, 0, z}, z - step <= 0.0f);
    for (int i = 0; i < 16; ++i) {
        const float a = kPi * static_cast<float>(i) / 16.0f;
        add({-radius - radius * std::cos(a), 0, -radius * std::sin(a)});
    }
    return p;
}

float distanceToPath(const Autopilot::Path& path, const glm::vec3& at) {
    float best = std::numeric_limits<float>::infinity();
    const std::size_t n = path.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 a = path.points[i].position;
        const glm::vec3 b = path.points[(i + 1) % n].position;
        const float t = std::clamp(glm::dot(at - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(glm::vec2(at.x, at.z) -
                                          glm::vec2(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t)));
    }
    return best;
}

// Body slip in degrees, + when the nose points further into a right-hand bend than the travel.
float slipAngle(const VehicleController& car) {
    const glm::quat q = car.body()->rotation();
    const glm::vec3 v = car.body()->velocity();
    return -std::atan2(glm::dot(v, q * glm::vec3(1, 0, 0)), glm::dot(v, q * glm::vec3(0, 0, 1))) * 180.0f /
           kPi;
}

TEST(Vehicle, AutopilotHoldsADriftRoundACircleWhileTheGateIsOpen) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right-hand circle" : "left-hand circle");
        VehicleWorld w;
        const Autopilot::Path path = circle(25.0f, right);
        ASSERT_TRUE(w.car->enableAutopilot(path));
        // Pull away, pick up speed and throw it in.
        for (int i = 0;
             i < 10 * 50 && !(w.car->autopilot()->drifting() && std::abs(slipAngle(*w.car)) > 15.0f); ++i) {
            w.seconds(VehicleWorld::kFrame);
        }
        w.seconds(1.0f);
        ASSERT_TRUE(w.car->autopilot()->drifting());

        // Five seconds of drift, counted while the race keeps the gate open.
        w.race.gate = true;
        int previous = w.race.counter;
        int climbed = 0;
        for (int i = 0; i < 5 * 50; ++i) {
            w.seconds(VehicleWorld::kFrame);
            ASSERT_TRUE(w.race.gate);
            const int now = w.race.counter;
            EXPECT_GE(now, previous) << "the slide never fails its speed and slide tests";
            climbed += now - previous;
            previous = now;
            const float slip = right ? slipAngle(*w.car) : -slipAngle(*w.car);
            EXPECT_GT(slip, 10.0f);
            EXPECT_LT(slip, 50.0f);
            EXPECT_GT(w.car->speedKmh(), 30.0f);
            EXPECT_LT(distanceToPath(path, w.car->body()->position()), 6.0f);
            EXPECT_TRUE(w.car->smoke(2).emitting() && w.car->smoke(3).emitting());
        }
        EXPECT_GT(climbed, 2 * 5 * 50 * 9 / 10) << "both rear wheels count in nearly every step";

        // The race closes the gate: the counter stops, the drift goes on.
        w.race.gate = false;
        const int closedAt = w.race.counter;
        for (int i = 0; i < 50; ++i)
            w.world.frames(1);
        EXPECT_LE(w.race.counter, closedAt);
        EXPECT_TRUE(w.car->autopilot()->drifting());
    }
}

TEST(Vehicle, AutopilotDrivesALapBrakingForTheBends) {
    VehicleWorld w;
    const Autopilot::Path path = oval(150.0f, 30.0f);
    ASSERT_TRUE(w.car->enableAutopilot(path));
    w.car->autopilot()->settings.drift = false;
    float fastest = 0.0f;
    float farthest = 0.0f;
    float atBrakingPoint = 0.0f;
    bool passedHalf = false;
    bool lapped = false;
    for (int i = 0; i < 60 * 50 && !lapped; ++i) {
        w.seconds(VehicleWorld::kFrame);
        const glm::vec3 p = w.car->body()->position();
        fastest = std::max(fastest, w.car->speedKmh());
        farthest = std::max(farthest, distanceToPath(path, p));
        if (std::abs(p.z - 150.0f) < 1.5f && p.x > -5.0f)
            atBrakingPoint = w.car->speedKmh();
        passedHalf = passedHalf || p.x < -40.0f;
        lapped = passedHalf && p.x > -5.0f && p.z > 0.0f && p.z < 20.0f;
    }
    EXPECT_TRUE(lapped);
    EXPECT_GT(fastest, 100.0f) << "flat out on the straights";
    EXPECT_LT(atBrakingPoint, w.car->autopilot()->settings.brakingPointSpeed + 8.0f);
    EXPECT_LT(farthest, 5.0f) << "on the road all the way";

    // And with drifting allowed it slides the long bends, on the road as well.
    w.car->autopilot()->settings.drift = true;
    bool drifted = false;
    farthest = 0.0f;
    for (int i = 0; i < 30 * 50; ++i) {
        w.seconds(VehicleWorld::kFrame);
        drifted = drifted || (w.car->autopilot()->drifting() && std::abs(slipAngle(*w.car)) > 15.0f);
        farthest = std::max(farthest, distanceToPath(path, w.car->body()->position()));
    }
    EXPECT_TRUE(drifted);
    EXPECT_LT(farthest, 10.0f);
}

// A straight road along +Z with a wall beside it on each side, and a car that slid to a stop with
// its nose against one of them, square to the road: the autopilot backs away, turning its nose
// round, and drives on down the road.
TEST(Vehicle, AutopilotBacksAwayFromAWallItFacesAndDrivesOn) {
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0.0f ? "wall on the right, facing right" : "wall on the left, facing left");
        VehicleWorld w(presets::hatchback());
        for (const float wallSide : {1.0f, -1.0f}) {
            SceneObject* wall = w.world.scene().create("Wall");
            wall->transform().setPosition({wallSide * 9.4f, 0.6f, 150.0f});
            wall->add<Collider>(Collider::Box{{0.8f, 1.2f, 400.0f}});
        }
        w.world.frames(1);
        Autopilot::Path road;
        for (float z = -20.0f; z <= 400.0f; z += 10.0f)
            road.points.push_back({{0.0f, 0.0f, z}, false});
        // The nose a hand's breadth from the wall's face at x = ±9.
        w.car->body()->place({side * 6.6f, 0.05f, 0.0f},
                             glm::angleAxis(side * kPi * 0.5f, glm::vec3(0, 1, 0)));
        w.seconds(0.5f);
        ASSERT_TRUE(w.car->enableAutopilot(road));
        float driven = 0.0f;
        for (int i = 0; i < 10 * 50 && driven < 25.0f; ++i) {
            w.seconds(VehicleWorld::kFrame);
            driven = w.car->body()->position().z;
        }
        EXPECT_GE(driven, 25.0f) << "on down the road within 10 s, at x = " << w.car->body()->position().x;
        const glm::vec3 facing = w.car->body()->rotation() * glm::vec3(0, 0, 1);
        EXPECT_GT(facing.z, std::cos(30.0f * kPi / 180.0f)) << "facing along it";
    }
}

// The corners' speeds are planned once for the settings; a braking point made slower while
// driving is braked for at once.
TEST(Vehicle, AutopilotPlansWithTheSettingsOfTheMoment) {
    Autopilot::Path road;
    for (float z = 0.0f; z <= 500.0f; z += 10.0f)
        road.points.push_back({{0.0f, 0.0f, z}, z == 100.0f});
    Autopilot pilot(road);
    Autopilot::State car;
    car.position = {0.0f, 0.0f, 70.0f};
    car.velocity = {0.0f, 0.0f, 22.0f};  // 30 m before the braking point
    EXPECT_GT(pilot.drive(car, 0.02f).throttle, 0.0f) << "60 km/h there is still far below";
    pilot.settings.brakingPointSpeed = 5.0f;
    EXPECT_LT(pilot.drive(car, 0.02f).throttle, 0.0f) << "5 km/h there needs the brakes now";
    pilot.settings.brakingPointSpeed = 60.0f;
    EXPECT_GT(pilot.drive(car, 0.02f).throttle, 0.0f);
}

TEST(Vehicle, AutopilotRefusesPathsItCannotDrive) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Autopilot::Path path;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one point", {{{glm::vec3(0.0f), false}}, false}},
        {"a point that is not a number", {{{glm::vec3(0.0f), false}, {glm::vec3(nan, 0, 1), false}}, false}},
        {"two points in one place",
         {{{glm::vec3(1.0f), false}, {glm::vec3(1.0f), false}, {glm::vec3(5.0f), false}}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Autopilot pilot(c.path);
        EXPECT_FALSE(pilot.problem().empty());
        const Autopilot::Output out = pilot.drive({}, 0.02f);
        EXPECT_EQ(out.throttle, 0.0f);
        EXPECT_EQ(out.steer, 0.0f);
    }
    EXPECT_TRUE(Autopilot(circle(20.0f)).problem().empty());
}

}  // namespace
}  // namespace sw
