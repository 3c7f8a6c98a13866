#pragma once

#include <glm/vec3.hpp>

namespace sw::math {

// Helpers for points and directions in world units.

// a + (b − a)·t with t clamped to 0…1.
[[nodiscard]] glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);

// Steps current toward target along the straight line by at most maxDelta (≥ 0) and never past it.
[[nodiscard]] glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);

// The unsigned angle between two directions in degrees, 0…180; 0 if either has no length.
[[nodiscard]] float angleBetween(const glm::vec3& a, const glm::vec3& b);

}  // namespace sw::math
