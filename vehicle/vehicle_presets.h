#pragma once

#include <vector>

#include "vehicle/vehicle_settings.h"

// The game's three cars, in the order of the garage's list.
namespace sw::presets {

/// Light and short: little power, quick to turn, drifts best off the handbrake.
VehicleSettings hatchback();
/// The balanced drift car: a strong six-speed and a tail that follows the throttle.
VehicleSettings coupe();
/// Heavy and long: a lot of low-down torque through four tall gears; lazy to turn, long slides.
VehicleSettings muscle();

/// hatchback, coupe, muscle.
std::vector<VehicleSettings> all();

}  // namespace sw::presets
