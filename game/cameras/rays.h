#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/cameras/every_frame_options.h"

namespace sw {
class Fields;
class SceneObject;
}  // namespace sw

namespace game {

class CamRotation;

// MyCamera's ray work: the tap picker, which makes a tapped object of the right tag and layer the
// orbit's new target, and the ray of the obstacle probe.
class Rays {
  public:
    sw::render::Camera::Ray ray;                  ///< the latest pick ray
    std::optional<sw::PhysicsWorld::RayHit> hit;  ///< the latest hit of a pick or probe
    std::int32_t layer = 8;             ///< layer a pickable object is on; 0: any, when a tag is set
    std::string Tag = "Player";         ///< tag a pickable object bears; "": any, when a layer is set
    sw::SceneObject* hitted = nullptr;  ///< what the latest pick, or probe that hit, met
    float refreshrate = 1.0f;           ///< s between obstacle probes
    everyFrameOptions Frame = everyFrameOptions::EveryPhysicsStep;  ///< slot of the picker

    /// A ray of unlimited length against the default ray-cast layers. On a hit, `hitted` is what
    /// it met; a miss leaves `hitted` alone and gives nullptr.
    sw::SceneObject* castray(sw::SceneObject& camera, const glm::vec3& origin, const glm::vec3& direction);
    /// One pick, for a touch or a press of "Fire1" in this frame; a match becomes the orbit's
    /// target and starts a fly-to.
    void pick(sw::SceneObject& camera, CamRotation& orbit);
    /// Whether a tapped object qualifies.
    [[nodiscard]] bool matches(const sw::SceneObject& object) const;

    void describe(sw::Fields& fields) const;
};

}  // namespace game
