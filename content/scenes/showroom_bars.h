#pragma once

#include "content/vehicles/vehicle_figures.h"
#include "engine/core/behaviour.h"
#include "game/menu/main_menu.h"

namespace content {

// The showroom's three bars of each car (each shows its value / 100), drawn from what the car
// measures: top speed, acceleration from 0 to 100 km/h and the grip of its tyres under braking.
// The records' fields keep their names; the card labels them TOP SPEED, 0-100 and GRIP. While
// the figures are still being measured aside the menu is up with its bars empty, and this fills
// them in the frame the figures are made.
class ShowroomBars : public sw::Behaviour {
  public:
    game::MainMenu* menu = nullptr;

    [[nodiscard]] const char* typeName() const override { return "ShowroomBars"; }
    /// Fills the bars of `menu`'s cars from the figures; false (nothing filled) while they are not made.
    static bool fill(game::MainMenu& menu);
    static game::MainMenu::VehiclePower barsOf(const VehicleFigures& f);

  private:
    void update() override;
};

}  // namespace content
