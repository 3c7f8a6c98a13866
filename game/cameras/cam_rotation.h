#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/cameras/every_frame_options.h"

namespace sw {
class Fields;
class SceneObject;
}  // namespace sw

namespace game {

// The orbit of MyCamera: drag to turn round the target, scroll (or drag with the middle button and
// Left Alt + Left Control) to zoom, and after a pause the view turns slowly by itself. A new target
// is first flown to: the camera glides over and takes no input until it has arrived. Every rate is
// per orbit step, whatever slot the step runs in.
class CamRotation {
  public:
    bool Enable = true;      ///< orbiting on; when off, the camera is left where it is
    bool GetInput = true;    ///< drag, zoom and scroll accepted
    float Optimizer = 0.5f;  ///< m per axis: the fly-to phase ends this close to the orbit position
    bool Arrange = true;     ///< fly-to phase
    bool idleRotation = true;
    bool useCurrentLoc = true;  ///< the first orbit angles come from the camera's placement
    everyFrameOptions Frame = everyFrameOptions::EveryPhysicsStep;
    sw::SceneObject* targetObject = nullptr;
    glm::vec3 targetOffset{0.0f, -0.75f, 0.0f};  ///< subtracted from the orbit position
    float averageDistance = 8.0f;                ///< m: the first distance
    glm::vec2 DistanceMinMax{7.0f, 12.0f};       ///< m, nearest and farthest zoom
    glm::vec2 YLimit{-3.0f, 25.0f};              ///< degrees, lowest and highest pitch
    glm::vec2 sensivety{200.0f, 200.0f};         ///< drag: x for yaw, y for pitch
    std::int32_t zoomSpeed = 40;
    float zoomDampening = 5.0f;  ///< how fast the distance and a drag turn follow
    float idleWait = 1.0f;       ///< idle time before the view turns by itself
    float idleSpeed = 200.0f;
    glm::vec2 RoationMinMax{47.0f, 10.4f};  ///< the orbit angles in degrees: x yaw, y pitch
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    float idleTimer = 0.0f;   ///< idle time: 0.02 per idle step
    float idleSmooth = 0.0f;  ///< 0 … 1, the idle turn's ramp

    /// Picks the target (the object tagged "Player", else a made-up "Cam Target" ahead) and takes
    /// the starting distance and angles; the camera itself is not moved.
    void prepare(sw::SceneObject& camera);
    /// One orbit step, or back into the fly-to phase while orbiting is off.
    void Move(sw::SceneObject& camera);

    void ToggleInput() { GetInput = !GetInput; }
    void ToggleEnable() { Enable = !Enable; }
    void SetInput(bool on) { GetInput = on; }
    void SetEnable(bool on) { Enable = on; }

    /// Wraps once by a full turn, then clamps to [min, max].
    [[nodiscard]] static float ClampAngle(float angle, float min, float max);

    void describe(sw::Fields& fields) const;

  private:
    void rotatearound(sw::SceneObject& camera);
    [[nodiscard]] glm::quat orbitRotation() const;
};

}  // namespace game
