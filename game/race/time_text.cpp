#include "game/race/time_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace game {

std::string timeText(float elapsed) {
    // Single precision on purpose: 59.999 × 100 must truncate to 5999 the way the player's clock does.
    const float hundredthsF = elapsed * 100.0f;
    std::int32_t t = 0;
    if (std::isfinite(hundredthsF)) {
        // Out-of-range values saturate instead of invoking undefined behaviour.
        constexpr float kMax = static_cast<float>(std::numeric_limits<std::int32_t>::max() - 128);
        t = static_cast<std::int32_t>(std::fmax(-kMax, std::fmin(kMax, std::trunc(hundredthsF))));
    }
    const std::int32_t minutes = t / 6000;
    const std::int32_t seconds = (t % 6000) / 100;
    const std::int32_t hundredths = t % 100;
    if (t >= 0 && minutes < 100) {
        // The clocks are set every frame: written out by hand, as "%02d:%02d.%02d" would.
        const char text[8] = {
            static_cast<char>('0' + minutes / 10),    static_cast<char>('0' + minutes % 10),   ':',
            static_cast<char>('0' + seconds / 10),    static_cast<char>('0' + seconds % 10),   '.',
            static_cast<char>('0' + hundredths / 10), static_cast<char>('0' + hundredths % 10)};
        return {text, sizeof text};
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d.%02d", minutes, seconds, hundredths);
    return buf;
}

}  // namespace game
