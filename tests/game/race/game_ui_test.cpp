/*
 * Covers the race GameUI outside scoring and results: countdown, pause, sound settings, on-screen
 * controls, leaving a race and the texts of the driving panel. The tests call its public methods
 * or set its fields, step frames through RaceWorld, and compare widgets with the engine's clock,
 * audio and store. Saved settings are written before the load, because the scene's wake applies
 * them, while changes made later are expected to show after a frame or right after the call. Time
 * scale and audio state belong to the engine, so several tests check that a scene sets them anew.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/race/format_seconds_script.h"
#include "game/state/pref_keys.h"
#include "game_ui_fixture.h"

namespace {

using gameui_test::RaceOptions;
using gameui_test::RaceWorld;
namespace keys = game::keys;

TEST(GameUI, CountdownPlaysItsClipsAndShrinksEachNumberFromTwoHundred) {
    RaceWorld w;
    w.load(3);
    sw::ui::Text& label = *w.ui().panels.gameStart.startTimeUI;
    sw::audio::AudioSource& voice = *label.object().get<sw::audio::AudioSource>();

    w.frames(60);
    EXPECT_EQ(label.text(), "3");
    EXPECT_EQ(label.fontSize(), 200);
    ASSERT_TRUE(voice.isPlaying());
    EXPECT_EQ(voice.clip(), w.ui().sounds.countDown);
    w.frames(1);
    // 200 - 199 × 2 / 60 is 193.37, which is cut to 193.
    EXPECT_EQ(label.fontSize(), 193) << "integer part of lerp(200, 1, 2/60)";
    EXPECT_FALSE(w.ui().gameStarted);

    w.frames(179);  // 4 s
    EXPECT_EQ(label.text(), "START");
    EXPECT_TRUE(w.ui().gameStarted);
    EXPECT_EQ(voice.clip(), w.ui().sounds.countStart);
    // Were both the same clip, the two clip checks above would not show that it changed.
    EXPECT_NE(w.ui().sounds.countDown, w.ui().sounds.countStart);
}

TEST(GameUI, PauseShowsOnlyThePausePanelAndStopsTimeUntilResume) {
    RaceWorld w;
    w.load(3);
    w.frames(70);  // "3" is showing
    auto& panels = w.ui().panels;
    w.ui().PauseGame();
    EXPECT_TRUE(w.ui().gamePaused);
    EXPECT_EQ(w.engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(w.engine().audio().paused());
    EXPECT_TRUE(panels.gamePuased.root->activeSelf());
    EXPECT_FALSE(panels.gameStart.root->activeSelf());
    EXPECT_FALSE(panels.gamePlay.root->activeSelf());

    // Frames keep running while game time stands still; 5 s would otherwise carry the countdown
    // past "START".
    w.seconds(5.0f);
    EXPECT_EQ(panels.gameStart.startTimeUI->text(), "3") << "the countdown stands still";
    EXPECT_FALSE(w.ui().gameStarted);

    w.ui().ResumeGame();
    EXPECT_FALSE(w.ui().gamePaused);
    EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(w.engine().audio().paused());
    EXPECT_FALSE(panels.gamePuased.root->activeSelf());
    EXPECT_TRUE(panels.gameStart.root->activeSelf());
    EXPECT_TRUE(panels.gamePlay.root->activeSelf());
    // The step had 50 frames left when it was paused.
    w.frames(49);
    EXPECT_EQ(panels.gameStart.startTimeUI->text(), "3");
    w.frames(1);
    EXPECT_EQ(panels.gameStart.startTimeUI->text(), "2");
}

TEST(GameUI, LosingTheWindowFocusPausesTheRaceButNotTheResults) {
    RaceWorld w;
    w.load(3);
    w.frames(2);
    w.input([](sw::Input& in) { in.notifyFocusLost(); });
    EXPECT_TRUE(w.ui().gamePaused);
    EXPECT_EQ(w.engine().time().timeScale(), 0.0f);

    // The first pause is lifted, so a set pause flag further down would have to come from the
    // second loss of focus.
    w.ui().ResumeGame();
    w.driver().playerBestTime = 50.0f;
    w.ui().gameFinished = true;
    w.frames(1);
    w.input([](sw::Input& in) { in.notifyFocusLost(); });
    EXPECT_FALSE(w.ui().gamePaused) << "the pause button is gone with the driving panel after the finish";
    EXPECT_TRUE(w.ui().panels.gameFinish.root->activeSelf());
}

TEST(GameUI, SavedSoundSettingsAreAppliedAtWakeAndTheTogglesStoreTheirState) {
    RaceWorld w;
    // The saved values are inverted: 1 is off and 0 is on.
    w.store().writeInt(keys::AudioActive, 1);
    w.store().writeInt(keys::MusicActive, 1);
    // Volume and pause are set to the opposite of what the wake should leave, so the checks after
    // the load show that it changed both.
    w.engine().audio().setListenerVolume(1.0f);
    w.engine().audio().setPaused(true);  // as a paused race left it
    w.load(3);
    auto& pause = w.ui().panels.gamePuased;
    EXPECT_FALSE(pause.audioToggle->isOn());
    EXPECT_FALSE(pause.musicToggle->isOn());
    EXPECT_EQ(w.engine().audio().listenerVolume(), 0.0f);
    EXPECT_FALSE(w.engine().audio().paused());
    EXPECT_TRUE(w.ui().sounds.music->mute);
    EXPECT_EQ(w.store().readInt(keys::AudioActive), 1) << "the wake stored the same value again";

    w.frames(1);
    // During a pause, switching sound on is stored at once but leaves the volume to ResumeGame,
    // while the music's mute changes immediately.
    w.ui().PauseGame();
    pause.audioToggle->setIsOn(true);
    EXPECT_EQ(w.store().readInt(keys::AudioActive), 0);
    EXPECT_EQ(w.engine().audio().listenerVolume(), 0.0f) << "the volume comes back on resume";
    pause.musicToggle->setIsOn(true);
    EXPECT_FALSE(w.ui().sounds.music->mute);
    EXPECT_EQ(w.store().readInt(keys::MusicActive), 0);
    w.ui().ResumeGame();
    EXPECT_EQ(w.engine().audio().listenerVolume(), 1.0f);

    pause.audioToggle->setIsOn(false);
    EXPECT_EQ(w.engine().audio().listenerVolume(), 0.0f) << "switching sound off is heard at once";
    EXPECT_EQ(w.store().readInt(keys::AudioActive), 1);
    pause.musicToggle->setIsOn(false);
    EXPECT_TRUE(w.ui().sounds.music->mute);
    EXPECT_EQ(w.store().readInt(keys::MusicActive), 1);
}

TEST(GameUI, MissingSoundKeysMeanSoundAndMusicOn) {
    RaceWorld w;
    // Absent keys give the same state as a stored 0. The volume starts at 0 so that a 1 after the
    // load must come from the wake.
    w.engine().audio().setListenerVolume(0.0f);
    w.load(3);
    EXPECT_TRUE(w.ui().panels.gamePuased.audioToggle->isOn());
    EXPECT_TRUE(w.ui().panels.gamePuased.musicToggle->isOn());
    EXPECT_EQ(w.engine().audio().listenerVolume(), 1.0f);
    EXPECT_FALSE(w.ui().sounds.music->mute);
    EXPECT_TRUE(w.ui().sounds.music->isPlaying());
}

// The scene's mode decides whether there is an on-screen panel at all, and the saved text decides
// which one.
TEST(GameUI, TheControlModeChoosesTheOnScreenPanel) {
    struct Case {
        sw::ControlMode scene;
        const char* saved;  ///< nullptr: no key
        bool buttons;
        bool tilt;
    };
    const Case cases[] = {
        {sw::ControlMode::Mobile, nullptr, true, false},  // missing → the button set
        {sw::ControlMode::Mobile, "Buttons", true, false},
        {sw::ControlMode::Mobile, "Accel", false, true},   // only the tilt panel
        {sw::ControlMode::Mobile, "Wheel", false, false},  // unknown text → neither
        {sw::ControlMode::Simple, "Buttons", false, false},
        {sw::ControlMode::Simple, "Accel", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved ? c.saved : "(missing)") +
                     (c.scene == sw::ControlMode::Mobile ? " in a Mobile scene" : " in a Simple scene"));
        RaceWorld w(RaceOptions{.withSetup = true, .controlMode = c.scene});
        // Without a saved text the key is left out, which is a case of its own and not an empty
        // string.
        if (c.saved)
            w.store().writeString(keys::ControlMode, c.saved);
        w.load(3);
        // Wakes ran during the load and starts run in this frame, so the panels are read after
        // both.
        w.frames(1);
        EXPECT_EQ(w.ui().panels.gamePlay.buttonsUI->activeSelf(), c.buttons);
        EXPECT_EQ(w.ui().panels.gamePlay.accelUI->activeSelf(), c.tilt);
    }
}

// Once gameRest is set, PauseGame and ResumeGame leave the flag and the panels as they are,
// because the scene is already on its way out.
TEST(GameUI, AfterRestartOrMenuThePauseAndLeavingButtonsDoNothing) {
    for (bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "MainMenu" : "RestartGame");
        RaceWorld w;
        w.load(3);
        w.frames(1);
        viaMenu ? w.ui().MainMenu() : w.ui().RestartGame();
        ASSERT_TRUE(w.ui().gameRest);
        w.ui().PauseGame();
        EXPECT_FALSE(w.ui().gamePaused);
        EXPECT_FALSE(w.ui().panels.gamePuased.root->activeSelf());
        EXPECT_EQ(w.engine().time().timeScale(), 1.0f);

        // A paused race that starts leaving keeps its pause panel; resume cannot close it.
        RaceWorld p;
        // ui() reads one static pointer shared by both worlds, so the checks on w come before p
        // loads its scene.
        p.load(3);
        p.frames(1);
        p.ui().PauseGame();
        viaMenu ? p.ui().MainMenu() : p.ui().RestartGame();
        // The resume has no effect here, so the time scale of 1 comes from the call that started
        // the leaving.
        p.ui().ResumeGame();
        EXPECT_TRUE(p.ui().gamePaused);
        EXPECT_TRUE(p.ui().panels.gamePuased.root->activeSelf());
        EXPECT_EQ(p.engine().time().timeScale(), 1.0f) << "leaving runs the clock again for the fade";
    }
}

TEST(GameUI, TheSavedBestTimeShowsFromTheWake) {
    RaceWorld w;
    w.store().writeFloat(keys::bestTime(3), 50.0f);
    // No frame runs after this load, so the text has to come from the wake.
    w.load(3);
    EXPECT_EQ(w.ui().panels.gamePlay.bestTime->text(), "Best: 00:50.00");
}

// The panel's numbers are written only when they change, yet always show the value of the
// frame: a new best, penalty or coin count, and a label someone else wrote over, are put right
// at the next frame.
TEST(GameUI, TheRacePanelNumbersFollowTheirValuesAndOtherWriters) {
    RaceWorld w;
    w.load(3);
    w.frames(1);
    game::GameUI& ui = w.ui();
    auto& play = ui.panels.gamePlay;
    EXPECT_EQ(play.bestTime->text(), "Best: 00:00.00");
    EXPECT_EQ(play.driftCoins->text(), "Drift Coins: 0");

    // None of these three writes touches a label; the next frame has to notice the new values.
    w.store().writeFloat(keys::bestTime(3), 42.5f);
    ui.totalDriftCoins = 120;
    ui.penaltyTime = 3.0f;
    w.frames(1);
    EXPECT_EQ(play.bestTime->text(), "Best: 00:42.50");
    EXPECT_EQ(play.driftCoins->text(), "Drift Coins: 120");
    EXPECT_EQ(play.penaltyText->text(), "Penalty: 00:03.00");

    // The values stay the same here, so comparing them with the last ones shown would miss the
    // change; the label's own text has to count as well.
    play.bestTime->setText("Best: --");
    play.driftCoins->setText("");
    play.penaltyText->setText("x");
    w.frames(1);
    EXPECT_EQ(play.bestTime->text(), "Best: 00:42.50");
    EXPECT_EQ(play.driftCoins->text(), "Drift Coins: 120");
    EXPECT_EQ(play.penaltyText->text(), "Penalty: 00:03.00");

    ui.totalDriftCoins = 0;
    w.frames(1);
    EXPECT_EQ(play.driftCoins->text(), "Drift Coins: 0");
}

TEST(GameUI, BothTimeTextsAgree) {
    // Hundredths are cut, so 59.999 stays below the minute, and minutes may grow past two digits:
    // 6000 s is 100:00.00.
    const std::pair<float, const char*> cases[] = {{83.456f, "01:23.45"},
                                                   {0.0f, "00:00.00"},
                                                   {6000.0f, "100:00.00"},
                                                   {59.999f, "00:59.99"},
                                                   {60.0f, "01:00.00"}};
    game::FormatSecondsScript script;
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(game::GameUI::FormatSeconds(seconds), text);
        EXPECT_EQ(script.FormatSeconds(seconds), text);
    }
}

TEST(GameUI, AFreshRaceSceneStartsWithEveryFlagClear) {
    RaceWorld w;
    w.load(3);
    w.frames(1);
    // This reference belongs to the scene that the second load replaces, so ui() is asked again
    // afterwards.
    game::GameUI& old = w.ui();
    old.gameStarted = old.gameFinished = old.carWrongWay = old.carBrakeWarning = old.carPenalty = true;
    old.canDrift = true;
    old.driftAmount = 250;
    // The pause also stops the engine's clock and audio, which outlive the scene, so the new
    // scene's wake has to start them again.
    old.PauseGame();
    w.load(3);
    const game::GameUI& ui = w.ui();
    EXPECT_FALSE(ui.gameStarted || ui.gamePaused || ui.gameRest || ui.gameFinished || ui.carWrongWay ||
                 ui.carBrakeWarning || ui.carPenalty || ui.canDrift);
    EXPECT_EQ(ui.driftAmount, 0);
    EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(w.engine().audio().paused());
}

}  // namespace
