/*
 * Copies the shown car's rim material colour to the icons on each update, and leaves them
 * unchanged when the menu, vehicle or material is absent.
 */
#include "content/garage/rim_icon_tint.h"

#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "game/menu/main_menu.h"

namespace content {

void RimIconTint::update() {
    if (menu == nullptr)
        return;
    // A negative index would turn into a huge unsigned value, which the size check below also
    // rejects.
    const auto shown = static_cast<std::size_t>(menu->shownVehicle());
    if (shown >= menu->vehicleSetting.size() || menu->vehicleSetting[shown].ringMat == nullptr)
        return;
    const sw::render::Material& rims = *menu->vehicleSetting[shown].ringMat;
    glm::vec4 colour = rims.getColor(rims.latestColor("_Color", "_DiffuseColor"));
    colour.w = 1.0f;
    for (sw::ui::Image* icon : icons) {
        if (icon != nullptr)
            icon->setColor(colour);
    }
}

}  // namespace content
