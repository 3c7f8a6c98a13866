// GameUI: the results at the finish: best time, stars, prizes and the next level.
#include "game/race/game_ui.h"

#include "engine/core/log.h"
#include "engine/math/saturating.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui_look.h"
#include "game/race/race_rules.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace game_ui_look;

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
    if (rules::beatsBest(lap, saved)) {
        store.writeFloat(bestKey, lap);
        setText(finish.bestTime, "Best: " + FormatSeconds(lap));
    } else {
        setText(finish.bestTime, "Best: " + FormatSeconds(saved));
    }

    // Every limit is lowered by the penalty; unlit stars keep the scene's colour.
    const std::int32_t starCount =
        rules::starsFor(lap, penalty, {stars.Star1Time, stars.Star2Time, stars.Star3Time});
    if (starCount >= 1)
        setColor(stars.Star1, kWhite);
    if (starCount >= 2)
        setColor(stars.Star2, kWhite);
    if (starCount >= 3)
        setColor(stars.Star3, kWhite);
    store.writeInt(keys::levelStar(n), starCount);
    racePrize = rules::racePrize(n, starCount);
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

}  // namespace game
