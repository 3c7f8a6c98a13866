/*
 * Does clamping, blending, stepping and wrapping on single floats, with clamp01 as the shared
 * guard for fractions.
 */
#include "engine/math/scalar.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sw::math {

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    assert(maxDelta >= 0.0f && "moveTowards needs a non-negative step");
    maxDelta = std::max(maxDelta, 0.0f);
    const float gap = target - current;
    // Also catches the last partial step: with a gap of 2 and a step of 5, adding the step would
    // land 3 past the target.
    if (std::abs(gap) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, gap);
}

float smoothStep(float a, float b, float t) {
    const float u = clamp01(t);
    const float s = u * u * (3.0f - 2.0f * u);
    return b * s + a * (1.0f - s);
}

// floor rounds down, so negative input wraps upward too: repeat(-30, 360) is -30 + 360 = 330. The
// result can equal length itself.
float repeat(float t, float length) {
    assert(length > 0.0f && "repeat needs a positive length");
    // The clamp catches the rounding of t − floor(t / length)·length just outside the range for a
    // tiny negative t.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

}  // namespace sw::math
