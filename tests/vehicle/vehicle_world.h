#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/recording_haptics.h"
#include "support/test_world.h"
#include "vehicle/driver_link.h"
#include "vehicle/race_link.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_presets.h"

namespace sw::testing_vehicle {

// The race state a vehicle test controls directly.
class FakeRace : public RaceLink {
  public:
    bool started = true;
    bool finished = false;
    bool gate = true;
    std::int32_t counter = 0;
    bool penalty = true;

    /// What the race controller does each frame: re-open the gate once a second has passed
    /// without a scored drift (a counter above 100).
    void frame(float dt) {
        if (counter > 100) {
            coolDown = 1.0f;
        } else if (coolDown > 0.0f) {
            coolDown = std::max(0.0f, coolDown - dt);
        } else {
            gate = true;
        }
    }
    float coolDown = 1.0f;

    [[nodiscard]] bool raceStarted() const override { return started; }
    [[nodiscard]] bool raceFinished() const override { return finished; }
    [[nodiscard]] bool& driftGate() override { return gate; }
    [[nodiscard]] std::int32_t& driftCounter() override { return counter; }
    void clearPenalty() override { penalty = false; }
};

class FakeDriver : public DriverLink {
  public:
    float accel = 0.0f;
    float steer = 0.0f;
    bool brake = false;
    [[nodiscard]] float aiAccel() const override { return accel; }
    [[nodiscard]] float aiSteer() const override { return steer; }
    [[nodiscard]] bool aiBrake() const override { return brake; }
};

// One car on a wide flat ground, one physics step per frame. The race link, prefs and haptics
// are the fixture's own, so a test sets them as the game would.
class VehicleWorld {
  public:
    explicit VehicleWorld(const VehicleSettings& settings = presets::coupe(), bool withRace = true)
        : world(kFrame) {
        world.load([&](Scene& s) {
            SceneObject* ground = s.create("Ground");
            ground->transform().setPosition({0, -0.5f, 0});
            ground->add<Collider>(Collider::Box{{4000, 1, 4000}});
            SceneObject* root = s.create("Car");
            root->transform().setPosition({0, 0.05f, 0});
            car = buildVehicle(*root, settings);
        });
        if (withRace)
            car->raceLink = [this] { return &race; };
        car->controlPrefs = [this] { return prefs; };
        car->haptics = &haptics;
        car->driver = &driver;
    }

    void key(Key k, bool down) { world.engine().input().setKey(k, down); }
    /// Frames of one physics step each, with the race's own per-frame gate handling.
    void seconds(float s) {
        const int n = static_cast<int>(s / kFrame + 0.5f);
        for (int i = 0; i < n; ++i) {
            world.frames(1);
            race.frame(kFrame);
        }
    }
    static constexpr float kFrame = 1.0f / 50.0f;

    test::TestWorld world;
    VehicleController* car = nullptr;
    FakeRace race;
    FakeDriver driver;
    PlayerControls::Prefs prefs;
    RecordingHaptics haptics;
};

inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

/// Body slip in degrees, + when the nose points right of the travel (a right-hand drift).
inline float slipOf(const VehicleController& car) {
    const glm::quat q = car.body()->rotation();
    const glm::vec3 v = car.body()->velocity();
    return -std::atan2(glm::dot(v, q * glm::vec3(1, 0, 0)), glm::dot(v, q * glm::vec3(0, 0, 1))) * kRadToDeg;
}

/// Yaw rate in degrees a second, + turning right.
inline float yawRateOf(const VehicleController& car) {
    return glm::dot(car.body()->angularVelocity(), car.body()->rotation() * glm::vec3(0, 1, 0)) * kRadToDeg;
}

}  // namespace sw::testing_vehicle
