#include "game/race/game_ui.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/math/saturating.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "engine/store/store.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/race/ai_control.h"
#include "game/race/ai_vehicle.h"
#include "game/race/time_text.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_controller.h"

namespace game {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kDimmed{1.0f, 1.0f, 1.0f, 0.2f};

constexpr std::int32_t kDriftScoreStart = 100;  ///< the counter a slide must pass before it scores
constexpr std::int32_t kTwoXFrom = 151;         ///< raw score from which a drift counts double
constexpr std::int32_t kThreeXFrom = 301;       ///< raw score from which it counts triple

void show(sw::SceneObject* object, bool visible) {
    if (object != nullptr)
        object->setActive(visible);
}
void setText(sw::ui::Text* text, std::string value) {
    if (text != nullptr)
        text->setText(std::move(value));
}
void setColor(sw::ui::Graphic* graphic, const glm::vec4& color) {
    if (graphic != nullptr)
        graphic->setColor(color);
}
sw::SceneObject* objectOf(sw::ui::UiElement* element) {
    return element ? &element->object() : nullptr;
}

/// A timer moved toward 0 by the frame's time. Sixty frames of 1/60 s leave a float crumb of a
/// second's timer behind; a step must still end in the frame that reaches its second.
float runDown(float timer, float dt) {
    constexpr float kSlack = 1e-5f;  // s, far below any frame time
    const float left = sw::math::moveTowards(timer, 0.0f, dt);
    return left <= kSlack ? 0.0f : left;
}

}  // namespace

GameUI* GameUI::manage = nullptr;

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

int GameUI::raceSceneNumber() const {
    return scene().buildIndex();
}

AIVehicle* GameUI::currentDriver() const {
    sw::VehicleController* car = AIControl::CurrentVehicle;
    return car != nullptr ? car->object().get<AIVehicle>() : nullptr;
}

void GameUI::setListenerVolumeFromStore() {
    engine().audio().setListenerVolume(engine().store().readInt(keys::AudioActive) != 0 ? 0.0f : 1.0f);
}

void GameUI::awake() {
    manage = this;
    // Whatever the last scene left (a pause, a slow motion) ends here.
    engine().audio().setPaused(false);
    engine().time().setTimeScale(1.0f);

    sw::Store& store = engine().store();
    if (const float best = store.readFloat(keys::bestTime(raceSceneNumber())); best > 0.0f && std::isfinite(best)) {
        setText(panels.gamePlay.bestTime, "Best: " + FormatSeconds(best));
    }
    // The toggles' handlers may run here and store the value they were read from.
    if (sw::ui::Toggle* t = panels.gamePuased.audioToggle)
        t->setIsOn(store.readInt(keys::AudioActive) == 0);
    if (sw::ui::Toggle* t = panels.gamePuased.musicToggle)
        t->setIsOn(store.readInt(keys::MusicActive) == 0);
    setListenerVolumeFromStore();
    if (sounds.music != nullptr)
        sounds.music->mute = store.readInt(keys::MusicActive) != 0;
}

void GameUI::start() {
    // Only shows: a panel the designer left visible stays visible.
    const AIControl* setup = AIControl::manage;
    if (setup == nullptr || setup->controlMode != sw::ControlMode::Mobile)
        return;
    const std::string mode = engine().store().readString(keys::ControlMode);
    if (mode.empty() || mode == keys::controlMode::Buttons) {
        show(panels.gamePlay.buttonsUI, true);
    } else if (mode == keys::controlMode::Accel) {
        show(panels.gamePlay.accelUI, true);
    }
}

void GameUI::onDestroy() {
    // The old scene's controller is gone; nobody may reach it through a dangling pointer.
    if (manage == this)
        manage = nullptr;
}

void GameUI::update() {
    // Switching away from the game pauses it, as the pause button would; after the finish that
    // button is gone with the driving panel, and the results must stay on show.
    const sw::Input& input = engine().input();
    if (input.focusLost() && !gamePaused && !gameFinished) PauseGame();
    // A desktop player's pause button: Escape (or a controller's start button) pauses and resumes.
    const bool pauseKey = input.keyPressed(sw::Key::Escape) || (input.pad().pause && !padPauseHeld_);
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
        const bool resultsShown =
            panels.gameFinish.root != nullptr ? panels.gameFinish.root->activeSelf() : resultsDone_;
        if (gameFinished && !resultsShown)
            showResults();
    } else {
        scoreDrift(dt);
    }
}

