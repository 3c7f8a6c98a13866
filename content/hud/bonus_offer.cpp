/*
 * Compares the stored pickup flags at two moments, the start of the scene and after the finish,
 * and opens the panel when they became complete in between.
 */
#include "content/hud/bonus_offer.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/pickups/paraver.h"
#include "game/race/game_ui.h"
#include "game/state/pref_keys.h"

namespace content {

bool BonusOffer::everyPickupCollected() const {
    const sw::Store& store = engine().store();
    for (int n = 1; n <= game::paraver::kPickups; ++n) {
        if (store.readInt(game::keys::paraAlindi(n)) != 1)
            return false;
    }
    return true;
}

void BonusOffer::start() {
    completeAtStart_ = everyPickupCollected();
}

void BonusOffer::update() {
    // The flag set below makes this a one-time offer: after close() the next update stops here.
    if (offered || completeAtStart_ || panel == nullptr)
        return;
    const game::GameUI* race = game::GameUI::manage;
    if (race == nullptr || !race->gameFinished || !everyPickupCollected())
        return;
    offered = true;
    panel->setActive(true);
    // close() does not undo this, so the button's own operation has to set time running again.
    engine().time().setTimeScale(0.0f);
}

void BonusOffer::close() {
    if (panel != nullptr)
        panel->setActive(false);
}

void BonusOffer::describe(sw::Fields& f) const {
    f.add("panel", panel);
    f.add("offered", offered);
}

}  // namespace content
