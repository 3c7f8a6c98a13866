#pragma once

#include <limits>

namespace sw::math {

// Critically damped springs that chase a moving target without overshooting it. The caller keeps the
// velocity between calls; start it at 0.

// Moves current toward target so that it would settle in roughly smoothTime seconds (clamped to at
// least 0.0001 s). maxSpeed (≥ 0, units per second) caps how far behind the target the value may lag.
// A deltaTime of 0 or less (a paused game) leaves both the value and the velocity unchanged.
[[nodiscard]] float smoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

// smoothDamp for angles in degrees, going the short way around the circle. The result is not wrapped:
// from 350 toward 10 it rises through 360 toward 370.
[[nodiscard]] float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                    float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace sw::math
