/*
 * Both handlers set the time scale to 1; cokparaal first adds the bonus to the stored balance, so
 * 500 becomes 3499, and adds it again on every call.
 */
#include "game/pickups/parabuldun.h"

#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/state/pref_keys.h"

namespace game {

void parabuldun::cokparaal() {
    sw::Store& store = engine().store();
    store.writeInt(keys::GameScore, store.readInt(keys::GameScore) + kBonus);
    engine().time().setTimeScale(1.0f);
}

void parabuldun::pasgec() {
    engine().time().setTimeScale(1.0f);
}

}  // namespace game
