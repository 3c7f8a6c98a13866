/*
 * Steps a ProgressiveStart through its frames by hand, with no window or renderer. After begin() a
 * frame admits nothing, then admit() is asked by program address and draw state, and endFrame()
 * moves on to the next frame. The object keeps what it has let in between calls, so each
 * expectation depends on the calls before it. Time budgets of zero or a whole minute keep the
 * machine's speed out of the results.
 */
#include <gtest/gtest.h>

#include "engine/render/progressive_start.h"

namespace {

using sw::render::ProgressiveStart;

// With no time for new programs beyond the first, each frame lets exactly one new one in.
ProgressiveStart oneNewAFrame(int fadeFrames) {
    return ProgressiveStart({.fadeFrames = fadeFrames, .newProgramsMs = 0.0});
}

TEST(ProgressiveStart, TheUiComesAloneThenOneNewProgramAFrameThenTheVeilLifts) {
    const int a = 0, b = 0, c = 0;  // three programs, told apart by address
    ProgressiveStart start = oneNewAFrame(3);
    EXPECT_TRUE(start.admit(&a, 0)) << "before it begins, everything draws";
    EXPECT_EQ(start.veil(), 0.0f);

    start.begin();
    EXPECT_FALSE(start.drawsView());
    EXPECT_EQ(start.veil(), 1.0f);
    EXPECT_FALSE(start.admit(&a, 0)) << "the first frame draws no program of the view";
    start.endFrame();

    EXPECT_TRUE(start.drawsView());
    EXPECT_TRUE(start.admit(&a, 0));
    EXPECT_FALSE(start.admit(&b, 0)) << "one new program a frame";
    EXPECT_FALSE(start.admit(&a, 1)) << "a program in another draw state is another build";
    EXPECT_TRUE(start.admit(&a, 0)) << "a program let in draws all its draws";
    EXPECT_EQ(start.veil(), 1.0f);
    start.endFrame();

    EXPECT_TRUE(start.admit(&b, 0));
    EXPECT_TRUE(start.admit(&a, 0)) << "let in a frame before";
    EXPECT_FALSE(start.admit(&c, 0));
    EXPECT_FALSE(start.admit(&a, 1));
    start.endFrame();
    EXPECT_TRUE(start.admit(&c, 0));
    // Still refused, because c has just taken this frame's one place, as b did in the frame
    // before.
    EXPECT_FALSE(start.admit(&a, 1));
    start.endFrame();
    EXPECT_TRUE(start.admit(&a, 1));
    // Asks again for all four pairs let in so far. Nothing is refused in this frame, unlike the
    // earlier ones, so its endFrame() starts the fade.
    for (const auto& [program, state] : {std::pair{&a, 0}, {&b, 0}, {&c, 0}, {&a, 1}})
        EXPECT_TRUE(start.admit(program, state));
    EXPECT_EQ(start.veil(), 1.0f) << "this frame drew the whole view, still veiled";
    start.endFrame();

    // The veil lifts over three frames, everything drawing, new programs too.
    float previous = 1.0f;
    // With fadeFrames at 3, three frames have a veil strictly between 1 and 0, and the third
    // endFrame() brings it to 0.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_LT(start.veil(), previous);
        EXPECT_GT(start.veil(), 0.0f);
        previous = start.veil();
        EXPECT_TRUE(start.admit(&frame, 0));
        start.endFrame();
    }
    EXPECT_EQ(start.veil(), 0.0f);
    EXPECT_TRUE(start.drawsView());
}

TEST(ProgressiveStart, StoppingShowsEverythingAtOnce) {
    const int a = 0, b = 0;
    ProgressiveStart start = oneNewAFrame(4);
    start.begin();
    start.endFrame();
    EXPECT_TRUE(start.admit(&a, 0));
    EXPECT_FALSE(start.admit(&b, 0));
    start.stop();  // another scene came in
    // The same frame refused b a moment ago; stop() takes effect without waiting for endFrame().
    EXPECT_TRUE(start.admit(&b, 0));
    EXPECT_EQ(start.veil(), 0.0f);
    EXPECT_TRUE(start.drawsView());
}

// With time to spare, a frame lets in several programs (those the driver has cached cost little).
TEST(ProgressiveStart, AFrameWithTimeLeftLetsInSeveralPrograms) {
    const int a = 0, b = 0, c = 0;
    ProgressiveStart start({.fadeFrames = 1, .newProgramsMs = 60000.0});
    start.begin();
    start.endFrame();
    EXPECT_TRUE(start.admit(&a, 0));
    EXPECT_TRUE(start.admit(&b, 0));
    EXPECT_TRUE(start.admit(&c, 2));
    start.endFrame();
    EXPECT_GT(start.veil(), 0.0f);
    EXPECT_LT(start.veil(), 1.0f) << "a frame that held nothing back lifts the veil";
    start.endFrame();
    EXPECT_EQ(start.veil(), 0.0f);
}

}  // namespace
