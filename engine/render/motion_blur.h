#pragma once

#include "engine/core/behaviour.h"

namespace sw::render {

// Blurs the picture along the camera's own motion since the last frame, in proportion to
// `blurAmount`; nothing is drawn at 0.
class MotionBlur : public Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "MotionBlur"; }
    void describe(Fields& fields) const override;

    float blurAmount = 0.0f;  ///< 0 … 1
    /// Screen-space streak length in fractions of the screen at amount 1, 0 … 0.2.
    float maxStreak = 0.06f;
    /// What is nearer than this stays sharp (m): the followed car moves with the camera.
    float sharpDistance = 8.0f;
};

}  // namespace sw::render
