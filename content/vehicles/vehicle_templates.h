#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace content {

/// The garage's cars, in the order of its list: the vehicle index stored as "CurrentVehicle"
/// picks the same car in the garage and in a race.
struct VehicleInfo {
    std::string name;
    int price = 0;  ///< coins; vehicle 0 is owned from the start
};
const std::vector<VehicleInfo>& vehicleList();

/// Name of a vehicle's app-wide materials: "Vehicle 0 Paint", "Vehicle 0 Wheels", "Vehicle 0 Smoke".
std::string vehicleMaterialName(int index, const char* part);

/// The race templates of the cars: a drivable car with its driver and lap timer, a front point,
/// camera view points, body and wheel visuals and tyre smoke, wired to the race and the saved
/// control settings.
std::vector<sw::Template> raceVehicleTemplates();

/// The cars' looks alone, in the same order: body and wheels where the race car has them, no
/// physics, driver, effects or sound. The ghost car wears them.
std::vector<sw::Template> carLookTemplates();

}  // namespace content
