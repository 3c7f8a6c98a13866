#pragma once

#include "engine/core/behaviour.h"
#include "game/cameras/cam_rotation.h"
#include "game/cameras/rays.h"

namespace sw {
class SceneObject;
}

namespace game {

// An orbit camera: turns round a target by drag, zoom and idle turning (Rotation), picks a new
// target by tap (RaysCaster), and every `refreshrate` seconds looks straight ahead for an object
// tagged "obstacle", whose material it fades out ("_Transparency" toward 0) while the object stands
// in the view and back in once it does not. Each piece of work runs in the slot its Frame names.
class MyCamera : public sw::Behaviour {
  public:
    CamRotation Rotation;
    Rays RaysCaster;
    sw::SceneObject* hit = nullptr;       ///< what the latest probe met straight ahead
    sw::SceneObject* obstacle = nullptr;  ///< the latest probed object tagged "obstacle"

    [[nodiscard]] const char* typeName() const override { return "MyCamera"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void runSlot(everyFrameOptions slot);
    void check();
    void fadeObstacle();
};

}  // namespace game
