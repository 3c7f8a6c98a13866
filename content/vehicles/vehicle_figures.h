#pragma once

#include <future>
#include <vector>

namespace sw {
struct VehicleSettings;
}

namespace content {

// What a car does, driven flat out on a flat test ground by the same physics as a race: the
// showroom's bars are drawn from these, so a retuned car shows its new figures.
struct VehicleFigures {
    float topSpeedKmh = 0.0f;  ///< after a long straight, no nitro
    float zeroTo100 = 0.0f;    ///< s from standing, full throttle; 0 if it never gets there
    float stopFrom100 = 0.0f;  ///< m from 100 km/h to a stop on the brake pedal
    float gripG = 0.0f;        ///< mean deceleration of that stop, in g: what the tyres hold
};

/// Drives one car in a world of its own (a few hundred milliseconds of processor time).
VehicleFigures measureVehicle(const sw::VehicleSettings& settings);

/// The figures of the game's cars in catalogue order, measured once per run. Any thread may ask;
/// a caller that comes while another measures waits for those figures.
const std::vector<VehicleFigures>& vehicleFigures();

/// Starts measuring the figures on a worker (a windowed run, whose menu is drawn meanwhile); the
/// future is ready once they are made.
std::future<void> measureVehicleFiguresAside();

/// The figures once made; none while the worker of measureVehicleFiguresAside() is still at them.
/// Without such a worker they are measured here and now.
const std::vector<VehicleFigures>* vehicleFiguresIfMade();

}  // namespace content
