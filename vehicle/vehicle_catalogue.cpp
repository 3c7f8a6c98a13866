/*
 * Holds the table of cars and turns its entries into named handling settings. Lookups return
 * pointers into one static list built on first use, so they stay valid between calls.
 */
#include "vehicle/vehicle_catalogue.h"

#include <string>

#include "vehicle/vehicle_presets.h"

namespace sw {

const std::vector<VehicleCatalogue::Car>& VehicleCatalogue::cars() {
    // Each dearer car is the quicker one (tests/content/vehicles/vehicle_figures_test.cpp).
    static const std::vector<Car> list{
        {"Hatch", 0, presets::hatchback, 0},
        {"Coupe", 10000, presets::coupe, 1},
        {"Muscle", 25000, presets::muscle, 2},
    };
    return list;
}

const VehicleCatalogue::Car* VehicleCatalogue::find(int index) {
    const std::vector<Car>& list = cars();
    // The negative check must come before the cast, which would turn −1 into a huge index.
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

VehicleSettings VehicleCatalogue::settings(const Car& car) {
    // The preset builds a fresh value, so renaming it leaves the table untouched.
    VehicleSettings s = car.preset();
    s.name = std::string(car.name);
    return s;
}

std::vector<VehicleSettings> VehicleCatalogue::allSettings() {
    std::vector<VehicleSettings> out;
    for (const Car& car : cars())
        out.push_back(settings(car));
    return out;
}

}  // namespace sw
