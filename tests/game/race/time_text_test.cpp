/*
 * Checks how a time in seconds is turned into text: minutes, seconds and hundredths cut off rather
 * than rounded, with NaN shown as zero time.
 */
#include <gtest/gtest.h>

#include "game/race/time_text.h"

namespace {

TEST(TimeText, FormatsMinutesSecondsAndTruncatedHundredths) {
    // 59.999 must give 00:59.99, since rounding would carry it into the next minute.
    const std::pair<float, const char*> cases[] = {
        {83.456f, "01:23.45"}, {0.0f, "00:00.00"},    {6000.0f, "100:00.00"}, {59.999f, "00:59.99"},
        {60.0f, "01:00.00"},   {50.0f, "00:50.00"},   {0.009f, "00:00.00"},   {9.5f, "00:09.50"},
        {5999.5f, "99:59.50"}, {-0.004f, "00:00.00"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(game::timeText(seconds), text);
    }
}

TEST(TimeText, NonFiniteAndHugeValuesDoNotBreakTheText) {
    EXPECT_EQ(game::timeText(std::numeric_limits<float>::quiet_NaN()), "00:00.00");
    EXPECT_FALSE(game::timeText(1e30f).empty());
}

}  // namespace
