#pragma once

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"

namespace sw {
namespace render {
class Camera;
}
namespace ui {
class RectTransform;
}
}  // namespace sw

namespace content {

// Keeps a corner camera's viewport square in pixels on any screen shape (a round minimap stays
// round from 4:3 to 21:9), its right edge and its centre's height where the HUD expects them, and
// holds a UI marker (the car's arrow) at the viewport's centre.
class SquareViewport : public sw::Behaviour {
  public:
    struct Settings {
        float height = 0.2578f;   ///< of the screen's height, 0.05 … 1
        float right = 0.98f;      ///< the viewport's right edge, of the screen's width, 0 … 1
        float centreY = 0.5939f;  ///< the viewport's centre, of the screen's height, 0 … 1
    };

    Settings settings;
    sw::render::Camera* camera = nullptr;
    sw::ui::RectTransform* centreMarker = nullptr;  ///< anchored at the viewport's centre; may be none

    [[nodiscard]] const char* typeName() const override { return "SquareViewport"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override { fit(); }
    void lateUpdate() override { fit(); }
    void fit();
};

}  // namespace content
