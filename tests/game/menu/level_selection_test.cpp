// The level panel: which buttons are open, selected or locked, the stars and best times shown,
// and starting the selected level through the transition.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"
#include "menu_world.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kOpen{0.3f, 0.3f, 0.3f, 1.0f};
constexpr glm::vec4 kLocked{1.0f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 kUnlit{0.25f, 0.25f, 0.28f, 1.0f};  ///< the scene's star colour

glm::vec4 faceOf(const game::MainMenu::LevelSetting& l) {
    return l.panel->object().get<sw::ui::Image>()->color();
}

TEST(LevelSelection, ButtonsShowSelectedOpenAndLockedLevels) {
    struct Case {
        std::int32_t unlocked, selected;
        int levels;
        std::vector<glm::vec4> faces;
        const char* why;
    };
    // Each face colour in a row also fixes the button's clickability and lock image. The highlight
    // wins over the lock: with level 0 unlocked and level 2 selected, the faces read open, locked,
    // white.
    const Case cases[] = {
        {0, 0, 3, {kWhite, kLocked, kLocked}, "a new player: only the first level"},
        {2, 1, 4, {kOpen, kWhite, kOpen, kLocked}, "two finished, the second selected"},
        {0, 2, 3, {kOpen, kLocked, kWhite}, "a selected level is white and clickable even when locked"},
        {1, 7, 3, {kOpen, kOpen, kLocked}, "a selection beyond the list highlights nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MenuWorld w(
            [&](sw::Store& s) {
                s.writeInt(keys::CurrentLevelUnlocked, c.unlocked);
                s.writeInt(keys::CurrentLevelNumber, c.selected);
            },
            c.levels);
        const auto& levels = w.menu().levelSetting;
        ASSERT_EQ(levels.size(), c.faces.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(faceOf(levels[i]), c.faces[i]);
            // Only the locked colour counts as closed, so a white button is expected to be
            // clickable with its lock image hidden, whatever its unlock state.
            const bool closed = c.faces[i] == kLocked;
            EXPECT_EQ(levels[i].panel->interactable(), !closed);
            EXPECT_EQ(levels[i].lockImage->object().activeSelf(), closed);
        }
        // Painting the panel does not correct the stored selection: in the last case 7 stays 7
        // although there are three levels.
        EXPECT_EQ(w.store().readInt(keys::CurrentLevelNumber), c.selected);
    }
}

TEST(LevelSelection, SelectingALevelRepaintsThePanelAndStoresIt) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::CurrentLevelUnlocked, 2); });
    // Start-up stores a default level number, so the key is removed first; the 2 read back below
    // can then come only from currentLevel.
    w.store().remove(keys::CurrentLevelNumber);
    w.menu().currentLevel(2);
    EXPECT_EQ(w.store().readInt(keys::CurrentLevelNumber), 2);
    EXPECT_EQ(faceOf(w.menu().levelSetting[0]), kOpen);
    EXPECT_EQ(faceOf(w.menu().levelSetting[2]), kWhite);
    w.store().remove(keys::CurrentLevelNumber);
    w.menu().currentLevel(-1);
    EXPECT_FALSE(w.store().has(keys::CurrentLevelNumber)) << "no valid level, nothing stored";
    // An invalid selection still repaints: level 2 loses its highlight and falls back to the open
    // colour, since levels up to 2 are unlocked.
    EXPECT_EQ(faceOf(w.menu().levelSetting[2]), kOpen);
}

