/*
 * Each frame copies the current vehicle's x, z and yaw to the minimap camera but takes the height
 * from the map plane, so hills and the car's own pitch and roll do not disturb the map.
 */
#include "game/cameras/mini_map.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/race/ai_control.h"
#include "vehicle/vehicle_controller.h"

namespace game {

void MiniMap::update() {
    const sw::VehicleController* vehicle = AIControl::CurrentVehicle;
    // With a piece missing, the camera stays where it last was.
    if (vehicle == nullptr || mapPlane == nullptr || miniMapCamera == nullptr)
        return;
    const sw::Transform& car = vehicle->transform();
    const glm::vec3 at = car.position();
    miniMapCamera->transform().setPosition({at.x, mapPlane->transform().position().y + kHeight, at.z});
    miniMapCamera->transform().setEulerAngles({90.0f, car.eulerAngles().y, 0.0f});
}

void MiniMap::describe(sw::Fields& f) const {
    f.add("mapPlane", mapPlane);
    f.add("miniMapCamera", miniMapCamera);
}

}  // namespace game
