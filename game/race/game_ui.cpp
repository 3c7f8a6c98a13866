/*
 * Drives a race scene from wake to teardown. Waking publishes the instance through `manage`, ends
 * any leftover pause and applies the stored sound settings. Each update then handles pausing, runs
 * the countdown, gauges and scene transition, and refreshes the race display before drift is
 * either reset or scored. The race flags are plain shared state: AIVehicle sets the finish,
 * wrong-way and brake flags, and update() acts on what it finds. Pause works by setting the time
 * scale to 0, and a begun restart or menu return locks out the other controls through gameRest.
 */
#include "game/race/game_ui.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/saturating.h"
#include "engine/math/scalar.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/race/ai_control.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui_look.h"
#include "game/race/time_text.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_controller.h"

namespace game {

using namespace game_ui_look;

// Null until a controller wakes and again after the current one is destroyed, so readers have to
// check it.
GameUI* GameUI::manage = nullptr;

// The callbacks capture `this` so that panel pointers and the target level, still unset during
// construction, are read when the transition asks for them.
GameUI::GameUI(const GameUISettings& settings)
    : settings_(settings),
      timerDrift(settings.driftCooldown),
      startTimer(settings.countdownStep),
      transition_(
          *this,
          [this] {
              return SceneTransition::Parts{panels.gameStart.FadeBackGround, panels.gameStart.loading,
                                            panels.gameStart.loadingBar};
          },
          [this] { return currentLevelNumber; }) {}

GameUI::~GameUI() = default;

std::string GameUI::FormatSeconds(float elapsed) {
    return timeText(elapsed);
}

// The build index also selects the stored best time, so reordering the scenes would attach saved
// times to other tracks.
int GameUI::raceSceneNumber() const {
    return scene().buildIndex();
}

// Looks the driver up afresh on each call, so a change of vehicle is followed at once. The result
// is null when there is no current vehicle.
AIVehicle* GameUI::currentDriver() const {
    sw::VehicleController* car = AIControl::CurrentVehicle;
    return car != nullptr ? car->object().get<AIVehicle>() : nullptr;
}

// The stored value is inverted with respect to its key: 0 means sound on, anything else means
// silent.
void GameUI::setListenerVolumeFromStore() {
    engine().audio().setListenerVolume(engine().store().readInt(keys::AudioActive) != 0 ? 0.0f : 1.0f);
}

void GameUI::awake() {
    manage = this;
    // Whatever the last scene left (a pause, a slow motion) ends here.
    engine().audio().setPaused(false);
    engine().time().setTimeScale(1.0f);

    sw::Store& store = engine().store();
    // Zero, negative, infinite and NaN values count as no best time and leave the label untouched
    // here; showRaceState() writes it on the first frame anyway.
    if (const float best = store.readFloat(keys::bestTime(raceSceneNumber()));
        best > 0.0f && std::isfinite(best)) {
        setText(panels.gamePlay.bestTime, "Best: " + FormatSeconds(best));
    }
    // The toggles' handlers may run here and store the value they were read from.
    if (sw::ui::Toggle* t = panels.gamePuased.audioToggle)
        t->setIsOn(store.readInt(keys::AudioActive) == 0);
    if (sw::ui::Toggle* t = panels.gamePuased.musicToggle)
        t->setIsOn(store.readInt(keys::MusicActive) == 0);
    // Needed even after the toggle was set, because DisableAudio() never raises the volume when
    // sound is switched on.
    setListenerVolumeFromStore();
    // Set directly on the source, so the saved choice holds even when no music toggle is wired.
    if (sounds.music != nullptr)
        sounds.music->mute = store.readInt(keys::MusicActive) != 0;
}

void GameUI::start() {
    // Only shows: a panel the designer left visible stays visible.
    const AIControl* setup = AIControl::manage;
    // Without a control setup, or with one that isn't for mobile, neither on-screen control panel
    // is shown.
    if (setup == nullptr || setup->controlMode != sw::ControlMode::Mobile)
        return;
    const std::string mode = engine().store().readString(keys::ControlMode);
    // An empty mode falls back to the buttons; any other unknown text shows neither panel.
    if (mode.empty() || mode == keys::controlMode::Buttons) {
        show(panels.gamePlay.buttonsUI, true);
    } else if (mode == keys::controlMode::Accel) {
        show(panels.gamePlay.accelUI, true);
    }
}

// The next scene's controller may already have claimed the pointer in its awake(), and the
// comparison keeps this teardown from clearing it.
void GameUI::onDestroy() {
    // The old scene's controller is gone; nobody may reach it through a dangling pointer.
    if (manage == this)
        manage = nullptr;
}

void GameUI::update() {
    // Switching away from the game pauses it, as the pause button would; after the finish that
    // button is gone with the driving panel, and the results must stay on show.
    const sw::Input& input = engine().input();
    if (input.focusLost() && !gamePaused && !gameFinished)
        PauseGame();
    // A desktop player's pause button: Escape (or a controller's start button) pauses and resumes.
    const bool pauseKey = input.keyPressed(sw::Key::Escape) || (input.pad().pause && !padPauseHeld_);
    // The pad reports whether the button is down, so last frame's state turns a long hold into a
    // single press. It has to be saved after pauseKey is worked out, or no press would ever be
    // seen.
    padPauseHeld_ = input.pad().pause;
    if (pauseKey && !gameFinished) {
        if (gamePaused) {
            ResumeGame();
        } else {
            PauseGame();
        }
    }

    // Runs also while paused: with the time scale at 0 every timer below stands still.
    const float dt = engine().time().deltaTime();
    countdown(dt);
    ShowCarUI();
    transition_.loadingRule();
    showRaceState(dt);
    if (gameFinished || carWrongWay) {
        resetDrift();
        // The panel's own visibility decides whether the results are still due, so hiding it after
        // the finish would make showResults() run again on the next frame. Only without a panel
        // does resultsDone_ take its place.
        const bool resultsShown =
            panels.gameFinish.root != nullptr ? panels.gameFinish.root->activeSelf() : resultsDone_;
        if (gameFinished && !resultsShown)
            showResults();
    } else {
        scoreDrift(dt);
    }
}

// Refused once a transition has begun: a time scale of 0 would stop its fade and loading waits for
// good.
void GameUI::PauseGame() {
    if (gameRest)
        return;
    gamePaused = true;
    engine().audio().setPaused(true);
    show(panels.gamePuased.root, true);
    show(panels.gameStart.root, false);
    show(panels.gamePlay.root, false);
    engine().time().setTimeScale(0.0f);
}

void GameUI::ResumeGame() {
    if (gameRest)
        return;
    gamePaused = false;
    engine().audio().setPaused(false);
    // The sound toggle may have been switched on while paused; its volume comes back only now.
    setListenerVolumeFromStore();
    show(panels.gamePuased.root, false);
    // The start panel returns even in mid-race; once "START" has run out, countdown() hides its
    // label every frame.
    show(panels.gameStart.root, true);
    show(panels.gamePlay.root, true);
    engine().time().setTimeScale(1.0f);
}

// The target level is stored before begin() because the transition fetches it through its
// callback. gameRest is not cleared again by these methods, so a second click, or Escape during
// the fade, does nothing.
void GameUI::RestartGame() {
    if (gameRest)
        return;
    // The waits and the bar run on scaled time, which a pause has stopped.
    engine().time().setTimeScale(1.0f);
    currentLevelNumber = scene().buildIndex();
    transition_.begin(settings_.transitionWait);
    gameRest = true;
}

void GameUI::MainMenu() {
    if (gameRest)
        return;
    engine().time().setTimeScale(1.0f);
    // Scene index 0 is the menu.
    currentLevelNumber = 0;
    transition_.begin(settings_.transitionWait);
    gameRest = true;
}

// Switching off silences the game at once. Switching on only stores the choice, because the game
// is still paused; ResumeGame() then restores the volume.
void GameUI::DisableAudio(sw::ui::Toggle& toggle) {
    if (toggle.isOn()) {
        engine().store().writeInt(keys::AudioActive, 0);
    } else {
        engine().audio().setListenerVolume(0.0f);
        engine().store().writeInt(keys::AudioActive, 1);
    }
}

void GameUI::DisableMusic(sw::ui::Toggle& toggle) {
    if (sounds.music != nullptr)
        sounds.music->mute = !toggle.isOn();
    // Stored inverted like the sound setting, matching awake(), which mutes on any value but 0.
    engine().store().writeInt(keys::MusicActive, toggle.isOn() ? 0 : 1);
}

void GameUI::parakapat() {
    show(kazandinParaA, false);
}

// In this and the other describe() methods the strings are the names scenes and scripts use, so
// renaming a member must leave its string alone.
void GameUI::Panels::GameStart::describe(sw::Fields& f) const {
    f.add("root", root);
    f.add("startTimeUI", startTimeUI);
    f.add("loading", loading);
    f.add("loadingBar", loadingBar);
    f.add("FadeBackGround", FadeBackGround);
}

void GameUI::Panels::GamePlay::describe(sw::Fields& f) const {
    f.add("root", root);
    f.add("buttonsUI", buttonsUI);
    f.add("accelUI", accelUI);
    f.add("wrongWay", wrongWay);
    f.add("driftWheel", driftWheel);
    f.add("brakeWarning", brakeWarning);
    f.add("currentTime", currentTime);
    f.add("bestTime", bestTime);
    f.add("driftCoins", driftCoins);
    f.add("driftText", driftText);
    f.add("driftXText", driftXText);
    f.add("penaltyText", penaltyText);
}

void GameUI::Panels::GamePuased::describe(sw::Fields& f) const {
    f.add("root", root);
    f.add("audioToggle", audioToggle);
    f.add("musicToggle", musicToggle);
}

void GameUI::Panels::StarClass::describe(sw::Fields& f) const {
    f.add("Star1Time", Star1Time);
    f.add("Star2Time", Star2Time);
    f.add("Star3Time", Star3Time);
    f.add("Star1", Star1);
    f.add("Star2", Star2);
    f.add("Star3", Star3);
}

void GameUI::Panels::GameFinish::describe(sw::Fields& f) const {
    f.add("root", root);
    f.add("yourTime", yourTime);
    f.add("penaltyTime", penaltyTime);
    f.add("bestTime", bestTime);
    f.add("racePrize", racePrize);
    f.add("driftPrize", driftPrize);
    f.add("totalPrize", totalPrize);
    f.nest("stars", stars);
}

void GameUI::Panels::describe(sw::Fields& f) const {
    f.nest("gameStart", gameStart);
    f.nest("gamePlay", gamePlay);
    f.nest("gamePuased", gamePuased);
    f.nest("gameFinish", gameFinish);
}

void GameUI::CarUI::describe(sw::Fields& f) const {
    f.add("tachometerNeedle", tachometerNeedle);
    f.add("barShiftGUI", barShiftGUI);
    f.add("speedText", speedText);
    f.add("GearText", GearText);
}

void GameUI::Sounds::describe(sw::Fields& f) const {
    // Listed as the scene object that carries the source, with null passed on when no music is
    // wired. The clips below are handed over as raw pointers while the shared pointers keep
    // ownership.
    f.add("music", music != nullptr ? &music->object() : nullptr);
    f.add("countDown", countDown.get());
    f.add("countStart", countStart.get());
}

// Covers the public fields only; the settings, timers, countdown number and transition state stay
// out of the list.
void GameUI::describe(sw::Fields& f) const {
    f.add("kazandinPara", kazandinPara);
    f.add("kazandinParaA", kazandinParaA);
    f.nest("panels", panels);
    f.nest("carUI", carUI);
    f.nest("sounds", sounds);
    f.add("totalDriftCoins", totalDriftCoins);
    f.add("earnCoins", earnCoins);
    f.add("totalEarnCoins", totalEarnCoins);
    f.add("canDrift", canDrift);
    f.add("driftAmount", driftAmount);
    f.add("penaltyTime", penaltyTime);
    f.add("gameStarted", gameStarted);
    f.add("gamePaused", gamePaused);
    f.add("gameRest", gameRest);
    f.add("gameFinished", gameFinished);
    f.add("racePrize", racePrize);
    f.add("totalPrize", totalPrize);
    f.add("carPenalty", carPenalty);
    f.add("carWrongWay", carWrongWay);
    f.add("carBrakeWarning", carBrakeWarning);
}

}  // namespace game
