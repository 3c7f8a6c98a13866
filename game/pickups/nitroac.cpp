/*
 * Shows the nitro control at start only if the stored nitro value is exactly 1, and hides it
 * otherwise; the value is not read again afterwards.
 */
#include "game/pickups/nitroac.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/state/pref_keys.h"

namespace game {

void nitroac::describe(sw::Fields& f) const {
    f.add("nitrobutton", nitrobutton);
}

void nitroac::start() {
    if (nitrobutton != nullptr)
        nitrobutton->setActive(engine().store().readInt(keys::nitro) == 1);
}

}  // namespace game
