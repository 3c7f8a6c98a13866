#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vehicle/vehicle_settings.h"

namespace sw {

// The game's cars, in the order of the garage's list: the one table of what each is called, what
// it costs, how it drives and which body it wears. The vehicle index stored as "CurrentVehicle"
// (and in "BoughtVehicleN") is a position in it, the same in the garage and in a race.
class VehicleCatalogue {
  public:
    struct Car {
        std::string_view name;   ///< the garage's label, the showroom object and the settings' name
        std::int32_t price = 0;  ///< coins; 0 for the car owned from the start
        VehicleSettings (*preset)() = nullptr;  ///< its handling (vehicle_presets.h)
        int model = 0;  ///< the body it is built with: 0 hatchback, 1 coupe, 2 muscle car
    };

    static const std::vector<Car>& cars();
    /// The car at a vehicle index; nullptr outside the list.
    static const Car* find(int index);
    /// The car's handling under its name.
    static VehicleSettings settings(const Car& car);
    /// settings() of every car, in the list's order.
    static std::vector<VehicleSettings> allSettings();
};

}  // namespace sw
