/*
 * Blends, steps and measures angles between 3D vectors, reusing the scalar clamp for fractions.
 */
#include "engine/math/vector.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/math/scalar.h"

namespace sw::math {

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    assert(maxDelta >= 0.0f && "moveTowards needs a non-negative step");
    maxDelta = std::max(maxDelta, 0.0f);
    const glm::vec3 gap = target - current;
    const float distance = glm::length(gap);
    // Returning target itself lands on it exactly and keeps a zero distance out of the division
    // below.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    return current + gap * (maxDelta / distance);
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    // The limit applies to the product of the lengths: 1e-8 and 1e-8 give 1e-16, which counts as
    // no direction.
    if (glm::length(a) * glm::length(b) < 1e-15f) {
        return 0.0f;
    }
    // atan2 of sine and cosine stays precise near 0 and 180 degrees, where acos of the dot does not.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

}  // namespace sw::math
