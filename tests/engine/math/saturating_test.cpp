/*
 * Checks that 32-bit addition stops at either end of the range instead of overflowing. The largest
 * and smallest values together need no clamp: their sum is −1, as the negative side is one longer.
 */
#include "engine/math/saturating.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Saturating, AddsAndStopsAtEitherEnd) {
    struct Case {
        std::int32_t a, b, sum;
    };
    for (const Case c :
         {Case{2, 3, 5}, Case{kMax - 5, 5, kMax}, Case{kMax - 5, 552, kMax}, Case{kMax, kMax, kMax},
          Case{kMin + 1, -2, kMin}, Case{kMin, kMin, kMin}, Case{kMax, kMin, -1}}) {
        EXPECT_EQ(sw::math::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

}  // namespace
