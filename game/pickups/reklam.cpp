#include "game/pickups/reklam.h"

#include "engine/core/backend.h"
#include "engine/core/log.h"
#include "engine/platform/adverts.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/state/pref_keys.h"

namespace game {
namespace {

void payReward(sw::Store& store) {
    store.writeInt(keys::GameScore, store.readInt(keys::GameScore) + reklam::kReward);
}

}  // namespace

void reklam::rewardedmenu() {
    payReward(engine().store());
}

void reklam::watchAdvert() {
    sw::Adverts* adverts = engine().backend().adverts();
    if (adverts == nullptr) {
        sw::log::info("no advert service on this platform");
        return;
    }
    // The reward may come after this scene is gone (the player left the garage meanwhile): the
    // store is the engine's, so the coins are still paid.
    sw::Store* store = &engine().store();
    adverts->showRewarded([store] { payReward(*store); });
}

}  // namespace game
