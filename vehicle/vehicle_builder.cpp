/*
 * Assembles a car on an existing object: collider, rigid body and controller first, then four
 * wheel children placed from the controller's settings and handed to it for display.
 */
#include "vehicle/vehicle_builder.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "vehicle/vehicle_controller.h"

namespace sw {

VehicleController* buildVehicle(SceneObject& root, const VehicleSettings& settings) {
    Scene::BuildScope build(root.scene());  // every part exists before any of them wakes
    auto* box = root.add<Collider>(Collider::Box{settings.body.size});
    box->center = settings.body.boxCenter;
    box->friction = 0.4f;
    auto* body = root.add<RigidBody>(settings.body.mass);
    body->interpolate = true;
    auto* controller = root.add<VehicleController>(settings);
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        SceneObject* wheel = root.scene().create(names[i], &root);
        // Indices 0 and 1 are the front axle and even ones sit on the left at negative x, so 2 is
        // rear left; names and wheelVisuals must keep this order.
        const VehicleSettings::Axle& a = i < 2 ? controller->settings().front : controller->settings().rear;
        const float side = i % 2 == 0 ? -a.halfTrack : a.halfTrack;
        wheel->transform().setLocalPosition({side, a.mountHeight - a.restLength, a.position});
        controller->wheelVisuals[static_cast<std::size_t>(i)] = wheel;
    }
    return controller;
}

}  // namespace sw
