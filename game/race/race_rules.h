#pragma once

#include <cstdint>

// The race's arithmetic, apart from any scene: what a drift scores, what a finish earns. GameUI
// applies these to the race under way; the tests check them as tables.
namespace game::rules {

constexpr std::int32_t kDriftScoreStart = 100;  ///< the counter a slide must pass before it scores
constexpr std::int32_t kTwoXFrom = 151;         ///< raw score from which a drift counts double
constexpr std::int32_t kThreeXFrom = 301;       ///< raw score from which it counts triple

/// 1, 2 or 3: the multiplier a drift's raw score (the counter past kDriftScoreStart) earns.
[[nodiscard]] int driftMultiplier(std::int32_t rawScore);
/// The raw score times its multiplier.
[[nodiscard]] std::int32_t driftScore(std::int32_t rawScore);
/// What a banked drift pays into the balance in free drive: a tenth of its score, rounded down.
[[nodiscard]] std::int32_t freeDrivePayout(std::int32_t driftScore);

/// A level's lap limits in seconds for one, two and three stars.
struct StarLimits {
    float one = 0.0f;
    float two = 0.0f;
    float three = 0.0f;
};
/// 0 … 3. The penalty lowers every limit; a lap on a limit does not beat it.
[[nodiscard]] int starsFor(float lap, float penalty, const StarLimits& limits);
/// The track prize of level `level` (1 …) finished with `stars`. Single precision on purpose:
/// level 13 with three stars pays 7799, as players have seen it.
[[nodiscard]] std::int32_t racePrize(int level, int stars);
/// Whether a lap replaces the saved best: 0 is "no best yet", and a NaN or infinity (a damaged or
/// hand-edited store) is no best either.
[[nodiscard]] bool beatsBest(float lap, float savedBest);

}  // namespace game::rules
