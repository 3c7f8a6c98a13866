#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sw::math {

/// a + b held to the 32-bit range: a balance near the top stays at the top instead of wrapping
/// round to a large debt.
[[nodiscard]] constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace sw::math
