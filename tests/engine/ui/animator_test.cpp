/*
 * Steps animators through a fixed number of frames and reads colour, scale, rotation or fill back
 * from the UI object they drive. A changed bool is acted on in the next frame, which enters the
 * new state at time 0 without advancing it, so frame counts after setBool() carry one extra frame.
 * play() takes effect at once, without a frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using sw::ui::Animator;

// At 60 frames a second: 30 frames are half a second.
TEST(UiAnimator, FadeOutTakesTheImageFromClearToOpaqueOverItsTimeAndBack) {
    uitest::UiFixture f;
    auto* fade = f.scene->create("Fade", f.canvasObject)->add<sw::ui::Image>(glm::vec4(0, 0, 0, 1));
    auto* animator = fade->object().add<Animator>(Animator::fade("FadeOut", 1.0f));

    f.world.frames(1);
    EXPECT_EQ(fade->color().w, 0.0f) << "clear until asked";
    animator->setBool("FadeOut", true);
    f.world.frames(1);
    EXPECT_EQ(animator->currentState(), "FadeOut");
    EXPECT_EQ(fade->color().w, 0.0f);
    f.world.frames(30);
    EXPECT_NEAR(fade->color().w, 0.5f, 1e-4f);
    EXPECT_EQ(fade->color().x, 0.0f) << "only the alpha is animated";

    // Scaled time: a paused game holds the fade.
    f.world.time().setTimeScale(0.0f);
    f.world.frames(30);
    EXPECT_NEAR(fade->color().w, 0.5f, 1e-4f);
    f.world.time().setTimeScale(1.0f);
    // A full second on top of the half already played: the clip stops at its last key, so alpha
    // ends at 1.0 instead of overshooting.
    f.world.frames(60);
    EXPECT_EQ(fade->color().w, 1.0f);
    EXPECT_TRUE(animator->finished());

    animator->setBool("FadeOut", false);
    // One frame switches to FadeIn and 30 play half of it, so alpha has come down from 1.0 to 0.5.
    f.world.frames(31);
    EXPECT_EQ(animator->currentState(), "FadeIn");
    EXPECT_NEAR(fade->color().w, 0.5f, 1e-4f);
}

TEST(UiAnimator, UnscaledTimeKeepsAFadeRunningWhilePaused) {
    uitest::UiFixture f;
    auto* fade = f.scene->create("Fade", f.canvasObject)->add<sw::ui::Image>();
    sw::ui::AnimatorSettings settings;
    settings.unscaledTime = true;
    auto* animator = fade->object().add<Animator>(Animator::fade("FadeOut", 1.0f), settings);
    f.world.time().setTimeScale(0.0f);
    animator->setBool("FadeOut", true);
    f.world.frames(31);
    EXPECT_NEAR(fade->color().w, 0.5f, 1e-4f);
}

TEST(UiAnimator, PlayingTheCurrentStateRestartsThePulse) {
    uitest::UiFixture f;
    auto* label = f.centred("Multiplier", {200, 80})->add<sw::ui::Text>("2X");
    auto* animator = label->object().add<Animator>(Animator::pulse(1.5f, 0.4f));
    const auto scale = [&] { return label->rect().scale().x; };

    // 12 frames are 0.2 s, the middle of the 0.4 s beat, where the scale peaks.
    f.world.frames(12);
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);
    f.world.frames(13);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(animator->finished());

    animator->play();
    EXPECT_EQ(animator->stateTime(), 0.0f);
    // 0.1 s is halfway up to the peak: 1 + 0.5 * 0.5 = 1.25.
    f.world.frames(6);
    EXPECT_NEAR(scale(), 1.25f, 1e-4f);
    animator->play();  // mid-beat: back to the start, not on from where it was
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    f.world.frames(6);
    EXPECT_NEAR(scale(), 1.25f, 1e-4f);
}

TEST(UiAnimator, TransitionsRespectTheirSourceStateAndUnknownStatesChangeNothing) {
    // Idle and Stop have a single key at time 0, so their fill is already set in the frame that
    // enters them.
    Animator::Graph graph{{{"Idle", {{Animator::Property::Fill, {{0, 0}}}}},
                           {"Spin", {{Animator::Property::Rotation, {{0, 0}, {1, 360}}}}, true},
                           {"Stop", {{Animator::Property::Fill, {{0, 1}}}}}},
                          {{"Spin", "Go", false, "Stop"}, {"Idle", "Go", true, "Spin"}}};
    uitest::UiFixture f;
    auto* image = f.centred("Wheel", {100, 100})->add<sw::ui::Image>();
    auto* animator = image->object().add<Animator>(graph);
    f.world.frames(1);
    EXPECT_EQ(animator->currentState(), "Idle") << "Go is false, but only Spin leads to Stop";
    EXPECT_EQ(image->fillAmount(), 0.0f);

    animator->setBool("Go", true);
    // One frame enters Spin and 90 play 1.5 s; the one-second clip wraps to 0.5 s, hence 180
    // degrees and not 540.
    f.world.frames(1 + 90);
    EXPECT_EQ(animator->currentState(), "Spin");
    EXPECT_NEAR(image->rect().rotation(), 180.0f, 0.01f) << "a looping clip wraps round";
    animator->play("Nowhere");
    EXPECT_EQ(animator->currentState(), "Spin");
    animator->setBool("Go", false);
    f.world.frames(1);
    EXPECT_EQ(animator->currentState(), "Stop");
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

}  // namespace
