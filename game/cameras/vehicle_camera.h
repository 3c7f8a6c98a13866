#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/ray_cache.h"

namespace sw {
class SceneObject;
}

namespace game {

// The race's camera: a chase view behind the vehicle (index −1), fixed views glued to the
// vehicle's switch-view points (0 … N−1) and a trackside view a few nodes ahead (any other index).
// It places itself after every frame's updates.
class VehicleCamera : public sw::Behaviour {
  public:
    static VehicleCamera* manage;

    float smooth = 0.3f;                ///< s, smoothing time of the chase view's yaw and pitch
    float distance = 5.0f;              ///< m behind the pivot
    float height = 1.0f;                ///< m, pivot above the target's origin
    float angle = 20.0f;                ///< degrees added to the target's pitch
    std::uint32_t lineOfSightMask = 0;  ///< layers that block the chase view
    sw::SceneObject* target = nullptr;
    /// The vehicle's own list of switch-view points (the very list, not a copy).
    std::vector<sw::SceneObject*>* cameraSwitchView = nullptr;
    bool farCameraView = false;
    glm::vec3 farCameraPosition{0.0f};
    glm::vec3 velocity{0.0f};  ///< x pitch, y yaw smoothing velocities, degrees per second
    float Xsmooth = 0.0f;
    float farDistance = 0.0f;
    float zAngleAmount = 0.0f;
    float currentDistance = 0.0f;
    std::int32_t Switch = -1;  ///< view index

    [[nodiscard]] const char* typeName() const override { return "VehicleCamera"; }
    void describe(sw::Fields& f) const override;

    /// The camera-view control: chase → fixed views → trackside → chase.
    void CameraSwitch();
    /// Updates and returns the chase view's roll from the device tilt, degrees.
    float AccelerationAngle();
    /// How far the camera may stand from `target` along `direction` before something blocks it.
    float AdjustLineOfSight(const glm::vec3& target, const glm::vec3& direction);

  private:
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    void chaseView(float dt);
    void fixedView(float dt);
    void tracksideView(float dt);
    [[nodiscard]] int switchViewCount() const;
    /// Six next-node steps from a node, plus a random lift and spread.
    [[nodiscard]] glm::vec3 tracksidePoint(sw::SceneObject* from, float minUp, float maxUp);
    /// The track node closest to a point; nullptr on a track without nodes.
    [[nodiscard]] sw::SceneObject* nearestNode(const glm::vec3& at) const;
    void setFieldOfView(float degrees);
    void setFlareStrength(float strength);

    /// The line of sight is cast again from nearly the same place every frame. A long ray that
    /// swings with the car's heading and moves on half a metre a frame: a wide box reaching far
    /// ahead is gathered less often, at little more cost a ray (2 m, 20 moves: fewest
    /// instructions of those measured on five levels).
    sw::RayCache lineOfSightRays_ = [] {
        sw::RayCache c;
        c.margin = 2.0f;
        c.lead = 20.0f;
        return c;
    }();
};

}  // namespace game
