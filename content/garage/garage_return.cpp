/*
 * Switches a menu that has started up to the level panel or to the vehicle panel, and does nothing
 * without a menu.
 */
#include "content/garage/garage_return.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/menu/main_menu.h"

namespace content {

void GarageReturn::describe(sw::Fields& f) const {
    f.add("menu", menu != nullptr ? &menu->object() : nullptr);
    f.add("levels", levels);
}

void GarageReturn::start() {
    if (menu == nullptr)
        return;
    if (levels) {
        menu->CurrentPanel(static_cast<int>(game::Panels::SelectLevel));
        return;
    }
    // The vehicle panel is made current first; customisation then opens from it.
    menu->CurrentPanel(static_cast<int>(game::Panels::SelectVehicle));
    menu->CustomizeVehicle();
}

}  // namespace content
