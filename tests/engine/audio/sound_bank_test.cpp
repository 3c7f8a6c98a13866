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

// A run that never plays sound gets clips whose length is known at once and whose samples are
// made only when read; the promised length is the length made.
TEST(SoundBank, ClipsAreMadeWhenFirstReadWithTheLengthTheyPromised) {
    sw::audio::SoundBank bank;
    for (const std::string& name : sw::audio::SoundBank::names()) {
        SCOPED_TRACE(name);
        const auto clip = bank.get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->made()) << "nothing synthesised before anyone listens";
        const std::size_t promised = clip->frameCount();
        EXPECT_GT(promised, 0u);
        EXPECT_EQ(clip->samples().size(), promised);
        EXPECT_TRUE(clip->made());
    }
}

}  // namespace
