#pragma once

#include "engine/core/behaviour.h"

namespace sw::render {
class DepthOfField;
}

namespace game {

// Swings the camera's depth-of-field focus toward `lerpTo`, a fraction of the gap at a time; on
// arrival (within `Optimizer`) it heads back to `startFL` for ever, or with PingPong off it stops
// and disables itself.
class lerpDOF : public sw::Behaviour {
  public:
    float startFL = 0.0f;     ///< m, the other end; 0: the effect's focal length at wake-up
    float lerpTo = 8.0f;      ///< m, the focal length approached
    float damping = 0.25f;    ///< fraction of the gap per second of smoothed frame time
    float Optimizer = 0.25f;  ///< m, arrival tolerance around lerpTo
    bool PingPong = true;

    [[nodiscard]] const char* typeName() const override { return "lerpDOF"; }
    void describe(sw::Fields& fields) const override;

  private:
    void awake() override;
    void update() override;
    void lerp();

    sw::render::DepthOfField* dof_ = nullptr;
};

}  // namespace game
