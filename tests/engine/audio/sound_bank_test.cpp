#include <gtest/gtest.h>

#include "engine/audio/sound_bank.h"

namespace {

// A clip made on the worker thread is the very sound the bank would have made on the spot.
TEST(SoundBank, ClipsPreparedInTheBackgroundMatchThoseMadeOnDemand) {
    sw::audio::SoundBank background;
    background.prepareInBackground({"coin", "countdown", "nothing such"});
    sw::audio::SoundBank direct;
    for (const char* name : {"coin", "countdown"}) {
        SCOPED_TRACE(name);
        auto a = background.get(name);
        auto b = direct.get(name);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->samples(), b->samples());
        EXPECT_EQ(background.get(name), a) << "made once, then kept";
    }
    EXPECT_EQ(background.get("nothing such"), nullptr);
}

}  // namespace
