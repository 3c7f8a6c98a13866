#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "game/race/lap_progress.h"
#include "vehicle/driver_link.h"

namespace sw {
class SceneObject;
class VehicleController;
}  // namespace sw

namespace game {

class AINode;

// The vehicle's driver and lap timer: runs the lap clock and detects the finish, follows the node
// chain, raises the wrong-way and brake warnings, puts the vehicle back on the track, and works
// out the throttle, steering and brake the vehicle uses when it drives itself after the finish.
class AIVehicle : public sw::Behaviour, public sw::DriverLink {
  public:
    static constexpr float kDefaultNextNodeDistance = 5.0f;  ///< m
    /// m: a vehicle further than this from the node it heads for is put back on the track.
    static constexpr float kStrayDistance = 5.0f * kDefaultNextNodeDistance;

    float steerSpeed = 1.0f;  ///< steering smoothing; each frame moves by steerSpeed / 3
    float nextNodeDistance = kDefaultNextNodeDistance;  ///< m: arrival radius when driving itself; ×5 strays
    sw::SceneObject* frontPoint = nullptr;  ///< a point at the vehicle's front, used by every node test
    sw::SceneObject* currentNode = nullptr;
    sw::SceneObject* nextNode = nullptr;
    sw::SceneObject* wrongNode = nullptr;  ///< where the vehicle is put back on the track
    std::int32_t currentLap = 0;           ///< frames in which the finish flag was found set
    float playerCurrentTime = 0.0f;        ///< s, the running lap clock
    float playerBestTime = 0.0f;           ///< s, 0: none yet
    float AIAccel = 0.0f;                  ///< throttle when driving itself; negative brakes
    float AISteer = 0.0f;                  ///< −65/60 … +65/60
    bool AIBrake = false;

    [[nodiscard]] const char* typeName() const override { return "AIVehicle"; }
    void describe(sw::Fields& f) const override;

    // What the vehicle reads while it drives itself.
    [[nodiscard]] float aiAccel() const override { return AIAccel; }
    [[nodiscard]] float aiSteer() const override { return AISteer; }
    [[nodiscard]] bool aiBrake() const override { return AIBrake; }

    /// Puts the vehicle back at the respawn node, 1 m above it, facing along the road.
    void putBackOnTrack();

    /// Fast at a braking node while steering: the warning is raised and the driver brakes.
    [[nodiscard]] static bool brakeWarning(float aiSteer, float speedKmh, bool brakingNode) {
        return aiSteer != 0.0f && speedKmh > 70.0f && brakingNode;
    }

  private:
    void start() override;
    void update() override;
    void onTriggerEnter(sw::SceneObject& other) override;

    void driveStep();
    void followChainAsPlayer(const glm::vec3& front);
    void followChainAsDriver(const glm::vec3& front);
    void steer();

    /// Writes the finish flag once the line has been touched after an honest lap.
    void checkFinish();

    sw::VehicleController* vehicle_ = nullptr;
    LapProgress lap_;
    const sw::SceneObject* finishTouched_ = nullptr;  ///< the line last touched, while it may still count
    float finishTouchTime_ = 0.0f;                    ///< s it may still count for
    bool goNextNode_ = true;
    std::int32_t carPreviousNodes_ = 0;
    float targetAngle_ = 0.0f;
};

}  // namespace game
