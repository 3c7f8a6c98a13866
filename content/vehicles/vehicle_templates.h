#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace content {

/// Layer of the race car's body and wheels, and of the ghost car: the minimap shows the player's
/// car as its own arrow and leaves them out. The car's colliders stay where the vehicle put them,
/// so rays see it as before.
constexpr int kCarLayer = 11;

/// Name of a vehicle's app-wide materials: "Vehicle 0 Paint", "Vehicle 0 Wheels", "Vehicle 0 Smoke".
std::string vehicleMaterialName(int index, const char* part);

/// The race templates of the cars: a drivable car with its driver and lap timer, a front point,
/// camera view points, body and wheel visuals and tyre smoke, wired to the race and the saved
/// control settings.
std::vector<sw::Template> raceVehicleTemplates();

/// The cars' looks alone, in the same order: body and wheels where the race car has them, no
/// physics, driver, effects or sound, on the car's layer. The ghost car wears them.
std::vector<sw::Template> carLookTemplates();

}  // namespace content
