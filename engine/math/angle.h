#pragma once

namespace sw::math {

// Helpers for angles in degrees.

// The same direction expressed in [0, 360).
[[nodiscard]] float wrapAngle(float degrees);

// The shortest signed turn from current to target, in (−180, 180].
[[nodiscard]] float deltaAngle(float current, float target);

// Folds an angle that went once around past ±360 back by one turn, then clamps it to [min, max]. Used
// for orbit pitch limits, where the angle is accumulated from input and only drifts a little past a
// full turn.
[[nodiscard]] float clampAngle(float angle, float min, float max);

}  // namespace sw::math
