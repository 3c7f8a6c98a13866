// GameUI: drift scoring: the ring, the multiplier label and the banked coins.
#include "game/race/game_ui.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/saturating.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/race/game_ui_look.h"
#include "game/race/race_rules.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game {

using namespace game_ui_look;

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

    if (driftAmount > rules::kDriftScoreStart) {
        timerDrift = settings_.driftCooldown;
        earnCoins = driftAmount - rules::kDriftScoreStart;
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
        const int multiplier = rules::driftMultiplier(earnCoins);
        if (multiplier == 3) {
            stepUp("2X", "3X");
        } else if (multiplier == 2) {
            stepUp("1X", "2X");
        } else {
            setText(label, "1X");
        }
        totalEarnCoins = rules::driftScore(earnCoins);
    } else if (canDrift) {
        // A full ring with the gate open again: a scored slide has ended and cooled down.
        if (play.driftWheel != nullptr && play.driftWheel->fillAmount() == 1.0f)
            bankDrift();
        if (play.driftWheel != nullptr) {
            play.driftWheel->setFillAmount(static_cast<float>(driftAmount) /
                                           static_cast<float>(rules::kDriftScoreStart));
            play.driftWheel->rect().setRotation(0.0f);
        }
        setText(play.driftText, "");
        show(objectOf(play.driftXText), false);
    }
    // Otherwise the gate is closed during the cool-down: the display stays frozen.
}

void GameUI::bankDrift() {
    totalDriftCoins = sw::math::saturatingAdd(totalDriftCoins, totalEarnCoins);
    if (scene().name() == scenes::kFreeDrive) {
        const std::int32_t payout = rules::freeDrivePayout(totalEarnCoins);
        setText(kazandinPara, "+" + std::to_string(payout) + " $");
        show(kazandinParaA, true);
        invoke([this] { parakapat(); }, settings_.coinNoticeSeconds);
        sw::Store& store = engine().store();
        store.writeInt(keys::GameScore, sw::math::saturatingAdd(store.readInt(keys::GameScore), payout));
    }
    earnCoins = 0;
    totalEarnCoins = 0;
}

}  // namespace game
