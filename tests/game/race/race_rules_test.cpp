/*
 * Checks the scoring and prize arithmetic of a race as plain functions, with no engine or scene.
 * Each test runs a table of inputs and expected results, chosen mostly at the edges where a result
 * changes. Drift scores, payouts, stars, prizes and best times are tested apart, so a failure
 * points at one rule.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/race/race_rules.h"

namespace {

namespace rules = game::rules;

TEST(RaceRules, DriftMultiplierAndScoreStepAtTheirThresholds) {
    struct Case {
        std::int32_t raw;
        int multiplier;
        std::int32_t score;
    };
    // The multiplier applies to the whole raw score, not just the part above the threshold, so one
    // more point takes 150 to 302 and 600 to 903.
    const Case cases[] = {
        {0, 1, 0}, {1, 1, 1}, {150, 1, 150}, {151, 2, 302}, {300, 2, 600}, {301, 3, 903}, {1000, 3, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rules::driftMultiplier(c.raw), c.multiplier);
        EXPECT_EQ(rules::driftScore(c.raw), c.score);
    }
}

TEST(RaceRules, FreeDrivePaysATenthRoundedDown) {
    const std::int32_t cases[][2] = {{0, 0}, {9, 0}, {10, 1}, {903, 90}, {3000, 300}};
    for (const auto& [score, paid] : cases)
        EXPECT_EQ(rules::freeDrivePayout(score), paid) << score;
}

TEST(RaceRules, StarsComeFromTheLimitsLoweredByThePenalty) {
    const rules::StarLimits limits{60.0f, 55.0f, 52.0f};
    struct Case {
        float lap, penalty;
        int stars;
        const char* shows;
    };
    // Limits are strict, and the penalty is taken off each: 4 s turns 60, 55 and 52 into 56, 51
    // and 48.
    const Case cases[] = {
        {50.0f, 0.0f, 3, "well under every limit"},
        {52.0f, 0.0f, 2, "on the three-star limit is two stars"},
        {54.9f, 0.0f, 2, "under the two-star limit"},
        {58.0f, 0.0f, 1, "under the one-star limit"},
        {60.0f, 0.0f, 0, "on the one-star limit is no star"},
        {49.0f, 4.0f, 2, "a 4 s penalty: 49 < 51 only"},
        {57.0f, 4.0f, 0, "a penalty can take every star"},
        {0.0f, 0.0f, 3, "a zero lap (no driver) beats every limit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::starsFor(c.lap, c.penalty, limits), c.stars) << c.shows;
}

TEST(RaceRules, PrizeIsTheLevelsFifthTimesTheStarsFactorInSinglePrecision) {
    struct Case {
        int level, stars;
        std::int32_t prize;
    };
    // Exact arithmetic would give 3900 and 7800 for level 13 with one and three stars. The
    // expected 3899 and 7799 pin the single-precision product cut to a whole number, so rounding
    // it would fail here.
    const Case cases[] = {
        {1, 0, 200},   {1, 1, 300},   {1, 2, 400},   {1, 3, 600}, {3, 3, 1800}, {5, 2, 2000},
        {13, 1, 3899}, {13, 2, 5200}, {13, 3, 7799}, {2, 0, 400}, {0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::racePrize(c.level, c.stars), c.prize)
            << "level " << c.level << ", " << c.stars << " stars";
}

TEST(RaceRules, ALapReplacesTheBestOnlyWhenFasterOrNoBestIsSaved) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float lap, saved;
        bool replaces;
    };
    // A saved zero, negative or non-finite time counts as no best. NaN needs its own care, since a
    // plain lap < saved is false against it and no lap could ever replace it.
    const Case cases[] = {
        {50.0f, 0.0f, true}, {50.0f, 51.0f, true}, {50.0f, 50.0f, false}, {58.0f, 50.0f, false},
        {50.0f, nan, true},  {50.0f, inf, true},   {50.0f, -inf, true},   {50.0f, -3.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::beatsBest(c.lap, c.saved), c.replaces) << c.lap << " against " << c.saved;
}

}  // namespace
