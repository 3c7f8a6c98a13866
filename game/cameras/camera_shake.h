#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace game {

// A short jolt of the camera when the car hits something. It sits on the camera object after the
// view that places it, and nudges the position that view left for the frame; the view places the
// camera afresh every frame, so the nudges never add up.
class CameraShake : public sw::Behaviour {
  public:
    struct Settings {
        float amplitude = 0.12f;  ///< m of displacement at full strength, 0 … 1
        float duration = 0.3f;    ///< s a full-strength jolt takes to die away, 0.05 … 2
        float frequency = 25.0f;  ///< jolts per second, 1 … 60
    };

    Settings settings;

    /// Starts a jolt of strength 0 … 1; a stronger one under way is kept.
    void shake(float strength);
    /// m the camera is moved by in this frame.
    [[nodiscard]] glm::vec3 offset() const { return offset_; }

    [[nodiscard]] const char* typeName() const override { return "CameraShake"; }
    void describe(sw::Fields& fields) const override;

  private:
    void lateUpdate() override;

    float strength_ = 0.0f;
    float phase_ = 0.0f;
    glm::vec3 offset_{0.0f};
};

}  // namespace game