void GameUI::countdown(float dt) {
    sw::ui::Text* label = panels.gameStart.startTimeUI;
    if (gameStarted && startTimer == 0.0f) {
        show(objectOf(label), false);
        return;
    }
    startTimer = runDown(startTimer, dt);
    if (startTimer != 0.0f || gameStarted) {
        if (label != nullptr) {
            label->setFontSize(static_cast<int>(
                sw::math::lerp(static_cast<float>(label->fontSize()), 1.0f, settings_.countdownShrink * dt)));
        }
        return;
    }

    // A step has ended before the start: the next number, or "START".
    startTimer = settings_.countdownStep;
    sw::audio::AudioSource* voice =
        label != nullptr ? label->object().get<sw::audio::AudioSource>() : nullptr;
    if (label != nullptr)
        label->setFontSize(settings_.countdownFontSize);
    if (startCont > 0) {
        if (voice != nullptr) {
            voice->setClip(sounds.countDown);
            voice->play();
        }
        setText(label, std::to_string(startCont));
    } else if (startCont == 0) {
        gameStarted = true;
        if (voice != nullptr) {
            voice->setClip(sounds.countStart);
            voice->play();
        }
        setText(label, "START");
    }
    startCont -= 1;
}

void GameUI::ShowCarUI() {
    const sw::VehicleController* car = AIControl::CurrentVehicle;
    if (car == nullptr)
        return;
    ShowCarUI({car->currentGear(), car->speedKmh(), car->engineRpm(), car->shiftBoost});
}

void GameUI::ShowCarUI(const CarReading& car) {
    gearst = car.gear;
    setText(carUI.speedText, std::to_string(static_cast<std::int32_t>(car.speed)));

    if (gearst >= 1 && car.speed > 1.0f) {
        setColor(carUI.GearText, kGreen);
        setText(carUI.GearText, std::to_string(gearst));
    } else if (car.speed > 1.0f) {
        setColor(carUI.GearText, kRed);
        setText(carUI.GearText, "R");
    } else {
        setColor(carUI.GearText, kWhite);
        setText(carUI.GearText, "N");
    }

    // 0 rpm stands the needle at +175°; every 20 rpm turn it a degree clockwise, down to −90°.
    thisAngle = std::clamp(car.rpm / 20.0f - 175.0f, -180.0f, 90.0f);
    if (carUI.tachometerNeedle != nullptr)
        carUI.tachometerNeedle->rect().setRotation(-thisAngle);
    if (carUI.barShiftGUI != nullptr)
        carUI.barShiftGUI->rect().setScale(glm::vec2(car.shiftBoost / 100.0f, 1.0f));
}

void GameUI::showRaceState(float dt) {
    Panels::GamePlay& play = panels.gamePlay;
    if (carPenalty) {
        penaltyTime += dt;
        setColor(play.penaltyText, kRed);
    } else {
        setColor(play.penaltyText, kWhite);
    }
    show(objectOf(play.wrongWay), carWrongWay);
    setColor(play.brakeWarning, carBrakeWarning ? kWhite : kDimmed);

    // In free drive the driver is disabled, so its clock shows 0.
    const AIVehicle* driver = currentDriver();
    setText(play.currentTime, "Time: " + FormatSeconds(driver != nullptr ? driver->playerCurrentTime : 0.0f));
    setText(play.bestTime,
            "Best: " + FormatSeconds(engine().store().readFloat(keys::bestTime(raceSceneNumber()))));
    setText(play.penaltyText, "Penalty: " + FormatSeconds(penaltyTime));
    setText(play.driftCoins, "Drift Coins: " + std::to_string(totalDriftCoins));
}

void GameUI::resetDrift() {
    // The cool-down, the gate and the scores stay as they are: the drift under way is lost.
    Panels::GamePlay& play = panels.gamePlay;
    driftAmount = 0;
    if (play.driftWheel != nullptr) {
        play.driftWheel->setFillAmount(0.0f);
        play.driftWheel->rect().setRotation(0.0f);
    }
    setText(play.driftText, "");
    show(objectOf(play.driftXText), false);
}

void GameUI::scoreDrift(float dt) {
    Panels::GamePlay& play = panels.gamePlay;
    if (timerDrift != 0.0f) {
        timerDrift = runDown(timerDrift, dt);
    } else {
        canDrift = true;
    }

    if (driftAmount > kDriftScoreStart) {
        timerDrift = settings_.driftCooldown;
        earnCoins = driftAmount - kDriftScoreStart;
        if (play.driftWheel != nullptr) {
            play.driftWheel->setFillAmount(1.0f);
            sw::ui::RectTransform& ring = play.driftWheel->rect();
            ring.setRotation(ring.rotation() - settings_.driftRingSpin * dt);
        }
        setText(play.driftText, std::to_string(earnCoins));
        show(objectOf(play.driftXText), true);

        // The label steps up one multiplier at a time, with a beat of its animation.
        sw::ui::Text* label = play.driftXText;
        auto stepUp = [label](const char* from, const char* to) {
            if (label == nullptr || label->text() != from)
                return;
            if (auto* beat = label->object().get<sw::ui::Animator>())
                beat->play();
            label->setText(to);
        };
        if (earnCoins >= kThreeXFrom) {
            stepUp("2X", "3X");
            totalEarnCoins = earnCoins * 3;
        } else if (earnCoins >= kTwoXFrom) {
            stepUp("1X", "2X");
            totalEarnCoins = earnCoins * 2;
        } else {
            setText(label, "1X");
            totalEarnCoins = earnCoins;
        }
    } else if (canDrift) {
        // A full ring with the gate open again: a scored slide has ended and cooled down.
        if (play.driftWheel != nullptr && play.driftWheel->fillAmount() == 1.0f)
            bankDrift();
        if (play.driftWheel != nullptr) {
            play.driftWheel->setFillAmount(static_cast<float>(driftAmount) /
                                           static_cast<float>(kDriftScoreStart));
            play.driftWheel->rect().setRotation(0.0f);
        }
        setText(play.driftText, "");
        show(objectOf(play.driftXText), false);
    }
    // Otherwise the gate is closed during the cool-down: the display stays frozen.
}

