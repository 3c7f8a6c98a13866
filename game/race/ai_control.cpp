/*
 * Creates the player's car from the stored vehicle index and shares it through two statics. awake
 * publishes the set-up itself; start then creates the car, gives its driver the first node,
 * publishes its controller and passes the view settings to the camera. If the templates or the
 * start point are missing, start ends before any of that.
 */
#include "game/race/ai_control.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/ai_vehicle.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_controller.h"

namespace game {

AIControl* AIControl::manage = nullptr;
sw::VehicleController* AIControl::CurrentVehicle = nullptr;

void AIControl::describe(sw::Fields& f) const {
    f.add("controlMode", controlMode, controlMode == sw::ControlMode::Mobile ? "Mobile" : "Simple");
    f.add("firstAINode", firstAINode);
    f.add("startPoint", startPoint);
    f.add("CarsPrefabs.count", static_cast<std::int32_t>(CarsPrefabs.size()));
}

void AIControl::awake() {
    manage = this;
}

// If another set-up has since taken manage in its own awake, the statics belong to that one and
// are left alone here.
void AIControl::onDestroy() {
    // The vehicle goes with the scene; no later reader may reach it.
    if (manage != this)
        return;
    manage = nullptr;
    CurrentVehicle = nullptr;
}

void AIControl::start() {
    if (CarsPrefabs.empty() || startPoint == nullptr) {
        sw::log::error("the race set-up has no vehicle templates or no start point");
        return;
    }
    std::int32_t index = engine().store().readInt(keys::CurrentVehicle);
    // The range is checked before the cast to size_t, which would turn -1 into a huge index. With
    // 5 templates, 0 to 4 pass and 5 falls back to 0, which exists because an empty list has
    // already been turned away.
    if (index < 0 || index >= static_cast<std::int32_t>(CarsPrefabs.size())) {
        // Only owned vehicles the menu lists are ever stored; anything else is damaged data.
        sw::log::warning("CurrentVehicle " + std::to_string(index) + " is not a vehicle; using vehicle 0");
        index = 0;
    }
    sw::SceneObject* car =
        scene().instantiate(CarsPrefabs[static_cast<std::size_t>(index)], startPoint->transform().position(),
                            startPoint->transform().rotation(), "Player Vehicle");
    if (auto* driver = car->get<AIVehicle>())
        driver->nextNode = firstAINode;
    CurrentVehicle = car->get<sw::VehicleController>();

    if (VehicleCamera* camera = VehicleCamera::manage; camera != nullptr && CurrentVehicle != nullptr) {
        camera->target = car;
        // This points into the controller itself, so it is valid only as long as the vehicle
        // exists.
        camera->cameraSwitchView = &CurrentVehicle->cameraView.switchViewPoints;
        camera->distance = CurrentVehicle->cameraView.distance;
        camera->height = CurrentVehicle->cameraView.height;
        camera->angle = CurrentVehicle->cameraView.angle;
    }
}

}  // namespace game
