/*
 * Loads scene 1 of the game's own build list, sends Escape through the input queue, and reads the
 * pause flag and the time scale.
 */
#include <gtest/gtest.h>

#include "content/scenes/build_list.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"

namespace {

// On a desktop, Escape is the pause button: it pauses, and pressed again resumes.
TEST(GameUIPauseKey, EscapePausesAndResumesTheRace) {
    test::TestWorld world;
    world.loadFrom(content::buildList(), 1);
    world.frames(2);
    // Key down and key up get a frame each, so the second call is a new press and not a held key.
    auto press = [&] {
        world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::Escape, true); });
        world.frames(1);
        world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::Escape, false); });
        world.frames(1);
    };
    press();
    EXPECT_TRUE(game::GameUI::manage->gamePaused);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    press();
    EXPECT_FALSE(game::GameUI::manage->gamePaused);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

}  // namespace