void GameUI::bankDrift() {
    totalDriftCoins = sw::math::saturatingAdd(totalDriftCoins, totalEarnCoins);
    if (scene().name() == "freeDrive") {
        const std::int32_t payout = totalEarnCoins / 10;
        setText(kazandinPara, "+" + std::to_string(payout) + " $");
        show(kazandinParaA, true);
        invoke([this] { parakapat(); }, settings_.coinNoticeSeconds);
        sw::Store& store = engine().store();
        store.writeInt(keys::GameScore, sw::math::saturatingAdd(store.readInt(keys::GameScore), payout));
    }
    earnCoins = 0;
    totalEarnCoins = 0;
}

void GameUI::showResults() {
    resultsDone_ = true;
    Panels::GameFinish& finish = panels.gameFinish;
    Panels::StarClass& stars = finish.stars;
    sw::Store& store = engine().store();
    const int n = raceSceneNumber();

    // Read now: from the driver's next drive step on, its best time no longer holds this lap.
    AIVehicleScript = currentDriver();
    if (AIVehicleScript == nullptr)
        sw::log::error("the race finished without a driver; its lap shows as 0");
    const float lap = AIVehicleScript != nullptr ? AIVehicleScript->playerBestTime : 0.0f;
    const float penalty = penaltyTime;

    setText(finish.yourTime, "Current: " + FormatSeconds(lap));
    setText(finish.penaltyTime, "Penalty: " + FormatSeconds(penalty));
    const std::string bestKey = keys::bestTime(n);
    const float saved = store.readFloat(bestKey);
    // 0 is "no best yet"; a NaN or infinity (a damaged or hand-edited store) is no best either.
    if (lap < saved || !(saved > 0.0f && std::isfinite(saved))) {
        store.writeFloat(bestKey, lap);
        setText(finish.bestTime, "Best: " + FormatSeconds(lap));
    } else {
        setText(finish.bestTime, "Best: " + FormatSeconds(saved));
    }

    // Every limit is lowered by the penalty; unlit stars keep the scene's colour.
    std::int32_t starCount = 0;
    float factor = 1000.0f;
    if (lap < stars.Star3Time - penalty) {
        starCount = 3;
        factor = 3000.0f;
    } else if (lap < stars.Star2Time - penalty) {
        starCount = 2;
        factor = 2000.0f;
    } else if (lap < stars.Star1Time - penalty) {
        starCount = 1;
        factor = 1500.0f;
    }
    if (starCount >= 1)
        setColor(stars.Star1, kWhite);
    if (starCount >= 2)
        setColor(stars.Star2, kWhite);
    if (starCount >= 3)
        setColor(stars.Star3, kWhite);
    store.writeInt(keys::levelStar(n), starCount);
    // Single precision on purpose: level 13 with three stars pays 7799, as players have seen it.
    const float levelShare = static_cast<float>(n) / 5.0f;
    racePrize = static_cast<std::int32_t>(levelShare * factor);
    totalPrize = sw::math::saturatingAdd(totalDriftCoins, racePrize);

    setText(finish.racePrize, "Track: " + std::to_string(racePrize));
    setText(finish.driftPrize, "Drift Coins: " + std::to_string(totalDriftCoins));
    setText(finish.totalPrize, "Total: " + std::to_string(totalPrize));
    show(panels.gamePlay.root, false);
    show(panels.gamePuased.root, false);
    show(finish.root, true);

    store.writeInt(keys::GameScore, sw::math::saturatingAdd(store.readInt(keys::GameScore), totalPrize));
    // Finishing a level opens the next one, whatever the stars.
    if (n >= store.readInt(keys::CurrentLevelUnlocked))
        store.writeInt(keys::CurrentLevelUnlocked, n);
}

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
    show(panels.gameStart.root, true);
    show(panels.gamePlay.root, true);
    engine().time().setTimeScale(1.0f);
}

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
    currentLevelNumber = 0;
    transition_.begin(settings_.transitionWait);
    gameRest = true;
}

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
    engine().store().writeInt(keys::MusicActive, toggle.isOn() ? 0 : 1);
}

void GameUI::parakapat() {
    show(kazandinParaA, false);
}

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
    f.add("music", music != nullptr ? &music->object() : nullptr);
    f.add("countDown", countDown.get());
    f.add("countStart", countStart.get());
}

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
