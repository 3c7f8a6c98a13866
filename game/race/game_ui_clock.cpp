// GameUI: the countdown before the start, then the race clock and its warnings.
#include "game/race/game_ui.h"

#include <bit>
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui_look.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace game_ui_look;

// One timer serves every step. With the default step of 1 s and startCont at 3, "3" appears after
// about 1 s, "2" after 2, "1" after 3 and "START" after 4, which also sets gameStarted. The timer
// then runs once more, so the label disappears after about 5 s. The tests for 0 are exact and rely
// on runDown() ending on 0 itself.
void GameUI::countdown(float dt) {
    sw::ui::Text* label = panels.gameStart.startTimeUI;
    if (gameStarted && startTimer == 0.0f) {
        show(objectOf(label), false);
        return;
    }
    startTimer = runDown(startTimer, dt);
    if (startTimer != 0.0f || gameStarted) {
        if (label != nullptr) {
            // Truncating to int makes the size drop by at least one each running frame until it
            // reaches 1: at dt 0.016, 200 becomes 193.6 and is set to 193. While paused, dt is 0
            // and the size holds.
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
    // Goes to -1 with "START" and stays there, because gameStarted makes later calls return
    // earlier.
    startCont -= 1;
}

namespace {

// Writes what `format` makes of the value into the label, unless the label still shows what was
// written for this very value.
template <class Format>
void showNumber(sw::ui::Text* label, std::uint64_t value, std::string& shownText, std::uint64_t& shownValue,
                Format&& format) {
    // The text is compared too, since awake() or other code may have written the label in the
    // meantime.
    if (label == nullptr || (value == shownValue && label->text() == shownText))
        return;
    shownValue = value;
    shownText = format();
    label->setText(shownText);
}

// Comparing bits lets even a NaN match itself. Widened from 32 bits, the result can never equal
// the all-ones "no value yet" mark, so the first call always writes.
std::uint64_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace

void GameUI::showRaceState(float dt) {
    Panels::GamePlay& play = panels.gamePlay;
    if (carPenalty) {
        // Uses scaled time, so the penalty stands still during a pause.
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
    if (bestKey_.empty())
        bestKey_ = keys::bestTime(raceSceneNumber());
    // Read every frame so that a newly stored best time shows up at once; only the key is cached.
    const float best = engine().store().readFloat(bestKey_);
    showNumber(play.bestTime, bitsOf(best), shownBest_.text, shownBest_.value,
               [&] { return "Best: " + FormatSeconds(best); });
    showNumber(play.penaltyText, bitsOf(penaltyTime), shownPenalty_.text, shownPenalty_.value,
               [&] { return "Penalty: " + FormatSeconds(penaltyTime); });
    showNumber(play.driftCoins, static_cast<std::uint32_t>(totalDriftCoins), shownCoins_.text,
               shownCoins_.value, [&] { return "Drift Coins: " + std::to_string(totalDriftCoins); });
}

}  // namespace game
