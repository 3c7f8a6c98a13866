/*
 * Ties the watch button to the saved ghost lap of the selected level. update() and WatchBestLap()
 * both go through selectedRaceScene(), so the lap tested and the scene loaded belong to the same
 * level.
 */
#include "game/menu/best_lap_offer.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "game/state/pref_keys.h"

namespace game {

void BestLapOffer::describe(sw::Fields& f) const {
    f.add("watchButton", watchButton != nullptr ? &watchButton->object() : nullptr);
}

// Stored levels count from 0, race scenes from 1: a stored 2 gives 3, hence "bestLap3".
int BestLapOffer::selectedRaceScene() const {
    return engine().store().readInt(keys::CurrentLevelNumber) + 1;
}

void BestLapOffer::update() {
    if (watchButton == nullptr)
        return;
    const bool saved = engine().store().has(keys::ghostLap(selectedRaceScene()));
    if (watchButton->object().activeSelf() != saved)
        watchButton->object().setActive(saved);
}

void BestLapOffer::WatchBestLap() {
    const std::string name = sceneName(selectedRaceScene());
    const int index = engine().scenes().indexOf(name);
    // A negative index means the scene list lacks that name, so nothing is loaded.
    if (index < 0) {
        sw::log::warning("no scene \"" + name + "\" replays that level's best lap");
        return;
    }
    engine().scenes().load(index);
}

}  // namespace game
