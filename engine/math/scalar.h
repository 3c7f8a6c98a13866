#pragma once

namespace sw::math {

// Scalar interpolation helpers. Every interpolation that takes a fraction clamps it to 0…1 unless its
// name says otherwise, so a large frame time can never push a value past its goal.

[[nodiscard]] float clamp01(float value);

// a + (b − a)·t with t clamped to 0…1.
[[nodiscard]] float lerp(float a, float b, float t);
[[nodiscard]] float lerpUnclamped(float a, float b, float t);

// The fraction t (clamped to 0…1) at which lerp(a, b, t) gives value; 0 when a == b.
[[nodiscard]] float inverseLerp(float a, float b, float value);

// Steps current toward target by at most maxDelta (≥ 0) and never past it.
[[nodiscard]] float moveTowards(float current, float target, float maxDelta);

// Eases from a to b: b·s + a·(1 − s) with s = 3u² − 2u³ and u = t clamped to 0…1. Unlike the shader
// function of the same name, the first two arguments are the values interpolated, not edges.
[[nodiscard]] float smoothStep(float a, float b, float t);

// t wrapped into 0…length (length > 0): t − floor(t / length)·length.
[[nodiscard]] float repeat(float t, float length);

}  // namespace sw::math
