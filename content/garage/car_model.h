#pragma once

#include <array>
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/mesh_factory.h"

namespace sw {
class SceneObject;
struct VehicleSettings;
}  // namespace sw

namespace content {

inline constexpr int kWheelSets = 6;
inline constexpr int kCarWheels = 4;  ///< front left, front right, rear left, rear right (A … D)

/// How a car of body `model` (VehicleCatalogue::Car::model) looks: its body and the paint it is
/// built in.
struct CarLook {
    sw::render::MeshFactory::CarBodyShape shape;
    glm::vec4 paint{1.0f};
};
CarLook carLook(int model, const sw::VehicleSettings& settings);

/// The visual parts of one car that the garage dresses.
struct CarModel {
    sw::SceneObject* body = nullptr;  ///< carries the painted mesh renderer
    /// wheelSets[m][w]: wheel set m + 1 on wheel w (A … D). Each holds a tyre and a rim.
    std::array<std::array<sw::SceneObject*, kCarWheels>, kWheelSets> wheelSets{};
};

/// Names a wheel-set object from its set number (1 … 6) and wheel (0 … 3, A … D).
using WheelSetNamer = std::function<std::string(int set, int wheel)>;

/// How finely a car's round parts are cut: the showroom shows a wheel a hand's breadth from the
/// camera, the race a few dozen pixels across.
struct CarDetailSettings {
    int tyreSegments = 28;  ///< around a tyre, 8 … 64
    int rimSegments = 24;   ///< around a rim's barrel and lip, 8 … 64
};
/// Wheels for a race's chase view: a 20-sided tyre of about 50 px strays from a circle by under
/// a third of a pixel (a pixel in the low side view, the closest a race comes to a wheel).
inline constexpr CarDetailSettings kRaceCarDetail{20, 20};

/// Builds the body of vehicle `index` (the catalogue's model, with glass and trim) under `root`, and the six
/// wheel sets under each of the four wheel objects, which the caller has placed at the wheel centres. The
/// body wears the app-wide "Vehicle N Paint", the rims "Vehicle N Wheels"; only wheel set 1 is shown.
CarModel buildCarModel(sw::SceneObject& root, int index, const sw::VehicleSettings& settings,
                       const std::array<sw::SceneObject*, kCarWheels>& wheels, const WheelSetNamer& name,
                       const CarDetailSettings& detail = {});

}  // namespace content
