/*
 * Turns drift scores, lap times and stars into multipliers, payouts and prizes, keeping no state
 * of its own.
 */
#include "game/race/race_rules.h"

#include <cmath>

namespace game::rules {

int driftMultiplier(std::int32_t rawScore) {
    if (rawScore >= kThreeXFrom)
        return 3;
    if (rawScore >= kTwoXFrom)
        return 2;
    return 1;
}

std::int32_t driftScore(std::int32_t rawScore) {
    // The multiplier covers the whole score, so the result jumps at a threshold: 150 stays 150,
    // 151 becomes 302.
    return rawScore * driftMultiplier(rawScore);
}

std::int32_t freeDrivePayout(std::int32_t driftScore) {
    return driftScore / 10;
}

int starsFor(float lap, float penalty, const StarLimits& limits) {
    // Tested from the hardest limit down, which relies on three ≤ two ≤ one.
    if (lap < limits.three - penalty)
        return 3;
    if (lap < limits.two - penalty)
        return 2;
    if (lap < limits.one - penalty)
        return 1;
    return 0;
}

std::int32_t racePrize(int level, int stars) {
    float factor = 1000.0f;
    if (stars >= 3) {
        factor = 3000.0f;
    } else if (stars == 2) {
        factor = 2000.0f;
    } else if (stars == 1) {
        factor = 1500.0f;
    }
    const float levelShare = static_cast<float>(level) / 5.0f;
    return static_cast<std::int32_t>(levelShare * factor);
}

bool beatsBest(float lap, float savedBest) {
    // Negated as a whole because a NaN fails the > 0 test.
    return lap < savedBest || !(savedBest > 0.0f && std::isfinite(savedBest));
}

}  // namespace game::rules
