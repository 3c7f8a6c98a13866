/*
 * Compares vectors component by component and carries on after a mismatch, so each axis that is
 * off gets named.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace sw::test {

inline void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

}  // namespace sw::test
