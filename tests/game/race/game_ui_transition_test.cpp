#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "game_ui_fixture.h"

namespace {

using gameui_test::RaceWorld;

// Frames until the active scene has been replaced (its load count moves), at most `limit`.
int framesUntilSwitch(RaceWorld& w, int limit) {
    const auto loads = w.engine().scenes().loadsCompleted();
    for (int n = 1; n <= limit; ++n) {
        w.frames(1);
        if (w.engine().scenes().loadsCompleted() != loads)
            return n;
    }
    return -1;
}

TEST(GameUITransition, RestartFromThePausePanelFadesShowsTheLoadingScreenAndReloads) {
    RaceWorld w;
    w.load(3);
    w.seconds(2.0f);
    game::GameUI* old = &w.ui();
    auto& start = old->panels.gameStart;
    old->PauseGame();
    w.frames(10);

    old->RestartGame();
    EXPECT_EQ(w.engine().time().timeScale(), 1.0f) << "at once, or the waits would never end";
    EXPECT_TRUE(old->gameRest);
    EXPECT_TRUE(start.FadeBackGround->getBool("FadeOut"));
    old->RestartGame();  // a second press is ignored
    old->MainMenu();     // and so is the other way out

    w.frames(89);
    EXPECT_FALSE(start.loading->activeSelf());
    w.frames(1);  // 1.5 s
    EXPECT_TRUE(start.loading->activeSelf());
    EXPECT_EQ(old->sceneLoadingOperation(), nullptr);
    w.frames(23);
    EXPECT_EQ(old->sceneLoadingOperation(), nullptr);
    w.frames(1);  // 1.9 s: the load begins with its gate closed
    const auto load = old->sceneLoadingOperation();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->sceneIndex(), 3) << "a restart reloads its own scene";
    EXPECT_FALSE(load->allowActivation());
    EXPECT_EQ(start.loadingBar->fillAmount(), 0.0f);

    // The scene has no slow part, so its load waits at 0.9 from the first frame: the bar at
    // 0.5 per second passes it after 1.8 s, and the scene comes in at the end of that frame.
    const int frames = framesUntilSwitch(w, 400);
    EXPECT_GE(static_cast<float>(frames) * w.dt(), 1.8f - 1e-4f)
        << "no sooner than 1.8 s after the bar began";
    EXPECT_LE(frames, 109) << "switched in within a frame of the bar passing 0.9";
    EXPECT_EQ(w.engine().scenes().activeIndex(), 3);
    EXPECT_EQ(w.engine().scenes().loadsCompleted(), 2u) << "one transition";

    const game::GameUI& fresh = w.ui();
    EXPECT_FALSE(fresh.gamePaused || fresh.gameRest || fresh.gameStarted);
    EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(w.engine().audio().paused()) << "the new controller lifts the pause";
    EXPECT_FALSE(fresh.panels.gamePuased.root->activeSelf());
    EXPECT_FALSE(fresh.panels.gameStart.loading->activeSelf());
}

TEST(GameUITransition, TheMenuButtonLoadsSceneZeroAndFreeDriveRestartsItself) {
    struct Case {
        int from;
        bool toMenu;
        int expected;
    };
    const Case cases[] = {{3, true, 0},
                          {gameui_test::kFreeDrive, true, 0},
                          {gameui_test::kFreeDrive, false, gameui_test::kFreeDrive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.toMenu ? " to the menu" : " restarted"));
        RaceWorld w;
        w.load(c.from);
        w.frames(1);
        c.toMenu ? w.ui().MainMenu() : w.ui().RestartGame();
        ASSERT_GT(framesUntilSwitch(w, 600), 0);
        EXPECT_EQ(w.engine().scenes().activeIndex(), c.expected);
    }
}

}  // namespace
