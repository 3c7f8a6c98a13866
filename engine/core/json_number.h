#pragma once

#include <charconv>
#include <cmath>

namespace sw {

/// A float as the double that prints like the float does (0.2f → 0.2, not 0.20000000298…), so the
/// automation's JSON shows the values the game holds. Non-finite values become 0.
inline double jsonNumber(float v) {
    if (!std::isfinite(v))
        return 0.0;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double out = v;
    if (ec == std::errc())
        std::from_chars(buf, end, out);
    return out;
}

}  // namespace sw
