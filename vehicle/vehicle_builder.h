#pragma once

#include "vehicle/vehicle_settings.h"

namespace sw {

class SceneObject;
class VehicleController;

/// Makes a drivable car on the root of a vehicle template: the body's collision box, the
/// RigidBody, one child object per wheel ("Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR") that
/// the controller turns and springs, and the VehicleController itself. The caller wires the
/// race, the prefs, the driver and the camera view afterwards.
VehicleController* buildVehicle(SceneObject& root, const VehicleSettings& settings);

}  // namespace sw
