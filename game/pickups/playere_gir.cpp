#include "game/pickups/playere_gir.h"

#include "engine/core/scene.h"

namespace game {

void playereGir::update() {
    sw::SceneObject* player = scene().findWithTag("Player");
    // Never under itself: an object that is the player, or holds it, stays where it is.
    if (player == nullptr || player == &object() || player->isDescendantOf(object()))
        return;
    if (object().parent() != player)
        object().setParent(player, true);
}

}  // namespace game
