#pragma once

#include "engine/core/behaviour.h"

namespace sw::render {

// Blurs the picture along the camera's own motion since the last frame, in proportion to
// `blurAmount`; nothing is drawn at or below kVisibleAmount.
class MotionBlur : public Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "MotionBlur"; }
    void describe(Fields& fields) const override;

    /// Below this the streaks are a tenth of their full length, a few pixels at most: the
    /// full-screen pass that draws them would cost a software renderer far more than they show.
    static constexpr float kVisibleAmount = 0.05f;

    float blurAmount = 0.0f;  ///< 0 … 1
    /// Screen-space streak length in fractions of the screen at amount 1, 0 … 0.2.
    float maxStreak = 0.06f;
    /// What is nearer than this stays sharp (m): the followed car moves with the camera.
    float sharpDistance = 8.0f;
};

}  // namespace sw::render
