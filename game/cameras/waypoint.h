#pragma once

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace render {
class Camera;
}
namespace ui {
class Image;
}
}  // namespace sw

namespace game {

// An on-screen marker that sits over its target while the target is in front of the camera and
// hides while it is level with or behind it. Without a target it leaves itself as it is.
class waypoint : public sw::Behaviour {
  public:
    sw::ui::Image* iconImg = nullptr;  ///< the image on the marker's own object
    sw::SceneObject* target = nullptr;
    sw::render::Camera* cam = nullptr;  ///< the camera whose screen the marker lives on

    [[nodiscard]] const char* typeName() const override { return "waypoint"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void update() override;
    void CheckOnScreen();
};

}  // namespace game
