#pragma once

#include "vehicle/vehicle_settings.h"

// How the game's three cars drive. VehicleCatalogue names them, prices them and puts them in the
// garage's order; the settings here keep the default name.
namespace sw::presets {

/// Light and short: little power, quick to turn, drifts best off the handbrake.
VehicleSettings hatchback();
/// The balanced drift car: a strong six-speed and a tail that follows the throttle.
VehicleSettings coupe();
/// Heavy and long: a lot of low-down torque through four tall gears; lazy to turn, long slides.
VehicleSettings muscle();

}  // namespace sw::presets
