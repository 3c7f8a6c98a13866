/*
 * Connects the menu's power-up, free-drive and wheel-spin buttons to the store. start() brings
 * back the look of what is already owned, and the purchase handlers call the same helpers so that
 * a fresh purchase looks no different from a restored one. update() refreshes the balance text and
 * the two race buttons from current state each frame, so no handler has to do it.
 */
#include "game/menu/game_manager_menu.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/null_safe.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game {
namespace {

using sw::ui::setInteractable;
using sw::ui::setText;

constexpr const char* kOwnedMark = "\u2713";  ///< "✓"

}  // namespace

void GameManagerMenu::describe(sw::Fields& f) const {
    f.add("arabaBuybutton", arabaBuybutton);
    f.add("levelsec", levelsec);
    f.add("freedrivee", freedrivee);
    f.add("nitrobuton", nitrobuton);
    f.add("parayok", parayok);
    f.add("slowbuton", slowbuton);
    f.add("slowtext", slowtext);
    f.add("nitroyazi", nitroyazi);
    f.add("paragosterge", paragosterge);
}

// Changes only the look; nitroAl() writes the purchase to the store itself. The disabled button
// also keeps nitro from being bought twice.
void GameManagerMenu::showNitroBought() {
    setText(nitroyazi, kOwnedMark);
    setInteractable(nitrobuton, false);
}

void GameManagerMenu::showSlowMotionUnlocked() {
    setInteractable(slowbuton, false);
    setText(slowtext, kOwnedMark);
}

void GameManagerMenu::start() {
    sw::Store& store = engine().store();
    // Every visit to the menu begins without the wheel-spin preview.
    store.writeInt(keys::donsunmu, 0);
    if (store.readInt(keys::nitro) == 1)
        showNitroBought();
    if (store.readInt(keys::slowmotion) == 1)
        showSlowMotionUnlocked();
}

void GameManagerMenu::update() {
    setText(paragosterge, std::to_string(engine().store().readInt(keys::GameScore)));
    // activeInHierarchy() also takes hidden parents into account, which is needed because the buy
    // control disappears together with the group around it. Without a buy control both buttons
    // stay enabled.
    const bool notOwnedShown = arabaBuybutton != nullptr && arabaBuybutton->activeInHierarchy();
    setInteractable(levelsec, !notOwnedShown);
    setInteractable(freedrivee, !notOwnedShown);
}

// Only raises the flag; within this class it falls back to 0 in start(), on the next visit to the
// menu.
void GameManagerMenu::tekerDumanac() {
    engine().store().writeInt(keys::donsunmu, 1);
}

void GameManagerMenu::freedrive() {
    engine().scenes().load(scenes::kFreeDrive);
}

void GameManagerMenu::nitroAl() {
    sw::Store& store = engine().store();
    const std::int32_t coins = store.readInt(keys::GameScore);
    // 2499 coins show the notice and change nothing in the store; 2500 buy nitro and leave 0.
    if (coins < kNitroPrice) {
        if (parayok != nullptr)
            parayok->setActive(true);
        return;
    }
    store.writeInt(keys::GameScore, coins - kNitroPrice);
    store.writeInt(keys::nitro, 1);
    showNitroBought();
}

// Slow motion costs nothing, so no balance is read or written.
void GameManagerMenu::slowac() {
    engine().store().writeInt(keys::slowmotion, 1);
    showSlowMotionUnlocked();
}

}  // namespace game
