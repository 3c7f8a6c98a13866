#include "game/race/game_ui.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"

namespace game {

GameUI* GameUI::manage = nullptr;

void GameUI::awake() {
    manage = this;
    engine().time().setTimeScale(1.0f);
}

void GameUI::onDestroy() {
    // The old scene's controller is gone; nobody may reach it through a dangling pointer.
    if (manage == this) manage = nullptr;
}

void GameUI::describe(sw::Fields& f) const {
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
