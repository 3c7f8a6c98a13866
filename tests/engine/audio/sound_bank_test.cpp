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

// The game starts its workers once the first frame is on screen, after the menu has taken its
// music and clicks: a clip handed out before then must be made too, as the mixer never makes one.
TEST(SoundBank, ClipsHandedOutBeforeThePreparationStartsAreMadeToo) {
    std::shared_ptr<const sw::audio::AudioClip> early, later;
    {
        sw::audio::SoundBank bank;
        early = bank.get("click");
        ASSERT_NE(early, nullptr);
        bank.prepareInBackground({"coin"});
        bank.prepareInBackground({"coin"});
        later = bank.get("impact");
    }  // the bank waits for its workers
    EXPECT_TRUE(early->made());
    EXPECT_TRUE(later->made()) << "handed out after the preparation started";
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
