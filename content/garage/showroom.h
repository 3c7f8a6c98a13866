#pragma once

#include <array>
#include <vector>

#include "content/garage/car_model.h"

namespace sw {
class Scene;
class SceneObject;
namespace render {
class Material;
}
}  // namespace sw

namespace content {

/// One car on the showroom's turntable, in the order of the vehicle list.
struct ShowroomCar {
    sw::SceneObject* vehicle = nullptr;        ///< the whole model
    CarModel model;                            ///< its body and its 24 wheel-set objects
    sw::SceneObject* rearWheels = nullptr;     ///< the rear axle, which the wheel-spin preview turns
    sw::SceneObject* wheelSmokes = nullptr;    ///< smoke from the rear tyres, hidden at first
    sw::render::Material* ringMat = nullptr;   ///< "Vehicle N Wheels"
    sw::render::Material* smokeMat = nullptr;  ///< "Vehicle N Smoke"
};

struct Showroom {
    sw::SceneObject* vehicleRoot = nullptr;         ///< the turntable's centre, where the cars stand
    sw::SceneObject* turntable = nullptr;           ///< the disc the finish buttons repaint
    std::array<sw::render::Material*, 3> themes{};  ///< the disc's finishes; it starts in the first
    std::vector<ShowroomCar> cars;
};

/// The garage's 3D set: the showroom hall, the turntable and every car of the vehicle list
/// standing on it (all active; the menu shows one at a time).
Showroom buildShowroom(sw::Scene& scene);

}  // namespace content