TEST(LevelSelection, BestTimesAndStarsShowOnlyForLevelsThatHaveATime) {
    struct Case {
        float best;
        std::int32_t stars;
        const char* text;
        std::array<bool, 3> lit;
    };
    // The time is cut, not rounded: 83.456 s is 1 min 23.456 s and shows 23.45, where rounding
    // would give 23.46. A star count of 4 lights nothing, so it is not capped at 3.
    const Case cases[] = {
        {83.456f, 2, "BEST : 01:23.45", {true, true, false}},
        {83.456f, 0, "BEST : 01:23.45", {false, false, false}},
        {83.456f, 3, "BEST : 01:23.45", {true, true, true}},
        {83.456f, 4, "BEST : 01:23.45", {false, false, false}},
        {0.0f, 3, "NO TIME YET", {false, false, false}},  // no time: stars stay as the scene made them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.best) + " with " + std::to_string(c.stars) + " stars");
        MenuWorld w([&](sw::Store& s) {
            s.writeFloat(keys::bestTime(2), c.best);
            s.writeInt(keys::levelStar(2), c.stars);
        });
        // Store keys count levels from 1 and the list from 0, so the values under key 2 belong to
        // entry 1. Entry 0 has no time stored and is checked at the end of the loop.
        const auto& level = w.menu().levelSetting[1];
        EXPECT_EQ(level.bestTime->text(), c.text);
        const sw::ui::Image* stars[] = {level.stars.Star1, level.stars.Star2, level.stars.Star3};
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(stars[s]->color(), c.lit[s] ? kWhite : kUnlit) << "star " << s + 1;
        EXPECT_EQ(w.menu().levelSetting[0].bestTime->text(), "NO TIME YET");
    }
}

TEST(LevelSelection, AButtonWithoutATimeTextShowsNothingWhateverIsStored) {
    MenuWorld w(
        [](sw::Store& s) {
            s.writeFloat(keys::bestTime(1), 50.0f);
            s.writeInt(keys::levelStar(1), 3);
        },
        3,
        [](sw::Scene& s) { s.behavioursOf<game::MainMenu>().front()->levelSetting[0].bestTime = nullptr; });
    // With a time and three stars stored this star would be white; it stays unlit because the
    // stars are painted only together with a time text.
    EXPECT_EQ(w.menu().levelSetting[0].stars.Star1->color(), kUnlit);
}

TEST(LevelSelection, StartLoadsTheSelectedLevelThroughTheTransitionOnce) {
    MenuWorld w([](sw::Store& s) {
        s.writeInt(keys::CurrentLevelUnlocked, 2);
        s.writeInt(keys::CurrentLevelNumber, 2);
    });
    game::MainMenu& m = w.menu();
    m.StartGame();
    m.StartGame();  // ignored: one transition
    EXPECT_TRUE(m.FadeBackGround->getBool("FadeOut"));
    // 1.45 s is just short of the 1.5 s mark and the next 0.1 s crosses it, reaching 1.55 s. The
    // further 0.5 s gives 2.05 s, past the load's start at 1.9 s.
    w.world.advance(1.45f);
    EXPECT_FALSE(m.menuGUI.loading->activeSelf());
    w.world.advance(0.1f);
    EXPECT_TRUE(m.menuGUI.loading->activeSelf()) << "the loading screen at 1.5 s";
    w.world.advance(0.5f);
    ASSERT_NE(m.sceneLoadingOperation(), nullptr) << "the load begins 0.4 s later";
    EXPECT_EQ(m.sceneLoadingOperation()->sceneIndex(), 3) << "list position 2 is race scene 3";
    // The load takes some frames, so the loop waits for the build index to leave 0, the menu's,
    // and gives up after 600 frames rather than hang.
    for (int f = 0; f < 600 && w.world.scene().buildIndex() == 0; ++f)
        w.world.frames(1);
    EXPECT_EQ(w.world.scene().name(), "level3");
}

TEST(LevelSelection, StartWithNoLevelSelectedStaysInTheMenu) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::CurrentLevelNumber, 9); });
    w.menu().StartGame();
    // Three seconds outlast the 1.9 s a started transition needs to begin its load, so a late
    // start would show up too.
    w.world.advance(3.0f);
    EXPECT_FALSE(w.menu().FadeBackGround->getBool("FadeOut"));
    EXPECT_FALSE(w.menu().menuGUI.loading->activeSelf());
    EXPECT_EQ(w.world.scene().buildIndex(), 0);
}

}  // namespace
