/*
 * Reads the stored balance anew at each update instead of caching it, so coins paid elsewhere
 * under the same key show up without a notification.
 */
#include "game/pickups/paragosterge.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"

namespace game {

void paragosterge::describe(sw::Fields& f) const {
    f.add("paragostergesi", paragostergesi);
}

void paragosterge::update() {
    if (paragostergesi != nullptr)
        paragostergesi->setText("Money: " + std::to_string(engine().store().readInt(keys::GameScore)));
}

}  // namespace game
